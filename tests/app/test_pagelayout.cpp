#include "windowfixture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QTest>

using namespace tentor;
using namespace tentor::test;

namespace {

// A question of two lines with three one-line answers.
const QByteArray Example = "Eerste regel van de vraag\r\n"
                           "tweede regel\r\n"
                           "A. een\r\n"
                           "B. twee\r\n"
                           "C. drie\r\n"
                           "*B\r\n";

QString visibleRows(const TvragenSheet* s) {
    QString rows;
    for (int j = 1; j <= 5; ++j)
        rows += s->AnswerButtons[j]->isVisible() && s->AnswerLabels[j]->isVisible()
                    ? QLatin1Char('1')
                    : QLatin1Char('0');
    return rows;
}

QString checks(const TvragenSheet* s) {
    QString c;
    for (int j = 1; j <= 5; ++j)
        c += s->AnswerButtons[j]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return c;
}

// Words enough to fill about `pixels` of the book's font.
QByteArray wordsOfWidth(const TTentorForm& f, int pixels) {
    const QFontMetrics fm(f.Vragen->font());
    QByteArray text = "woord";
    while (fm.horizontalAdvance(QString::fromLatin1(text + " woord")) < pixels)
        text += " woord";
    return text;
}

} // namespace

class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void theExample();
    void followsAResize();
    void resizeWithTheBookHidden();
    void fewerAnswersAfterRereading();
    void edgeCases_data();
    void edgeCases();
    void modes_data();
    void modes();
    void accessibleNames();
    void examTextIsShownLiterally();
    void tabClickLaysOut();
};

void TestPageLayout::theExample() {
    Harness w;
    w.open(Example);
    w.showSlot(1);
    const TvragenSheet* s = w.slot(1);
    const int h = linesHigh(w.form, 1);
    const int W = s->width();
    QVERIFY(W > 0 && W <= w.form.Vragen->width());

    QCOMPARE(s->QuestionLabel->pos(), QPoint(9, 14));
    QCOMPARE(s->QuestionLabel->width(), W - 10 - 2 * 9);
    QCOMPARE(s->QuestionLabel->height(), 2 * h);
    QVERIFY(s->QuestionLabel->isVisible());
    QCOMPARE(s->QuestionBox->geometry(), QRect(5, 5, W - 10, 2 * h + 20));
    QCOMPARE(s->AnswerBox->geometry(), QRect(5, 5 + 2 * h + 20, W - 10, 12 + 3 * (h + 4) + 5));
    for (int j = 1; j <= 3; ++j) {
        const int y = 12 + (j - 1) * (h + 4);
        QCOMPARE(s->AnswerLabels[j]->geometry(), QRect(50, y, W - 10 - 60, h));
        QCOMPARE(s->AnswerButtons[j]->geometry(), QRect(5, y, 40, 20));
    }
    QCOMPARE(visibleRows(s), QStringLiteral("11100"));
    QCOMPARE(checks(s), QStringLiteral("00000")); // idle: the key is not shown
    // Texts stay within their frames.
    QVERIFY(s->QuestionLabel->geometry().right() < s->QuestionBox->width());
    QVERIFY(s->AnswerLabels[1]->geometry().right() < s->AnswerBox->width());

    if (h == 16) { // the font the numbers were designed for
        QCOMPARE(s->QuestionBox->height(), 52);
        QCOMPARE(s->AnswerBox->y(), 57);
        QCOMPARE(s->AnswerButtons[2]->y(), 32);
        QCOMPARE(s->AnswerButtons[3]->y(), 52);
        QCOMPARE(s->AnswerBox->height(), 77);
    }
}

void TestPageLayout::followsAResize() {
    Harness w;
    const QByteArray question = wordsOfWidth(w.form, 750);
    w.open(question + "\r\nA. ja\r\n*A\r\n");
    w.showSlot(1);
    const TvragenSheet* s = w.slot(1);
    const int h = linesHigh(w.form, 1);
    QCOMPARE(s->QuestionLabel->height(), 2 * h);
    QCOMPARE(s->AnswerBox->y(), 5 + 2 * h + 20);

    const QSize others = w.form.size() - w.form.centralWidget()->size();
    w.form.resize(QSize(1200, 500) + others);
    const int W = s->width();
    QVERIFY(W > 1100);
    QCOMPARE(s->QuestionBox->width(), W - 10);
    QCOMPARE(s->QuestionLabel->width(), W - 28);
    QCOMPARE(s->QuestionLabel->height(), h);
    QCOMPARE(s->AnswerBox->y(), 5 + h + 20);
    QCOMPARE(s->AnswerLabels[1]->width(), W - 70);
}

void TestPageLayout::resizeWithTheBookHidden() {
    Harness w;
    w.open(Example);
    w.showSlot(1);
    w.form.Vragen->hide();
    const QRect before = w.slot(1)->QuestionBox->geometry();
    const QSize others = w.form.size() - w.form.centralWidget()->size();
    w.form.resize(QSize(1000, 500) + others);
    QCOMPARE(w.slot(1)->QuestionBox->geometry(), before);
}

void TestPageLayout::fewerAnswersAfterRereading() {
    Harness w;
    w.open(exam(3, 5), QStringLiteral("vijf.tnr"));
    w.showSlot(3);
    QCOMPARE(visibleRows(w.slot(3)), QStringLiteral("11111"));
    w.open(exam(3, 4), QStringLiteral("vier.tnr"));
    w.showSlot(3);
    const int h = linesHigh(w.form, 1);
    QCOMPARE(visibleRows(w.slot(3)), QStringLiteral("11110"));
    QCOMPARE(w.slot(3)->AnswerBox->height(), 12 + 4 * (h + 4) + 5);
}

void TestPageLayout::edgeCases_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("questionLines");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("answerBoxHeight"); // -1: not looked at
    QTest::newRow("no answers") << QByteArray("Vraag\r\n*A\r\n") << 1 << "00000" << 17;
    QTest::newRow("empty question is one line")
        << QByteArray("A. ja\r\n*A\r\n") << 1 << "10000" << -1;
    QTest::newRow("carriage returns give a line each")
        << QByteArray("een\r\ntwee\r\ndrie\r\nvier\r\nA. ja\r\n*A\r\n") << 4 << "10000" << -1;
    QTest::newRow("a word wider than the label is not broken")
        << QByteArray("Vraag " + QByteArray(300, 'w') + "\r\nA. ja\r\n*A\r\n") << 2 << "10000"
        << -1;
}

void TestPageLayout::edgeCases() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, questionLines);
    QFETCH(QString, rows);
    QFETCH(int, answerBoxHeight);
    Harness w;
    w.open(bytes);
    w.form.Mode = mdBrowse;
    w.showSlot(1);
    const TvragenSheet* s = w.slot(1);
    const int h = linesHigh(w.form, 1);
    QCOMPARE(s->QuestionLabel->height(), questionLines * h);
    QCOMPARE(s->QuestionBox->height(), questionLines * h + 20);
    QCOMPARE(s->AnswerBox->y(), 5 + questionLines * h + 20);
    QCOMPARE(visibleRows(s), rows);
    if (answerBoxHeight >= 0)
        QCOMPARE(s->AnswerBox->height(), answerBoxHeight);
    QVERIFY(s->AnswerBox->isVisible());
    const QFontMetrics fm(w.form.Vragen->font());
    if (bytes.contains(QByteArray(300, 'w'))) // it grows to the word
        QVERIFY(s->QuestionLabel->width() >= fm.horizontalAdvance(QString(300, QLatin1Char('w'))));
}

void TestPageLayout::modes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checks"); // user checked C before; the key is B
    QTest::addColumn<bool>("coloursKept");
    QTest::newRow("idle places only") << int(mdIdle) << "00100" << true;
    QTest::newRow("browse resets colours, checks the key") << int(mdBrowse) << "01000" << false;
    QTest::newRow("quiz resets colours, the choice stands") << int(mdQuiz) << "00100" << false;
    QTest::newRow("review keeps colours, checks the key") << int(mdReview) << "01000" << true;
}

void TestPageLayout::modes() {
    QFETCH(int, mode);
    QFETCH(QString, checks);
    QFETCH(bool, coloursKept);
    Harness w;
    w.open(Example);
    TvragenSheet* s = w.slot(1);
    s->AnswerButtons[3]->setCheckedState(true);
    s->AnswerButtons[2]->setColor(w.form.RightColor);
    s->AnswerButtons[2]->setAccessibleDescription(QStringLiteral("goed"));
    s->AnswerButtons[3]->setColor(w.form.WrongColor);
    s->AnswerButtons[3]->setAccessibleDescription(QStringLiteral("fout"));
    w.form.Mode = quint8(mode);
    w.showSlot(1);
    QCOMPARE(::checks(s), checks);
    if (coloursKept) {
        QCOMPARE(s->AnswerButtons[2]->color(), w.form.RightColor);
        QCOMPARE(s->AnswerButtons[3]->color(), w.form.WrongColor);
        QCOMPARE(s->AnswerButtons[3]->accessibleDescription(), QStringLiteral("fout"));
    } else {
        for (int j = 1; j <= 3; ++j) {
            QCOMPARE(s->AnswerButtons[j]->color(), w.form.BaseColor);
            QCOMPARE(s->AnswerButtons[j]->accessibleDescription(), QString());
        }
    }
}

void TestPageLayout::accessibleNames() {
    Harness w;
    w.open(Example);
    w.showSlot(1);
    QCOMPARE(w.slot(1)->AnswerButtons[1]->accessibleName(), QStringLiteral("Antwoord A: een"));
    QCOMPARE(w.slot(1)->AnswerButtons[3]->accessibleName(), QStringLiteral("Antwoord C: drie"));
}

void TestPageLayout::examTextIsShownLiterally() {
    Harness w;
    w.open("Kies <b>vet</b> &amp; &A\r\nA. &Ja <i>x</i>\r\nB. R&&D\r\n*A\r\n");
    w.showSlot(1);
    const TvragenSheet* s = w.slot(1);
    QCOMPARE(s->QuestionLabel->text(), QStringLiteral("Kies <b>vet</b> &amp; &A"));
    QCOMPARE(s->QuestionLabel->textFormat(), Qt::PlainText);
    QCOMPARE(s->AnswerLabels[1]->text(), QStringLiteral("&Ja <i>x</i>"));
    QCOMPARE(s->AnswerLabels[2]->text(), QStringLiteral("R&&D"));
    QCOMPARE(s->AnswerLabels[2]->textFormat(), Qt::PlainText);
    QCOMPARE(s->AnswerButtons[1]->accessibleName(), QStringLiteral("Antwoord A: &Ja <i>x</i>"));
    // Measured as the literal text: one line each, as wide as the characters.
    const QFontMetrics fm(w.form.Vragen->font());
    QCOMPARE(s->QuestionLabel->height(), linesHigh(w.form, 1));
    QVERIFY(fm.horizontalAdvance(s->QuestionLabel->text()) < s->QuestionLabel->width());
}

void TestPageLayout::tabClickLaysOut() {
    Harness w;
    w.open(exam(3, 2));
    w.form.Mode = mdBrowse;
    w.showSlot(1);
    QCOMPARE(visibleRows(w.slot(2)), QStringLiteral("00000"));
    QTest::mouseClick(w.form.Vragen->tabButton(w.slot(2)), Qt::LeftButton);
    QCOMPARE(w.form.Vragen->activePage(), w.slot(2));
    QCOMPARE(visibleRows(w.slot(2)), QStringLiteral("11000"));
    QCOMPARE(checks(w.slot(2)), QStringLiteral("10000"));
}

QTEST_MAIN(TestPageLayout)
#include "test_pagelayout.moc"
