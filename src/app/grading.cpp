#include "app/book.h"
#include "app/tentorform.h"
#include "exam/texthelpers.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>

// Grading a quiz and marking its answers for the review.

namespace tentor {

namespace {

const QString RightDescription = QStringLiteral("goed");
const QString WrongDescription = QStringLiteral("fout");
const QString UnansweredDescription = QStringLiteral("niet beantwoord");
// Added to the given answer's mark: in review only the key is checked, so a
// screen reader calls the given answer "not selected" by its state.
const QString GivenSuffix = QStringLiteral(", uw antwoord");

void markButton(TRadioButton* button, TColor color, const QString& description) {
    button->setColor(color);
    button->setAccessibleDescription(description);
}

// The review picture of one loaded slot: the key checked and green when it
// was given, red on the given wrong answer or on every answer of an
// unanswered question. The buttons first lose any marking of an earlier
// review that no layout has cleared since. A screen reader hears the key as
// "goed", a wrong answer as "fout", and on the question that it was left
// unanswered.
void markSlot(TvragenSheet* slot, TColor baseColor, TColor rightColor, TColor wrongColor) {
    for (TRadioButton* button : slot->AnswerButtons)
        markButton(button, baseColor, QString());
    slot->QuestionLabel->setAccessibleDescription(QString());
    slot->AnswerBox->setAccessibleDescription(QString());
    const int key = letterNumber(slot->CorrectLetter);
    const bool keyIsButton = key >= 1 && key <= MaxAnswers;
    if (!isWrong(slot)) {
        if (keyIsButton)
            markButton(slot->AnswerButtons[key], rightColor, RightDescription + GivenSuffix);
        return;
    }
    if (keyIsButton) {
        slot->AnswerButtons[key]->setCheckedState(true);
        slot->AnswerButtons[key]->setAccessibleDescription(RightDescription);
    }
    const int given = letterNumber(slot->GivenLetter);
    if (given >= 1 && given <= MaxAnswers) {
        markButton(slot->AnswerButtons[given], wrongColor, WrongDescription + GivenSuffix);
    } else {
        for (int j = 1; j <= slot->AnswerCount; ++j)
            markButton(slot->AnswerButtons[j], wrongColor,
                       j == key ? RightDescription : WrongDescription);
        slot->QuestionLabel->setAccessibleDescription(UnansweredDescription);
        slot->AnswerBox->setAccessibleDescription(UnansweredDescription);
    }
}

// The verdict is told at once: the result field is named by it, an alert
// goes out, and the focus lands on "Volgende", which carries it as its
// description, followed by the review of the first question shown.
void announceVerdict(TTentorForm& form, const QString& verdict) {
    form.Memo1->setAccessibleName(QStringLiteral("Uitslag: ") + verdict);
    QAccessibleEvent alert(form.Memo1, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    const QString question = form.shownQuestionText();
    const QString told = question.isEmpty() ? verdict : verdict + QStringLiteral(". ") + question;
    form.LastAnnouncement = told;
    form.carryAnnouncement(form.ButtonVolgende);
    form.ButtonVolgende->setAccessibleDescription(told);
    form.ButtonVolgende->setFocus(Qt::OtherFocusReason);
}

} // namespace

void TTentorForm::GradeExam() {
    // 1.
    Mode = mdIdle;

    // 2. Read every answer before any button is changed.
    for (int i = 1; i <= SlotCount; ++i) {
        if (!inQuiz(i))
            continue;
        TvragenSheet* slot = Vragen->Sheets[i];
        slot->GivenLetter = '?';
        for (int j = 1; j <= slot->AnswerCount; ++j) {
            if (slot->AnswerButtons[j]->isChecked())
                slot->GivenLetter = answerLetter(j);
        }
    }
    const Grade grade = gradeBook(
        quizLetters(), Drawn && !asksPart(QuizSitting) ? Drawn->profile.rule : PassRule{});
    logGrading(grade);

    // 3.
    if (grade.errors == 0) {
        if (QuizSitting.kind == QuizKind::Practice)
            desktop().ownerlessMessageBox(QStringLiteral("Alle geoefende vragen zijn goed!"),
                                          QStringLiteral("Oefenen wat nog niet zit"),
                                          MessageIcon::None);
        else if (QuizSitting.kind != QuizKind::Drill)
            desktop().ownerlessMessageBox(QStringLiteral("U heeft het examen foutloos uitgevoerd!"),
                                          QStringLiteral("Gefeliciteerd!"), MessageIcon::None);
        else
            desktop().ownerlessMessageBox(QStringLiteral("Alle fouten zijn verbeterd!"),
                                          QStringLiteral("Fouten overhoren"), MessageIcon::None);
        return;
    }

    // 4. and 5.
    Memo1->setPlainText(verdictOf(QuizSitting, grade));
    fitVerdictField();
    Memo1->show();

    // 6.
    for (int i = 1; i <= SlotCount; ++i) {
        if (inQuiz(i))
            markSlot(Vragen->Sheets[i], BaseColor, RightColor, WrongColor);
    }

    // 7. and 8.
    Vragen->setActivePage(nullptr);
    ButtonVolgendeClick();

    // 9.
    ButtonKlaar->show();
    VorigButton->show();
    VolgendeButton->show();
    ButtonVolgende->show();
    ButtonReset->hide();
    Vragen->show();

    // 10. and 11.
    Mode = mdReview;
    LayoutActiveQuestion();

    announceVerdict(*this, Memo1->toPlainText());
    readAloud(LastAnnouncement);
}

void TTentorForm::ButtonVolgendeClick() {
    const int active = ActiveQuestion();
    if (const int next =
            nextWrongInQuiz(QuizSitting, quizLetters(), active == -1 ? 0 : active, +1)) {
        Vragen->setActivePage(Vragen->Sheets[next]);
        LayoutActiveQuestion();
        announceShownQuestion();
        return;
    }
    desktop().messageBox(this, QStringLiteral("Geen foutieve vragen meer gevonden!"),
                         QStringLiteral("Melding"), MessageIcon::Information);
}

} // namespace tentor
