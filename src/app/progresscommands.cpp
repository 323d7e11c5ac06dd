// Progress per question across sittings: "Voortgang..." shows the state of
// each question of the loaded exam, worked out from the results log alone
// (exam/progress.h), and "Oefenen wat nog niet zit" quizzes the questions
// that are not green yet, as "Fouten overhoren" quizzes the wrong ones.
#include "app/book.h"
#include "app/tentorform.h"
#include "exam/draw.h"
#include "exam/examrules.h"
#include "exam/progress.h"
#include "exam/texthelpers.h"
#include "platform/errors.h"
#include "results/progresswindow.h"

#include <QAction>
#include <QMenu>

namespace tentor {

void TTentorForm::buildProgressCommands() {
    Voortgang1 = Extra1->addAction(QStringLiteral("&Voortgang..."));
    Voortgang1->setStatusTip(
        QStringLiteral("Bekijk per vraag van het examen wat er al in zit en wat nog niet"));
    Voortgang1->setEnabled(false);
    connectGuarded(Voortgang1, &QAction::triggered, this, &TTentorForm::VoortgangClick);
    OefenenNietZit1 = Extra1->addAction(QStringLiteral("&Oefenen wat nog niet zit"));
    OefenenNietZit1->setStatusTip(QStringLiteral(
        "Overhoor de vragen die er nog niet in zitten: eerst de rode, dan de gele, dan de nieuwe"));
    OefenenNietZit1->setEnabled(false);
    connectGuarded(OefenenNietZit1, &QAction::triggered, this, &TTentorForm::OefenenClick);
}

ExamProgress TTentorForm::loadedProgress() const {
    // A drawn exam is held to its profile's rule, an exam file to the program's own.
    examSha256(); // the exam's digest, made when first needed
    return examProgress(resultsLog().read().attempts, LoadedExam,
                        Drawn ? Drawn->profile.rule : PassRule{});
}

// With a profile loaded: its whole bank, of which the drawn exam is a part.
void TTentorForm::showProgressWindow() {
    if (Bank) {
        ProgressForm->showProgress(
            examProgress(resultsLog().read().attempts, bankExam(*Bank), Bank->profile.rule),
            QStringLiteral("%1, de hele vragenbank").arg(Bank->profile.name));
        return;
    }
    ProgressForm->showProgress(loadedProgress(), FileNamePart(ExamFile));
}

// An open "Voortgang..." window shows the loaded exam (or profile) as the
// log holds it now: after each load and each grading.
void TTentorForm::followProgressWindow() {
    if (ProgressForm && ProgressForm->isVisible() && !ExamFile.isEmpty())
        showProgressWindow();
}

void TTentorForm::VoortgangClick() {
    if (ExamFile.isEmpty())
        return;
    if (!ProgressForm)
        ProgressForm = new ProgressWindow(this);
    showProgressWindow();
    ProgressForm->show();
    ProgressForm->raise();
    ProgressForm->activateWindow();
}

// A quiz over at most PracticeLimit questions that are not green, asked red
// first, then yellow, then new. Of an exam file: those questions of the book,
// each not yet answered, their tabs shown and walked in that order
// (QuizSitting.held). After a profile: of its whole bank, the book filled
// with them in that order (as a draw is).
// Graded, logged and reviewed as "Fouten overhoren" is.
void TTentorForm::OefenenClick() {
    if (ExamFile.isEmpty())
        return;
    if (Bank) {
        practiseFromBank();
        return;
    }
    const QList<int> held = practiceSlots(loadedProgress());
    if (held.isEmpty()) {
        desktop().messageBox(this, QStringLiteral("Alle vragen zitten erin!"),
                             QStringLiteral("Oefenen wat nog niet zit"), MessageIcon::Information);
        return;
    }
    startPractice(held);
}

void TTentorForm::practiseFromBank() {
    const ExamBank bank = *Bank;
    const Exam all = bankExam(bank);
    const QList<int> chosen =
        practiceChoice(examProgress(resultsLog().read().attempts, all, bank.profile.rule).states);
    if (chosen.isEmpty()) {
        desktop().messageBox(this, QStringLiteral("Alle vragen zitten erin!"),
                             QStringLiteral("Oefenen wat nog niet zit"), MessageIcon::Information);
        return;
    }
    // The bank's questions in bankExam's order: topic by topic.
    QList<DrawnQuestion> questions;
    for (int t = 0; t < bank.topics.size(); ++t)
        for (const BankQuestion& b : bank.topics.at(t).questions)
            questions.append(
                {b.question, b.origin, t,
                 t < bank.profile.topics.size() ? bank.profile.topics.at(t).points : 1});
    DrawnExam practice{bank.profile, bank.path, bank.profileSha256, {}, bank.profileBytes};
    for (const int i : chosen)
        if (practice.questions.size() < SlotCount)
            practice.questions.append(questions.at(i));

    ClearExam();
    for (int i = 1; i <= practice.questions.size(); ++i)
        fillSheet(*Vragen->Sheets[i], practice.questions[i - 1].question);
    ExamFile = bank.path;
    LoadedExam = examOf(practice);
    // Each question keeps the picture beside the file it came from, as in a draw.
    const QStringList pictureProblems = readPictures();
    Drawn = std::move(practice);
    Bank = bank;
    readLastAttempt();
    UpdateExamCommands();
    if (!pictureProblems.isEmpty())
        desktop().messageBox(this, pictureProblems.join(u'\n'), QStringLiteral("Melding"),
                             MessageIcon::Warning);
    QList<int> held;
    for (int i = 1; i <= int(Drawn->questions.size()); ++i)
        held.append(i);
    startPractice(held);
}

void TTentorForm::startPractice(const QList<int>& held) {
    QuizSitting = Sitting::practice(held);
    for (int i = 1; i <= SlotCount; ++i) {
        TvragenSheet* slot = Vragen->Sheets[i];
        if (!slot->Loaded)
            continue;
        slot->setTabVisible(QuizSitting.holds(i));
        if (QuizSitting.holds(i))
            slot->GivenLetter = '?';
    }
    OverhorenClick();
}

} // namespace tentor
