// Practice beyond the exam itself: the results log of every graded quiz, the
// drill over the questions that were wrong last time, and quizzes with their
// answers in a random order.
#include "app/book.h"
#include "app/resultsloader.h"
#include "app/tentorform.h"
#include "exam/logindex.h"
#include "exam/texthelpers.h"
#include "results/progresswindow.h"
#include "results/resultswindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace tentor {

// --- the results log ---

void TTentorForm::setResultsFolder(const QString& folder) {
    resultsFolder_ = folder;
    readLastAttempt();
    if (Mode == mdIdle)
        setCommands(CommandChange::ResultsLog, true);
}

// Called whenever the loaded exam or the log in use changes (an exam file
// or a profile loaded, another results folder or student name).
void TTentorForm::readLastAttempt() {
    LastAttempt.reset();
    if (!ExamFile.isEmpty()) {
        // The exam is hashed only when the log may hold an attempt on it: a
        // record of an exam of its size, or one that does not say its size.
        const ResultsLog log = resultsLog();
        if (QFileInfo(log.path()).size() > 0) // through the log's index
            LastAttempt = lastAttemptOn(log, LoadedExam.bytes, [this] { return examSha256(); });
    }
    followProgressWindow();
}

// One record per grading. A log that cannot be written costs the record,
// never the result: the drill still knows the last attempt.
void TTentorForm::logGrading(const Grade& grade) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const GradedQuiz quiz{FileNamePart(ExamFile),           examSha256(), QuizSeconds,
                          now.addMSecs(-now.time().msec()), &LoadedExam,  LoadedExam.bytes};
    Attempt attempt = attemptOf(QuizSitting, lettersOf(*Vragen), grade, quiz);
    if (Drawn) {
        // A drawn exam names its profile, the points per topic, and where
        // each question came from.
        for (qsizetype n = 0; n < attempt.answered.size(); ++n) {
            const int slot = attempt.answered.at(n).slot;
            if (slot < 1 || slot > Drawn->questions.size())
                continue;
            const QuestionOrigin& origin = Drawn->questions[slot - 1].origin;
            attempt.setSource(n, {origin.file, origin.slot, origin.sha256});
        }
        attempt.profileName = Drawn->profile.name;
        attempt.profileSha256 = Drawn->profileSha256;
        if (!asksPart(QuizSitting))
            attempt.topics = topicScores(*Drawn, quizLetters());
    }
    LastAttempt = attempt;
    ensureStudentName();
    const ResultsLog log = resultsLog();
    if (const Status appended = log.append(attempt); !appended)
        desktop().messageBox(this, appended.errorString(), QStringLiteral("Fout"),
                             MessageIcon::Warning);
    if (ResultsForm && ResultsForm->isVisible())
        ResultsForm->showResults(log.read(), FileNamePart(ExamFile), examSha256());
    followProgressWindow();
}

void TTentorForm::ResultatenClick() {
    if (!ResultsForm) {
        // Qt Charts is loaded here, on the first use, not at start-up.
        const auto make = resultsModule().function<NewResultsWindow>(NewResultsWindowSymbol);
        if (!make) {
            desktop().messageBox(this, resultsModuleError(), QStringLiteral("Fout"),
                                 MessageIcon::Error);
            return;
        }
        ResultsForm = make(this);
    }
    const QString file = ExamFile.isEmpty() ? QString() : FileNamePart(ExamFile);
    ResultsForm->showResults(resultsLog().read(), file, examSha256());
    ResultsForm->show();
    ResultsForm->raise();
    ResultsForm->activateWindow();
}

// --- the drill over the wrong questions ---

std::optional<Attempt> TTentorForm::lastAttemptHere() const {
    if (!LastAttempt || !Drawn)
        return LastAttempt;
    Attempt here = *LastAttempt;
    here.answered.clear();
    here.questionHashes.clear();
    here.sources.clear();
    for (qsizetype n = 0; n < LastAttempt->answered.size(); ++n) {
        const SlotSource source = LastAttempt->sourceOf(n);
        for (int i = 0; i < Drawn->questions.size() && i < SlotCount; ++i) {
            const QuestionOrigin& origin = Drawn->questions[i].origin;
            if (!source.sha256.isEmpty() && origin.sha256 == source.sha256 &&
                origin.slot == source.slot) {
                AnsweredSlot moved = LastAttempt->answered.at(n);
                moved.slot = i + 1;
                here.addAnswered(moved, LastAttempt->questionSha256(n), source);
                break;
            }
        }
    }
    return here;
}

bool TTentorForm::drillAvailable() const {
    return tentor::drillAvailable(!ExamFile.isEmpty(), lastAttemptHere(), lettersOf(*Vragen));
}

bool TTentorForm::inQuiz(int slot) const {
    return tentor::inQuiz(QuizSitting, lettersOf(*Vragen), slot);
}

BookLetters TTentorForm::quizLetters() const {
    BookLetters letters = tentor::quizLetters(QuizSitting, lettersOf(*Vragen));
    for (const ExamQuestion& q : LoadedExam.questions)
        if (q.slot >= 1 && q.slot <= SlotCount)
            letters[q.slot].points = q.points;
    return letters;
}

// A quiz over the questions that the last attempt got wrong: only their tabs
// show, and they hold the given letters of that attempt, so "<" and ">" stop
// at each of them. The rest is the quiz as "Overhoren" starts it.
void TTentorForm::FoutenOverhorenClick() {
    if (!drillAvailable())
        return;
    const Attempt last = *lastAttemptHere();
    QuizSitting = Sitting::drill(drillSetOf(last, lettersOf(*Vragen)));
    for (int i = 1; i <= SlotCount; ++i) {
        TvragenSheet* slot = Vragen->Sheets[i];
        if (slot->Loaded)
            slot->setTabVisible(QuizSitting.holds(i));
    }
    for (const AnsweredSlot& s : last.answered)
        if (QuizSitting.holds(s.slot))
            Vragen->Sheets[s.slot]->GivenLetter = s.given;
    OverhorenClick();
}

// --- answers in a random order ---

// Each button takes the caption of its row; the keyboard's Tab and a screen
// reader's walk through the answers follow the rows too.
void TTentorForm::showAnswerOrder(int i) {
    TvragenSheet* slot = Vragen->Sheets[i];
    for (int row = 1; row <= MaxAnswers; ++row) {
        TRadioButton* button = slot->AnswerButtons[QuizSitting.answerInRow(i, row)];
        button->setText(QString(QLatin1Char(answerLetter(row))));
        button->raise();
        slot->AnswerLabels[QuizSitting.answerInRow(i, row)]->raise();
        if (row > 1)
            QWidget::setTabOrder(slot->AnswerButtons[QuizSitting.answerInRow(i, row - 1)], button);
    }
}

// The widgets change only where a slot's order does.
void TTentorForm::arrangeAnswers() {
    if (!random_)
        random_ = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    const Sitting before = QuizSitting;
    tentor::arrangeAnswers(QuizSitting, LoadedExam, lettersOf(*Vragen), Husselen1->isChecked(),
                           random_);
    for (int i = 1; i <= SlotCount; ++i)
        if (QuizSitting.rows[i] != before.rows[i])
            showAnswerOrder(i);
}

void TTentorForm::showQuizOrder() {
    QList<TTabSheet*> order;
    for (const int i : askedSlots(QuizSitting))
        if (i >= 1 && i <= SlotCount)
            order.append(Vragen->Sheets[i]);
    Vragen->setTabSequence(order);
}

void TTentorForm::endPracticeRun() {
    const Sitting before = QuizSitting;
    QuizSitting = Sitting::wholeExam();
    showQuizOrder();
    for (int i = 1; i <= SlotCount; ++i) {
        TvragenSheet* slot = Vragen->Sheets[i];
        if (QuizSitting.rows[i] != before.rows[i])
            showAnswerOrder(i);
        if (slot->Loaded && !slot->tabVisible())
            slot->setTabVisible(true);
    }
}

} // namespace tentor
