/*
 * Drives a TGauge through its setters and reads back what it shows: the percentage text, the
 * painted pixels and the value an assistive technology gets. Each test builds its own gauge with a
 * maximum of 1800, so no state passes between them. Where a _data slot exists, Qt Test runs it
 * first and then calls the test of the same name once per row.
 */
#include "platform/gauge.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

using namespace tentor;

class TestGauge : public QObject {
    Q_OBJECT
private slots:
    void percentage_data();
    void percentage();
    void paintsBarInBorder();
    void valueForAssistiveTechnology_data();
    void valueForAssistiveTechnology();
};

void TestGauge::percentage_data() {
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0 << "0%";
    // 17 * 100 / 1800 is 0.94, which must be cut to 0 and not rounded to 1.
    QTest::newRow("17 ticks truncate to 0") << 17 << "0%";
    QTest::newRow("half") << 900 << "50%";
    // 1799 * 100 / 1800 is 99.94; cutting it keeps 100% for a gauge that is really full.
    QTest::newRow("one tick short") << 1799 << "99%";
    QTest::newRow("full") << 1800 << "100%";
}

void TestGauge::percentage() {
    QFETCH(int, progress);
    QFETCH(QString, text);
    TGauge gauge;
    gauge.setMinValue(0);
    gauge.setMaxValue(1800);
    gauge.setProgress(progress);
    QCOMPARE(gauge.percentText(), text);
}

void TestGauge::paintsBarInBorder() {
    TGauge gauge;
    gauge.setMaxValue(1800);
    gauge.setProgress(900);
    gauge.setForeColor(clRed);
    gauge.resize(268, 25);
    const QImage image = gauge.grab().toImage();
    QCOMPARE(image.pixelColor(0, 12), QColor(Qt::black));
    QCOMPARE(image.pixelColor(267, 12), QColor(Qt::black));
    QCOMPARE(image.pixelColor(134, 0), QColor(Qt::black));
    // Half of 268 is 134, so at 900 of 1800 column 10 lies in the filled part and column 250 in
    // the rest.
    QCOMPARE(image.pixelColor(10, 3), QColor(Qt::red));
    QCOMPARE(image.pixelColor(250, 3), gauge.palette().color(QPalette::Button));
    // The text "50%" sits in the middle: some of its pixels differ from the bar.
    int marked = 0;
    for (int x = 110; x < 158; ++x)
        for (int y = 4; y < 21; ++y)
            if (image.pixelColor(x, y) != QColor(Qt::red) &&
                image.pixelColor(x, y) != gauge.palette().color(QPalette::Button))
                ++marked;
    QVERIFY(marked > 10);
}

void TestGauge::valueForAssistiveTechnology_data() {
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("minutes");
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("59 seconds") << 59 << 0;
    QTest::newRow("one minute") << 60 << 1;
    QTest::newRow("one tick short") << 1799 << 29;
    QTest::newRow("full") << 1800 << 30;
}

// Read in minutes of one-second ticks, out of 30.
void TestGauge::valueForAssistiveTechnology() {
    QFETCH(int, progress);
    QFETCH(int, minutes);
    TGauge gauge;
    gauge.setMaxValue(1800);
    // A unit of 60 turns ticks into whole minutes: 1799 / 60 is cut to 29, and the maximum of 1800
    // reads as 30.
    gauge.setValueUnit(60);
    gauge.setProgress(progress);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&gauge);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), minutes);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 30);
    QCOMPARE(iface->text(QAccessible::Value), QString::number(minutes));
}

QTEST_MAIN(TestGauge)
#include "test_gauge.moc"
