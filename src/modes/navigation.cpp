#include "app/tentorform.h"

// Moving between the questions and answering them.

namespace tentor {

void TTentorForm::VorigButtonClick() {
    const int active = ActiveQuestion();
    if (Mode == mdIdle || active == -1)
        return;
    for (int i = active - 1; i >= 1; --i) {
        if (isWrong(Vragen->Sheets[i])) {
            Vragen->setActivePage(Vragen->Sheets[i]);
            LayoutActiveQuestion();
            return;
        }
    }
}

void TTentorForm::VolgendeButtonClick() {
    const int active = ActiveQuestion();
    if (Mode == mdIdle || active == -1)
        return;
    for (int i = active + 1; i <= SlotCount; ++i) {
        if (isWrong(Vragen->Sheets[i])) {
            Vragen->setActivePage(Vragen->Sheets[i]);
            LayoutActiveQuestion();
            return;
        }
    }
}

void TTentorForm::ButtonResetClick() {
    for (TvragenSheet* slot : Vragen->Sheets) {
        if (slot == Vragen->activePage() && slot->Loaded) {
            for (int j = 1; j <= slot->AnswerCount; ++j)
                slot->AnswerButtons[j]->setChecked(false);
            return;
        }
    }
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
        slot->AnswerButtons[key]->setChecked(true);
}

} // namespace tentor
