#include "app/book.h"
#include "app/tentorform.h"

// Moving between the questions and answering them.

namespace tentor {

void TTentorForm::VorigButtonClick() {
    stepToWrongSlot(-1);
}

void TTentorForm::VolgendeButtonClick() {
    stepToWrongSlot(+1);
}

// "<" and ">": from the shown question to the nearest wrong slot in that
// direction of the quiz's order, if there is one; nothing in idle or without
// a shown question.
void TTentorForm::stepToWrongSlot(int step) {
    const int active = ActiveQuestion();
    if (Mode == mdIdle || active == -1)
        return;
    if (const int next = nextWrongInQuiz(QuizSitting, quizLetters(), active, step)) {
        Vragen->setActivePage(Vragen->Sheets[next]);
        LayoutActiveQuestion();
        announceShownQuestion();
    }
}

void TTentorForm::ButtonResetClick() {
    for (TvragenSheet* slot : Vragen->Sheets) {
        if (slot == Vragen->activePage() && slot->Loaded) {
            for (int j = 1; j <= slot->AnswerCount; ++j)
                slot->AnswerButtons[j]->setCheckedState(false);
            return;
        }
    }
}

bool TTentorForm::AnswerKey(int key) {
    int j = 0;
    if (key >= Qt::Key_A && key < Qt::Key_A + MaxAnswers)
        j = key - Qt::Key_A + 1;
    else if (key >= Qt::Key_1 && key < Qt::Key_1 + MaxAnswers)
        j = key - Qt::Key_1 + 1;
    const int active = ActiveQuestion();
    if (Mode != mdQuiz || j == 0 || active == -1)
        return false;
    TvragenSheet* slot = Vragen->Sheets[active];
    if (j > slot->AnswerCount)
        return false;
    // The key names a row as shown; a shuffled quiz shows another answer there.
    slot->AnswerButtons[QuizSitting.answerInRow(active, j)]->clickAsUser();
    return true;
}

// Runs after an answer button has been checked, by the user or by code. Only
// a quiz lets the choice stand; elsewhere the key of the shown question is
// checked again. That check runs this handler once more, which then finds the
// key checked and changes nothing.
void TTentorForm::AnswerClick() {
    if (Mode == mdQuiz)
        return;
    const int active = ActiveQuestion();
    if (active == -1)
        return;
    TvragenSheet* slot = Vragen->Sheets[active];
    const int key = letterNumber(slot->CorrectLetter);
    if (key >= 1 && key <= slot->AnswerCount)
        slot->AnswerButtons[key]->setCheckedState(true);
}

} // namespace tentor
