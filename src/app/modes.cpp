#include "app/tentorform.h"
#include "exam/spoken.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

// The moves between the exam modes. Each handler sets the controls it
// changes itself, one by one and always in the same order; the controls are
// never worked out from Mode.

namespace tentor {

namespace {

// The gauge shows the ticks; a screen reader hears the minutes left.
void showQuizTime(TGauge* gauge, qint32 ticks) {
    gauge->setProgress(ticks);
    const QString left = timeLeftText(gauge->maxValue() - ticks);
    if (gauge->accessibleDescription() != left)
        gauge->setAccessibleDescription(left);
}

// The end of a quiz, by "Klaar" or by the time. The timer stops first, so no
// tick can reach the grading or the message box it may show.
void endQuiz(TTentorForm& form) {
    form.TijdTimer->stop();
    form.QuizSeconds = form.Ticks;
    form.Ticks = 0;
    form.Vragen->hide();
    form.VorigButton->hide();
    form.VolgendeButton->hide();
    form.ButtonKlaar->hide();
    form.ButtonReset->hide();
    form.Tijdbalk->hide();
    form.GradeExam();
    form.showTimeLeft();
    if (form.Mode == mdIdle) {
        form.endPracticeRun();
        form.SetExamCommands(true);
    }
}

} // namespace

void TTentorForm::DoorkijkenClick() {
    Mode = mdBrowse;
    PanelMelding->hide();
    SetExamCommands(false);
    Vragen->show();
    ShowFirstQuestion();
    ButtonKlaar->show();
    ButtonReset->hide();
    ButtonVolgende->hide();
    VorigButton->show();
    VolgendeButton->show();
    Tijdbalk->hide();
}

void TTentorForm::OverhorenClick() {
    Mode = mdQuiz;
    PanelMelding->hide();
    SetExamCommands(false);
    for (TvragenSheet* slot : Vragen->Sheets) {
        if (!slot->Loaded)
            continue;
        for (int j = 1; j <= slot->AnswerCount; ++j)
            slot->AnswerButtons[j]->setCheckedState(false);
    }
    arrangeAnswers();
    showQuizOrder();
    Vragen->show();
    ShowFirstQuestion();
    ButtonKlaar->show();
    ButtonReset->show();
    VorigButton->show();
    VolgendeButton->show();
    Ticks = 0;
    QuizLength = lengthenedTicks(quizTicks(), extraTimePercent());
    Tijdbalk->setMaxValue(QuizLength);
    TijdTimer->start();
    showQuizTime(Tijdbalk, 0);
    Tijdbalk->show();
    showTimeLeft();
}

void TTentorForm::ShowFirstQuestion() {
    for (const int i : askedSlots(QuizSitting)) {
        if (i >= 1 && i <= SlotCount && inQuiz(i)) {
            Vragen->setActivePage(Vragen->Sheets[i]);
            LayoutActiveQuestion();
            announceShownQuestion();
            return;
        }
    }
}

void TTentorForm::ButtonKlaarClick() {
    if (Mode == mdBrowse) {
        Vragen->hide();
        VorigButton->hide();
        VolgendeButton->hide();
        ButtonKlaar->hide();
        Tijdbalk->hide();
        Mode = mdIdle;
        SetExamCommands(true);
        PanelMelding->show();
    } else if (Mode == mdReview) {
        Vragen->hide();
        Memo1->hide();
        ButtonKlaar->hide();
        ButtonReset->hide();
        ButtonVolgende->hide();
        VorigButton->hide();
        VolgendeButton->hide();
        Mode = mdIdle;
        endPracticeRun();
        SetExamCommands(true);
        PanelMelding->show();
    } else if (Mode == mdQuiz) {
        if (!confirmHandIn())
            return;
        endQuiz(*this);
    }
}

void TTentorForm::TijdTimerTimer() {
    ++Ticks;
    showQuizTime(Tijdbalk, Ticks);
    if (Ticks < QuizLength) {
        showTimeLeft();
        return;
    }
    endQuiz(*this);
}

} // namespace tentor
