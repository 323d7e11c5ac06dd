#include "results/resultswindow.h"

#include "chartpoints.h"

#include <QAccessible>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>

using namespace tentor;
using tentor::test::pointNotDrawnWhole;

namespace {

const QByteArray V1(64, '1');
const QByteArray V2(64, '2');

Attempt attempt(int day, const QByteArray& sha, int errors, const QString& kind = KindExam,
                QList<AnsweredSlot> answered = {}) {
    Attempt a;
    a.time = QDateTime(QDate(2026, 12, day), QTime(10, 0), Qt::UTC);
    a.file = QStringLiteral("examen.tnr");
    a.sha256 = sha;
    a.kind = kind;
    a.answered = std::move(answered);
    a.errors = errors;
    a.verdict = kind == KindExam ? QStringLiteral("Geslaagd met %1 fouten").arg(errors)
                                 : QStringLiteral("Fouten overhoren: 0 van %1 goed").arg(errors);
    a.seconds = 60 * day + 5;
    return a;
}

// A table as text: the rows joined by "|", the cells by ";".
QString cells(const QTableWidget* t) {
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c)
            row.append(t->item(r, c) ? t->item(r, c)->text() : QString());
        rows.append(row.join(QLatin1Char(';')));
    }
    return rows.join(QLatin1Char('|'));
}

QString column(const QTableWidget* t, int c) {
    QStringList values;
    for (int r = 0; r < t->rowCount(); ++r)
        values.append(t->item(r, c)->text());
    return values.join(QLatin1Char(','));
}

LogContents sample() {
    LogContents log;
    log.attempts = {
        attempt(1, V1, 9),
        attempt(2, V2, 8, KindExam, {{1, 'B', 'A'}, {2, 'A', 'A'}, {3, '?', 'A'}}),
        attempt(3, V2, 2, KindDrill, {{1, 'A', 'A'}, {3, 'B', 'A'}}),
        attempt(4, V2, 3, KindExam, {{1, 'A', 'A'}, {2, 'C', 'A'}, {3, 'D', 'A'}}),
    };
    log.skipped = 2;
    return log;
}

} // namespace

class ResultsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void oneVersionOfAnExam();
    void otherVersionsApart();
    void everyExamWithoutOneLoaded();
    void readableWithoutTheChart();
    void everyPointDrawnWhole_data();
    void everyPointDrawnWhole();
};

// Attempts newest first, drills included; the chart holds the exam attempts
// oldest first and the pass line; the questions most often wrong first.
void ResultsWindowTest::oneVersionOfAnExam() {
    ResultsWindow w;
    w.showResults(sample(), QStringLiteral("examen.tnr"), V2);
    QCOMPARE(w.heading->text(), QStringLiteral("examen.tnr: 3 pogingen"));
    QCOMPARE(column(w.attempts, 1), QStringLiteral("examen,fouten,examen"));
    QCOMPARE(column(w.attempts, 2), QStringLiteral("3,2,8"));
    QCOMPARE(column(w.attempts, 3),
             QStringLiteral("Geslaagd met 3 fouten,Fouten overhoren: 0 van 2 goed,Geslaagd met 8 "
                            "fouten"));
    QCOMPARE(column(w.attempts, 4), QStringLiteral("4:05,3:05,2:05"));
    QCOMPARE(w.attempts->item(0, 0)->text(), shownTime(attempt(4, V2, 3).time));
    QCOMPARE(w.errorSeries->points(), (QList<QPointF>{{1, 8}, {2, 3}}));
    QCOMPARE(w.passSeries->points(), (QList<QPointF>{{0.5, 6}, {2.5, 6}}));
    QCOMPARE(cells(w.questions), QStringLiteral("3;3;3|1;1;3|2;1;2"));
    QVERIFY(!w.skippedNote->isHidden());
    QCOMPARE(w.skippedNote->text(),
             QStringLiteral("2 regels van het logboek konden niet gelezen worden en zijn "
                            "overgeslagen."));
    QVERIFY(w.exams->isHidden());
}

void ResultsWindowTest::otherVersionsApart() {
    ResultsWindow w;
    w.showResults(sample(), QStringLiteral("examen.tnr"), V2);
    QVERIFY(!w.otherVersions->isHidden());
    QCOMPARE(w.otherVersions->rowCount(), 1);
    QCOMPARE(w.otherVersions->item(0, 0)->text(), QStringLiteral("andere versie (11111111)"));
    QCOMPARE(w.otherVersions->item(0, 3)->text(), QStringLiteral("9"));

    // The old version loaded: the newer attempts are the other version now.
    w.showResults(sample(), QStringLiteral("examen.tnr"), V1);
    QCOMPARE(w.heading->text(), QStringLiteral("examen.tnr: 1 poging"));
    QCOMPARE(w.otherVersions->rowCount(), 3);
    QCOMPARE(w.errorSeries->points(), (QList<QPointF>{{1, 9}}));

    // A version never tried, no other version, a clean log.
    LogContents clean;
    clean.attempts = {attempt(1, V1, 4)};
    w.showResults(clean, QStringLiteral("nieuw.tnr"), V2);
    QCOMPARE(w.heading->text(), QStringLiteral("nieuw.tnr: nog geen pogingen"));
    QCOMPARE(w.attempts->rowCount(), 0);
    QVERIFY(w.otherVersions->isHidden());
    QVERIFY(w.skippedNote->isHidden());
}

void ResultsWindowTest::everyExamWithoutOneLoaded() {
    ResultsWindow w;
    LogContents log = sample();
    Attempt other = attempt(5, QByteArray(64, '3'), 1);
    other.file = QStringLiteral("ander.tnr");
    log.attempts.append(other);
    w.showResults(log, QString(), QByteArray());
    QCOMPARE(w.heading->text(), QStringLiteral("Alle examens in het logboek"));
    QVERIFY(!w.exams->isHidden());
    QVERIFY(w.attempts->isHidden());
    QVERIFY(w.chart->isHidden());
    QCOMPARE(column(w.exams, 0), QStringLiteral("ander.tnr,examen.tnr,examen.tnr"));
    QCOMPARE(column(w.exams, 1), QStringLiteral("33333333,22222222,11111111"));
    QCOMPARE(column(w.exams, 2), QStringLiteral("1,3,1"));
    QCOMPARE(w.exams->item(1, 4)->text(), QStringLiteral("Geslaagd met 3 fouten"));

    w.showResults({}, QString(), QByteArray());
    QCOMPARE(w.heading->text(), QStringLiteral("Het logboek is nog leeg"));
    QCOMPARE(w.exams->rowCount(), 0);
}

// The tables carry the chart's numbers and are reached by their access
// keys; the chart itself takes no focus but says where its data is; Escape
// closes the window.
void ResultsWindowTest::readableWithoutTheChart() {
    ResultsWindow w;
    w.showResults(sample(), QStringLiteral("examen.tnr"), V2);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowModality(), Qt::NonModal);
    QCOMPARE(w.chart->focusPolicy(), Qt::NoFocus);
    QVERIFY(w.chart->accessibleDescription().contains(QStringLiteral("tabel Pogingen")));
    QCOMPARE(w.attemptsCaption->buddy(), w.attempts);
    QCOMPARE(w.questionsCaption->buddy(), w.questions);
    QCOMPARE(QAccessible::queryAccessibleInterface(w.attempts)->text(QAccessible::Name),
             QStringLiteral("Pogingen"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.attempts)->role(), QAccessible::Table);
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), w.questions);
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), w.attempts);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!w.isVisible());
}

void ResultsWindowTest::everyPointDrawnWhole_data() {
    QTest::addColumn<int>("attempts");
    QTest::newRow("one attempt") << 1;
    QTest::newRow("nine attempts, the last faultless") << 9;
    QTest::newRow("two attempts") << 2;
    QTest::newRow("ten attempts") << 10;
    QTest::newRow("twenty-five attempts") << 25;
}

// The first and the last attempt are drawn whole, not cut in half by the edge
// of the plot, and the pass line runs across the whole plot.
void ResultsWindowTest::everyPointDrawnWhole() {
    QFETCH(int, attempts);
    LogContents log;
    for (int n = 1; n <= attempts; ++n)
        log.attempts.prepend(attempt(1 + n % 28, V1, n % 9));
    ResultsWindow w;
    w.resize(640, 760);
    w.show();
    w.showResults(log, QStringLiteral("examen.tnr"), V1);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QChart* chart = w.chart->chart();
    const QRectF plot = chart->plotArea();
    QVERIFY(plot.width() > 100);
    QCOMPARE(w.errorSeries->points().size(), attempts);
    const QString cut = pointNotDrawnWhole(*chart, *w.errorSeries);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    const QList<QPointF> line = w.passSeries->points();
    QCOMPARE(chart->mapToPosition(line.first(), w.passSeries).x(), plot.left());
    QCOMPARE(chart->mapToPosition(line.last(), w.passSeries).x(), plot.right());
}

QTEST_MAIN(ResultsWindowTest)
#include "test_resultswindow.moc"
