#include "windowfixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace tentor;
using namespace tentor::test;

namespace {

// A question of `lines` lines with five one-line answers, key B.
QByteArray tallQuestion(int lines) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += "Regel " + QByteArray::number(i) + " van de vraag\r\n";
    text += "A. een\r\nB. twee\r\nC. drie\r\nD. vier\r\nE. vijf\r\n*B\r\n";
    return text;
}

// Two such questions, so that a page can be left and shown again.
QByteArray twoTallQuestions(int lines) {
    return tallQuestion(lines) + tallQuestion(lines);
}

QScrollBar* scrollBar(const TvragenSheet* s) {
    return s->scrollArea()->verticalScrollBar();
}

// Whether the whole of w lies inside the visible part of its page.
bool inView(const TvragenSheet* s, const QWidget* w) {
    const QWidget* viewport = s->scrollArea()->viewport();
    const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
    return viewport->rect().contains(r);
}

QImage seen(TTentorForm& form, const QWidget* w) {
    return form.grab(QRect(w->mapTo(&form, QPoint(0, 0)), w->size())).toImage();
}

double share(const QImage& image, QColor colour) {
    int hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += QColor(image.pixel(x, y)).rgb() == colour.rgb();
    return double(hits) / (image.width() * image.height());
}

void activate(Harness& h) {
    QApplication::setActiveWindow(&h.form);
    QVERIFY(QTest::qWaitForWindowActive(&h.form));
}

} // namespace

// A page whose question and answers are taller than the page scrolls; the
// positions within it stay those of the layout, and every answer can be
// reached.
class TestScrollingPage : public QObject {
    Q_OBJECT
private slots:
    void layoutInsideTheScrolledPage_data();
    void layoutInsideTheScrolledPage();
    void scrollBarComesAndGoesWithTheHeight();
    void keyboardFocusBringsAnswersIntoView();
    void wheelScrolls();
    void pageShownAnewStartsAtTop();
    void reviewColoursOnEveryAnswer();
};

void TestScrollingPage::layoutInsideTheScrolledPage_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("one line fits") << 1;
    QTest::newRow("twelve lines") << 12;
    QTest::newRow("fifteen lines") << 15;
    QTest::newRow("forty lines") << 40;
}

void TestScrollingPage::layoutInsideTheScrolledPage() {
    QFETCH(int, lines);
    Harness w;
    w.open(tallQuestion(lines));
    w.form.OverhorenClick();
    const TvragenSheet* s = w.slot(1);
    const int h = linesHigh(w.form, 1);
    const int needed = 5 + lines * h + 20 + 12 + 5 * (h + 4) + 5 + 5;
    const bool scrolls = needed > s->height();
    QCOMPARE(scrollBar(s)->isVisible(), scrolls);
    QCOMPARE(lines == 1, !scrolls); // at the stored size only the short one fits

    // The frames fill the part of the page beside the scroll bar.
    const int W = s->scrollArea()->viewport()->width();
    QCOMPARE(W < s->width(), scrolls);
    QCOMPARE(s->QuestionLabel->height(), lines * h);
    QCOMPARE(s->QuestionBox->geometry(), QRect(5, 5, W - 10, lines * h + 20));
    QCOMPARE(s->AnswerBox->geometry(), QRect(5, 5 + lines * h + 20, W - 10, 12 + 5 * (h + 4) + 5));
    for (int j = 1; j <= 5; ++j) {
        const int y = 12 + (j - 1) * (h + 4);
        QCOMPARE(s->AnswerButtons[j]->geometry(), QRect(5, y, 40, 20));
        QCOMPARE(s->AnswerLabels[j]->geometry(), QRect(50, y, W - 10 - 60, h));
        QVERIFY(s->AnswerButtons[j]->isVisible());
    }
    QCOMPARE(s->content()->height(), qMax(needed, s->height()));
    QCOMPARE(scrollBar(s)->maximum(), qMax(0, needed - s->height()));
}

// A resize that lets the page hold everything takes the scroll bar away and
// gives the frames the page's full width again, and back.
void TestScrollingPage::scrollBarComesAndGoesWithTheHeight() {
    Harness w;
    w.open(tallQuestion(15));
    w.form.OverhorenClick();
    const TvragenSheet* s = w.slot(1);
    const QSize stored = w.form.size();
    for (int round = 0; round < 2; ++round) {
        QVERIFY(s->scrolls());
        QCOMPARE(s->QuestionBox->width(), s->widthBesideScrollBar() - 10);
        w.form.resize(stored.width(), 800);
        QVERIFY(!s->scrolls());
        QVERIFY(!scrollBar(s)->isVisible());
        QCOMPARE(s->QuestionBox->width(), s->width() - 10);
        QCOMPARE(s->AnswerLabels[5]->width(), s->width() - 70);
        w.form.resize(stored);
    }
}

void TestScrollingPage::keyboardFocusBringsAnswersIntoView() {
    Harness w;
    activate(w);
    w.open(tallQuestion(15));
    w.form.OverhorenClick();
    const TvragenSheet* s = w.slot(1);
    QVERIFY(!inView(s, s->AnswerButtons[5]));
    s->AnswerButtons[1]->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(s->AnswerButtons[1]->hasFocus());
    QVERIFY(inView(s, s->AnswerButtons[1]));
    for (int j = 2; j <= 5; ++j) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), s->AnswerButtons[j]);
        QVERIFY2(inView(s, s->AnswerButtons[j]), qPrintable(QString::number(j)));
    }
    QVERIFY(scrollBar(s)->value() > 0);
}

void TestScrollingPage::wheelScrolls() {
    Harness w;
    w.open(tallQuestion(15));
    w.form.OverhorenClick();
    const TvragenSheet* s = w.slot(1);
    QCOMPARE(scrollBar(s)->value(), 0);
    // Turned over the page's texts and buttons the wheel is left to the page
    // (a spontaneous event goes on to the parents), which scrolls.
    const QPointF at(10, 10);
    const auto turn = [&](QWidget* under) {
        QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        return wheel.isAccepted();
    };
    QVERIFY(!turn(s->QuestionLabel));
    QVERIFY(!turn(s->AnswerButtons[1]));
    QVERIFY(!turn(s->QuestionBox));
    QCOMPARE(scrollBar(s)->value(), 0);
    QVERIFY(turn(s->scrollArea()->viewport()));
    QCOMPARE(scrollBar(s)->value(), scrollBar(s)->maximum());
    QVERIFY(inView(s, s->AnswerButtons[5]));
}

void TestScrollingPage::pageShownAnewStartsAtTop() {
    Harness w;
    w.open(twoTallQuestions(15));
    w.form.OverhorenClick();
    const TvragenSheet* s = w.slot(1);
    scrollBar(s)->setValue(scrollBar(s)->maximum());
    // A resize lays the page out again and keeps the place.
    w.form.resize(w.form.width() + 20, w.form.height());
    QCOMPARE(scrollBar(s)->value(), scrollBar(s)->maximum());
    w.pickTab(2);
    QCOMPARE(scrollBar(w.slot(2))->value(), 0);
    w.pickTab(1);
    QCOMPARE(scrollBar(s)->value(), 0);
    // Also when a mode starts on the page that was shown last.
    scrollBar(s)->setValue(scrollBar(s)->maximum());
    w.form.ButtonKlaarClick();
    w.form.ButtonKlaarClick();
    w.form.DoorkijkenClick();
    QCOMPARE(w.form.ActiveQuestion(), 1);
    QCOMPARE(scrollBar(s)->value(), 0);
}

void TestScrollingPage::reviewColoursOnEveryAnswer() {
    Harness w;
    w.open(tallQuestion(15));
    w.form.OverhorenClick();
    w.answer(1, 4);
    w.form.ButtonKlaarClick();
    QCOMPARE(w.form.Mode, quint8(mdReview));
    const TvragenSheet* s = w.slot(1);
    QCOMPARE(w.colours(1), QStringLiteral("...R."));
    for (int j = 1; j <= 5; ++j) {
        TRadioButton* b = s->AnswerButtons[j];
        QVERIFY(b->isVisible());
        s->scrollArea()->ensureWidgetVisible(b);
        QVERIFY(inView(s, b));
        const double red = share(seen(w.form, b), QColor(255, 0, 0));
        QVERIFY2(j == 4 ? red > 0.3 : red == 0.0, qPrintable(QString::number(red)));
    }
}

QTEST_MAIN(TestScrollingPage)
#include "test_scrollingpage.moc"
