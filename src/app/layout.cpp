// The layout of the shown question page.
#include "app/tentorform.h"
#include "exam/texthelpers.h"
#include "platform/metrics.h"

namespace tentor {

namespace {

// Height 0, auto-size off, auto-size on: the label measures its caption
// wrapped to the width set just before.
void measure(TLabel* label) {
    label->setHeight(0);
    label->setAutoSize(false);
    label->setAutoSize(true);
}

QString spokenText(const QByteArray& caption) {
    QString text = fromAnsi(caption);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

void TTentorForm::LayoutActiveQuestion() {
    const int a = ActiveQuestion();
    if (a == -1)
        return;
    TvragenSheet* page = Vragen->Sheets[a];
    const int w = page->width();

    // The question frame, with the question text wrapped to its inside.
    TRadioGroup* questionBox = page->QuestionBox;
    questionBox->setGeometry(5, 5, w - 2 * 5, questionBox->height());
    TLabel* question = page->QuestionLabel;
    question->setTop(GetSystemMetrics(SM_CYFRAME) + 10);
    question->setLeft(GetSystemMetrics(SM_CXFRAME) + 5);
    question->setWidth(questionBox->width() - 2 * question->Left());
    measure(question);
    question->show();
    questionBox->resize(questionBox->width(), question->height() + 20);

    // The answer frame directly below, one row per answer.
    TRadioGroup* answerBox = page->AnswerBox;
    answerBox->setGeometry(5, 5 + question->height() + 20, w - 2 * 5, answerBox->height());
    const bool resetColours = Mode == mdBrowse || Mode == mdQuiz;
    int y = 12;
    // Row by row; a shuffled quiz shows the file's answers in another order,
    // each with its own button, captioned by its row.
    for (int row = 1; row <= page->AnswerCount && row <= MaxAnswers; ++row) {
        const int j = page->RowOrder[row];
        TLabel* label = page->AnswerLabels[j];
        label->setTop(y);
        label->setLeft(50);
        label->setWidth(answerBox->width() - 60);
        measure(label);
        label->show();
        TRadioButton* button = page->AnswerButtons[j];
        if (resetColours) {
            button->setColor(BaseColor);
            button->setAccessibleDescription(QString());
        }
        button->setGeometry(5, y, 40, 20);
        const QString name = QStringLiteral("Antwoord ") + QLatin1Char(answerLetter(row)) +
                             QStringLiteral(": ") + spokenText(label->caption());
        if (button->accessibleName() != name)
            button->setAccessibleName(name);
        button->show();
        y += label->height() + 4;
    }
    for (int j = page->AnswerCount + 1; j <= MaxAnswers; ++j) {
        page->AnswerLabels[j]->hide();
        page->AnswerButtons[j]->hide();
    }

    if (Mode == mdBrowse || Mode == mdReview) {
        const int k = letterNumber(page->CorrectLetter);
        if (k >= 1 && k <= page->AnswerCount)
            page->AnswerButtons[k]->setCheckedState(true);
    }
    answerBox->resize(answerBox->width(), y + 5);
    answerBox->show();
}

void TTentorForm::VtabChange() {
    LayoutActiveQuestion();
}

} // namespace tentor
