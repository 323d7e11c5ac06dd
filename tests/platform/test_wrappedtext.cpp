#include "platform/label.h"
#include "platform/wrappedtext.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tentor;

Q_DECLARE_METATYPE(QRect)

namespace {

QFont bookFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(10);
    return font;
}

const QString Mixed =
    QStringLiteral("Het schip meldt zich op kanaal 16, daarna op kanaal 13.\n"
                   "Een Onafhankelijkheidsverklaringsformulier   met drie spaties\tand a tab\n\n"
                   "caf\u00e9 \u201cna\u00efef\u201d \u2013 \u20ac 12,50; ");

// Texts whose words repeat (as exam texts do) and texts that never repeat.
QString repeated(int words) {
    static const char* const Words[] = {"het", "schip", "meldt", "zich", "marifoonkanaal",
                                        "a",   "bb",    "Ccc",   "dd,",  "16."};
    QString text;
    for (int n = 0; n < words; ++n) {
        text += QString::fromLatin1(Words[(n * 7 + n / 3) % 10]);
        text += n % 23 == 22 ? QStringLiteral("\n")
                : n % 5 == 4 ? QStringLiteral("  ")
                             : QStringLiteral(" ");
    }
    return text;
}

QImage drawn(const WrappedText& text, QSize size, const QRect& exposed = QRect()) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    if (!exposed.isNull())
        painter.setClipRect(exposed);
    text.draw(painter, exposed);
    return image;
}

} // namespace

// Breaking a text that has been broken before, for other widths or with its
// words' widths known from other texts, gives the very lines that a text
// broken only once, with nothing known, gives.
class TestWrappedText : public QObject {
    Q_OBJECT
private slots:
    void rebreakingEqualsFreshBreaking_data();
    void rebreakingEqualsFreshBreaking();
    void partialPaintEqualsFullPaint_data();
    void partialPaintEqualsFullPaint();
    void labelPaintsOnlyTheExposedPartAlike();
};

void TestWrappedText::rebreakingEqualsFreshBreaking_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one word") << QStringLiteral("Onafhankelijkheidsverklaring");
    QTest::newRow("mixed") << Mixed;
    QTest::newRow("words that repeat") << repeated(400);
    QTest::newRow("blanks at the ends") << QStringLiteral("  begin en eind  \n  \n");
    QString unique;
    for (int n = 0; n < 300; ++n)
        unique += QString::number(n * 7919) + QLatin1Char(n % 4 ? ' ' : '\t');
    QTest::newRow("words that never repeat") << unique;
}

void TestWrappedText::rebreakingEqualsFreshBreaking() {
    QFETCH(QString, text);
    const QFont font = bookFont();
    WrappedText::forgetWidths();
    // The same words in another font must not lend it their widths.
    QFont big = font;
    big.setPointSize(14);
    big.setBold(true);
    WrappedText otherFont;
    otherFont.setFont(big);
    otherFont.setText(text + Mixed);
    otherFont.breakLines(300, true);

    // Other texts in the same font, so that many widths are known.
    WrappedText other;
    other.setFont(font);
    other.setText(Mixed + repeated(200));
    other.breakLines(300, true);
    WrappedText reused;
    reused.setFont(font);
    reused.setText(text);
    const QList<int> widths{1, 17, 60, 123, 200, 311, 574, 1000, 5000, 200, 60, 1};
    for (int width : widths) {
        for (bool wrap : {true, false}) {
            reused.breakLines(width, wrap);
            WrappedText::forgetWidths();
            WrappedText fresh;
            fresh.setFont(font);
            fresh.setText(text);
            fresh.breakLines(width, wrap);
            const QString at = QStringLiteral("width %1, wrap %2").arg(width).arg(wrap);
            QVERIFY2(reused.lineCount() == fresh.lineCount(), qPrintable(at));
            QVERIFY2(reused.height() == fresh.height(), qPrintable(at));
            QVERIFY2(reused.widestLine() == fresh.widestLine(), qPrintable(at));
            const QSize size(qMax(1, fresh.widestLine() + 4), qMin(4000, fresh.height() + 4));
            QVERIFY2(drawn(reused, size) == drawn(fresh, size), qPrintable(at));
        }
    }
}

void TestWrappedText::partialPaintEqualsFullPaint_data() {
    QTest::addColumn<QRect>("exposed");
    const int line = QFontMetrics(bookFont()).height();
    QTest::newRow("everything") << QRect(0, 0, 400, 2000);
    QTest::newRow("the first line") << QRect(0, 0, 400, line);
    QTest::newRow("cutting lines in half") << QRect(0, line / 2, 400, 3 * line);
    QTest::newRow("one pixel row") << QRect(0, 5 * line + 3, 400, 1);
    QTest::newRow("a small box in the middle") << QRect(37, 7 * line - 2, 50, line + 5);
    QTest::newRow("the last lines") << QRect(0, 1500, 400, 500);
    QTest::newRow("below the text") << QRect(0, 1900, 400, 100);
}

// Drawing only the lines in an exposed rectangle gives, inside it, the very
// pixels of drawing them all.
void TestWrappedText::partialPaintEqualsFullPaint() {
    QFETCH(QRect, exposed);
    WrappedText text;
    text.setFont(bookFont());
    text.setText(Mixed + repeated(1500));
    text.breakLines(380, true);
    QVERIFY(text.height() > 1600);
    const QSize size(400, 2000);
    const QImage full = drawn(text, size);
    const QImage part = drawn(text, size, exposed);
    const QRect inside = exposed & QRect(QPoint(0, 0), size);
    QCOMPARE(part.copy(inside), full.copy(inside));
}

void TestWrappedText::labelPaintsOnlyTheExposedPartAlike() {
    QWidget parent;
    parent.setFont(bookFont());
    TLabel label(&parent);
    label.setWordWrap(true);
    label.setCaption(QByteArray("Het schip meldt zich op kanaal 16.\r").repeated(80));
    label.setWidth(150);
    label.setHeight(0);
    label.setAutoSize(false);
    label.setAutoSize(true);
    QVERIFY(label.height() > 400);
    const QImage full = label.grab().toImage();
    for (const QRect r : {QRect(0, 0, 150, 10), QRect(0, 101, 150, 37), QRect(20, 300, 60, 60)}) {
        const QImage part = label.grab(r).toImage();
        QCOMPARE(part, full.copy(r));
    }
}

QTEST_MAIN(TestWrappedText)
#include "test_wrappedtext.moc"
