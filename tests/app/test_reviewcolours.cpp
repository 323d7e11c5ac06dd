#include "windowfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

using namespace tentor;
using namespace tentor::test;

namespace {

// What a person sees of a widget: the main window rendered over its area.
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

// The colour of the shown page, taken from its lower edge, below the answers.
QColor pageColour(TTentorForm& form, const TvragenSheet* page) {
    const QPoint p = page->mapTo(&form, QPoint(page->width() / 2, page->height() - 4));
    return QColor(form.grab(QRect(p, QSize(1, 1))).toImage().pixel(0, 0));
}

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);

QString defaultStyle;

} // namespace

// The review colours must really paint on the answer buttons under every
// style a Linux desktop may give the program, and a layout in browse or quiz
// must give the page colour back.
class ReviewColoursTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paints_data();
    void paints();
    void cleanup();
};

void ReviewColoursTest::initTestCase() {
    defaultStyle = QApplication::style()->name();
    QVERIFY(QStyleFactory::keys().contains(QStringLiteral("Fusion")));
}

void ReviewColoursTest::paints_data() {
    QTest::addColumn<QString>("style");
    QStringList styles = QStyleFactory::keys();
    for (const QString& style : styles) {
        const bool isDefault = style.compare(defaultStyle, Qt::CaseInsensitive) == 0;
        QTest::newRow(qPrintable(style + (isDefault ? QLatin1String(" (default)") : QString())))
            << style;
    }
}

void ReviewColoursTest::cleanup() {
    QApplication::setStyle(defaultStyle);
}

void ReviewColoursTest::paints() {
    QFETCH(QString, style);
    QApplication::setStyle(style);
    QCOMPARE(QApplication::style()->name().toLower(), style.toLower());

    Harness h({{3, 'A'}, {3, 'B'}, {3, 'C'}});
    h.form.resize(700, 500);
    h.form.SpeedButton5->click();
    h.answer(1, 1);
    h.answer(2, 1);
    h.form.ButtonKlaar->click();
    QCOMPARE(h.form.ActiveQuestion(), 2);

    // Question 2: the given answer A is red, the checked key B keeps the page colour.
    QColor page = pageColour(h.form, h.slot(2));
    QVERIFY2(share(seen(h.form, h.button(2, 1)), Red) > 0.5, "the wrong answer is not red");
    QVERIFY2(share(seen(h.form, h.button(2, 2)), page) > 0.5, "the key is not the page colour");
    QCOMPARE(share(seen(h.form, h.button(2, 2)), Red), 0.0);

    h.pickTab(1);
    QVERIFY2(share(seen(h.form, h.button(1, 1)), Green) > 0.5, "the right answer is not green");
    QVERIFY2(share(seen(h.form, h.button(1, 2)), page) > 0.5, "B is not the page colour");

    h.pickTab(3);
    for (int j = 1; j <= 3; ++j)
        QVERIFY2(share(seen(h.form, h.button(3, j)), Red) > 0.5, "an open answer is not red");

    // Browsing lays the pages out again in the page colour.
    h.form.ButtonKlaar->click();
    h.form.SpeedButton4->click();
    page = pageColour(h.form, h.slot(1));
    const QImage browsed = seen(h.form, h.button(1, 1));
    QCOMPARE(share(browsed, Green), 0.0);
    QVERIFY2(share(browsed, page) > 0.5, "browse does not give the page colour back");
    h.pickTab(3);
    for (int j = 1; j <= 3; ++j) {
        const QImage b = seen(h.form, h.button(3, j));
        QCOMPARE(share(b, Red), 0.0);
        QVERIFY2(share(b, page) > 0.5, "browse does not give the page colour back");
    }

    // And so does a quiz.
    h.form.ButtonKlaar->click();
    h.form.SpeedButton5->click();
    h.pickTab(2);
    QCOMPARE(share(seen(h.form, h.button(2, 1)), Red), 0.0);
    QVERIFY(share(seen(h.form, h.button(2, 1)), pageColour(h.form, h.slot(2))) > 0.5);
}

QTEST_MAIN(ReviewColoursTest)
#include "test_reviewcolours.moc"
