#pragma once

#include "exam/examreader.h"
#include "platform/label.h"
#include "platform/onebased.h"
#include "platform/pagecontrol.h"
#include "platform/radiobutton.h"

namespace tentor {

// A question slot: one page of the book. The flags and letters live here;
// the texts and the user's choice are held by the page's own controls.
class TvragenSheet : public TTabSheet {
    Q_OBJECT
public:
    using TTabSheet::TTabSheet;

    bool Loaded = false;
    TRadioGroup* QuestionBox = nullptr;
    TRadioGroup* AnswerBox = nullptr;
    TLabel* QuestionLabel = nullptr;
    OneBased<TLabel*, MaxAnswers> AnswerLabels;
    OneBased<TRadioButton*, MaxAnswers> AnswerButtons;
    quint8 AnswerCount = 0;
    char CorrectLetter = 0; // a byte as read; "?" means no key
    char GivenLetter = 0;   // "A" to "E", "?" means no answer
};

// The question book: 40 slots, Sheets[1] to Sheets[40].
class TVragenPC : public TPageControl {
    Q_OBJECT
public:
    using TPageControl::TPageControl;

    OneBased<TvragenSheet*, SlotCount> Sheets;
};

// A slot is wrong when its given letter differs from its key. Grading counts
// these, and "Volgende", "<" and ">" stop only at them (the skip rule); an
// empty slot holds the same letter twice and is never wrong.
inline bool isWrong(const TvragenSheet* slot) {
    return slot->GivenLetter != slot->CorrectLetter;
}

// The letter of answer n (1 to 5): "A" to "E".
inline char answerLetter(int n) {
    return char(64 + n);
}
// The answer number a letter names (may lie outside 1 .. 5).
inline int letterNumber(char letter) {
    return int(static_cast<unsigned char>(letter)) - 64;
}

} // namespace tentor
