// An exam drawn from a profile (.tnp): "Extra" > "Examen samenstellen...",
// the book filled from the draw, and the conditions of the real exam that
// only a drawn exam has: the time left beside the gauge, and a question
// before a quiz with unanswered questions is handed in. The profile, the
// bank and the draw themselves are in exam/ (profile.h, draw.h).
#include "app/book.h"
#include "app/tentorform.h"
#include "exam/digest.h"
#include "platform/errors.h"
#include "platform/metrics.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRandomGenerator>

namespace tentor {

namespace {

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

void TTentorForm::buildComposeCommand() {
    Samenstellen1 = Extra1->addAction(QStringLiteral("Examen &samenstellen..."));
    Samenstellen1->setStatusTip(
        QStringLiteral("Stel een examen samen uit de vragenbank van een examenprofiel"));
    connectGuarded(Samenstellen1, &QAction::triggered, this, &TTentorForm::SamenstellenClick);
    OpenProfiel.title = QStringLiteral("Kies een examenprofiel");
    OpenProfiel.filterName = QStringLiteral("Tentor examenprofielen");
    OpenProfiel.filterPattern = QStringLiteral("*.tnp");
    OpenProfiel.defaultSuffix = ProfileSuffix;
    OpenProfiel.fileMustExist = true;
    OpenProfiel.hideReadOnly = true;
}

void TTentorForm::SamenstellenClick() {
    if (const std::optional<QString> path = desktop().openFileName(this, OpenProfiel))
        loadProfile(*path);
}

// A profile that is refused, or a file of it that cannot be read, loads
// nothing: the exam in the book stays as it was.
void TTentorForm::loadProfile(const QString& path) {
    // The bank files' digests are remembered between openings, like an exam file's.
    const BankRead read = readBank(path, systemSha256, &bankDigests_);
    if (!read.bank) {
        desktop().messageBox(this, read.error, QStringLiteral("Fout"), MessageIcon::Error);
        return;
    }
    if (!drawRandom_)
        drawRandom_ = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    DrawnExam exam = drawExam(*read.bank, drawRandom_);

    ClearExam();
    for (int i = 1; i <= SlotCount && i <= exam.questions.size(); ++i)
        fillSheet(*Vragen->Sheets[i], exam.questions[i - 1].question);
    ExamFile = path;
    LoadedExam = examOf(exam);
    const QStringList pictureProblems = readPictures();
    Drawn = std::move(exam);
    Bank = *read.bank;
    readLastAttempt();
    UpdateExamCommands();
    for (const QString& note : read.bank->notes)
        desktop().messageBox(this, note, QStringLiteral("Melding"), MessageIcon::Information);
    if (!pictureProblems.isEmpty())
        desktop().messageBox(this, pictureProblems.join(u'\n'), QStringLiteral("Melding"),
                             MessageIcon::Warning);
}

qint32 TTentorForm::quizTicks() const {
    return Drawn ? Drawn->profile.minutes * 60 : QuizTicks;
}

// Beside the gauge, in a drawn exam's quiz only (not in a drill or a
// practice quiz on it): "Nog 59:58", and the same as the gauge's accessible
// value, "nog 59 minuten en 58 seconden".
// A drill or practice quiz on it still lasts the profile's minutes, and the
// gauge's tip says so.
void TTentorForm::showTimeLeft() {
    const bool timed = Drawn && Mode == mdQuiz;
    const bool shown = timed && !asksPart(QuizSitting);
    if (!TijdOver) {
        if (!timed)
            return;
        TijdOver = new QLabel(Panel1);
        TijdOver->setTextFormat(Qt::PlainText);
        TijdOver->setAlignment(Qt::AlignCenter);
        TijdOver->setAccessibleDescription(QStringLiteral("Resterende tijd"));
        // The gauge's own tip ("U heeft een half uur de tijd!") comes back after the quiz.
        TijdOver->setProperty("gaugeTip", Tijdbalk->toolTip());
    }
    if (!shown) {
        Tijdbalk->setValueText({});
        Tijdbalk->setToolTip(
            timed ? QStringLiteral("U heeft %1 minuten de tijd!").arg(Drawn->profile.minutes)
                  : TijdOver->property("gaugeTip").toString());
        if (!TijdOver->isHidden()) {
            TijdOver->hide();
            placeTimeLeft();
        }
        return;
    }
    const int left = std::max(0, QuizLength - Ticks); // with "Extra tijd"
    TijdOver->setText(QStringLiteral("Nog %1:%2").arg(left / 60).arg(twoDigits(left % 60)));
    Tijdbalk->setValueText(
        QStringLiteral("nog %1 minuten en %2 seconden").arg(left / 60).arg(left % 60));
    if (TijdOver->isHidden()) {
        Tijdbalk->setToolTip(
            QStringLiteral("U heeft %1 minuten de tijd!").arg(Drawn->profile.minutes));
        TijdOver->show();
        placeTimeLeft();
    }
}

// The gauge reaches to the end of the bottom bar, or, while the time left
// shows, to just before it.
void TTentorForm::placeTimeLeft() {
    int right = Panel1->width() - 4 * GetSystemMetrics(SM_CXBORDER);
    if (TijdOver && !TijdOver->isHidden()) {
        const int width =
            TijdOver->fontMetrics().horizontalAdvance(QStringLiteral("Nog 000:00")) + 8;
        right -= width;
        TijdOver->setGeometry(right, Tijdbalk->y(), width, Tijdbalk->height());
        right -= 4;
    }
    Tijdbalk->resize(right - Tijdbalk->x(), Tijdbalk->height());
}

// "Klaar" in a drawn exam's quiz with questions left open asks first. The
// time runs on meanwhile; if it ends the quiz, the answer no longer counts.
bool TTentorForm::confirmHandIn() {
    if (!Drawn || asksPart(QuizSitting))
        return true;
    int open = 0;
    for (int i = 1; i <= SlotCount; ++i) {
        const TvragenSheet* slot = Vragen->Sheets[i];
        if (!inQuiz(i))
            continue;
        bool answered = false;
        for (int j = 1; j <= slot->AnswerCount; ++j)
            answered = answered || slot->AnswerButtons[j]->isChecked();
        open += answered ? 0 : 1;
    }
    if (open == 0)
        return true;
    const bool handIn = desktop().askYesNo(
        this, QStringLiteral("Er zijn nog %1 vragen niet beantwoord. Toch inleveren?").arg(open),
        QStringLiteral("Inleveren"));
    return handIn && Mode == mdQuiz;
}

} // namespace tentor
