/*
 * Checks how a TLabel sizes itself around its caption and what text it draws and reports. Captions
 * go in as raw bytes through setCaption; the size tests then call measure and compare the height
 * with linesHigh, which uses the same bookFont that the parent widget passes down to the label.
 * The drawing test grabs the shown label and finds the end of its text with inkRight, so it judges
 * pixels as well as properties.
 */
#include "platform/label.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

using namespace tentor;

namespace {

QFont bookFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(10);
    return font;
}

// The three steps the page layout takes.
void measure(TLabel& label) {
    // Zero height makes sure that the height read afterwards comes from measuring. Auto-size goes
    // off first because it is the switch from off to on that measures.
    label.setHeight(0);
    label.setAutoSize(false);
    label.setAutoSize(true);
}

// The height n lines of the font take: n times the height of one laid-out line.
int linesHigh(int n) {
    const QFontMetrics fm(bookFont());
    return n *
           fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, QStringLiteral("Xg")).height();
}

// The rightmost column that holds ink (a dark pixel), -1 when none.
int inkRight(const QImage& image) {
    // Columns are searched from the right edge inwards, so the first dark pixel met gives the
    // answer. Greys of 128 and lighter, such as the faint edge of a smoothed letter, do not count.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

} // namespace

class TestLabel : public QObject {
    Q_OBJECT
private slots:
    void measuresWrappedCaption_data();
    void measuresWrappedCaption();
    void measuringNeedsAutoSizeSwitchedOn();
    void tabsExpand();
    void captionIsWindowsAnsi();
    void shownLabelHoldsItsText();
    void shownLiterally_data();
    void shownLiterally();
};

void TestLabel::measuresWrappedCaption_data() {
    const QFontMetrics fm(bookFont());
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("minWidth");

    // Room for two words and 2 pixels of slack, but not for a third: the six words below then need
    // three lines.
    const int twoWords = fm.horizontalAdvance(QStringLiteral("aaaa bbbb")) + 2;
    QTest::newRow("one line") << QByteArray("kort") << 300 << 1 << 300;
    QTest::newRow("wrapped at word boundaries")
        << QByteArray("aaaa bbbb aaaa bbbb aaaa bbbb") << twoWords << 3 << twoWords;
    QTest::newRow("carriage return breaks a line")
        << QByteArray("een\rtwee\rdrie") << 400 << 3 << 400;
    QTest::newRow("empty line between carriage returns")
        << QByteArray("een\r\rdrie") << 400 << 3 << 400;
    QTest::newRow("empty caption is one line") << QByteArray() << 300 << 1 << 300;
    const QByteArray word("Onafhankelijkheidsverklaring");
    // A width of 20 is too small for the word, so the label must grow to the word's own width and
    // stay one line high.
    QTest::newRow("too wide a word is not broken")
        << word << 20 << 1 << fm.horizontalAdvance(QString::fromLatin1(word));
}

void TestLabel::measuresWrappedCaption() {
    QFETCH(QByteArray, caption);
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(int, minWidth);
    QWidget parent;
    parent.setFont(bookFont());
    TLabel label(&parent);
    label.setWordWrap(true);
    label.setCaption(caption);
    label.move(9, 14);
    label.setWidth(width);
    measure(label);
    QCOMPARE(label.height(), linesHigh(lines));
    QVERIFY2(label.width() >= minWidth, qPrintable(QString::number(label.width())));
    QCOMPARE(label.pos(), QPoint(9, 14));
}

void TestLabel::measuringNeedsAutoSizeSwitchedOn() {
    QWidget parent;
    parent.setFont(bookFont());
    TLabel label(&parent);
    label.setWordWrap(true);
    label.setCaption("aaaa bbbb aaaa bbbb aaaa bbbb aaaa bbbb");
    label.setWidth(2000);
    measure(label);
    QCOMPARE(label.height(), linesHigh(1));
    // A narrower width alone does not measure ...
    const QFontMetrics fm(bookFont());
    // The eight words now fit two to a line, which makes four lines once measured.
    label.setWidth(fm.horizontalAdvance(QStringLiteral("aaaa bbbb")) + 2);
    QCOMPARE(label.height(), linesHigh(1));
    // ... switching auto-size on does.
    measure(label);
    QCOMPARE(label.height(), linesHigh(4));
}

void TestLabel::tabsExpand() {
    QWidget parent;
    parent.setFont(bookFont());
    TLabel label(&parent);
    const QFontMetrics fm(bookFont());
    label.setCaption("a\tb");
    measure(label);
    // A tab dropped or drawn as one space would leave the label narrower than this text with four
    // spaces.
    QVERIFY2(label.width() > fm.horizontalAdvance(QStringLiteral("a    b")),
             qPrintable(QString::number(label.width())));
    QCOMPARE(label.height(), linesHigh(1));
}

void TestLabel::captionIsWindowsAnsi() {
    TLabel label;
    // The bytes are Windows-1252: e9 is é, 93 and 94 are the curly quotes. caption() must return
    // them untouched, while text() gives Unicode with the carriage return turned into a line feed.
    label.setCaption("caf\xe9\r\x93ok\x94");
    QCOMPARE(label.caption(), QByteArray("caf\xe9\r\x93ok\x94"));
    QCOMPARE(label.text(), QString::fromUtf8("café\n“ok”"));
}

// A caption is converted when it is needed; by the time the label is shown,
// QLabel's own text (which accessibility reads) holds it, and it follows any
// later caption at once.
void TestLabel::shownLabelHoldsItsText() {
    QWidget parent;
    TLabel label(&parent);
    // QLabel::text is not virtual, so a call through this reference reads the text QLabel itself
    // stores, whatever text() TLabel declares.
    const QLabel& plain = label;
    label.setCaption("eerste\rregel");
    QCOMPARE(label.text(), QStringLiteral("eerste\nregel"));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(plain.text(), QStringLiteral("eerste\nregel"));
    label.setCaption("tweede \x80");
    QCOMPARE(plain.text(), QString::fromUtf8("tweede €"));
    label.hide();
    label.setCaption("derde");
    QCOMPARE(label.text(), QStringLiteral("derde"));
    // While the label is hidden the test leaves open what QLabel stores, so long as it is not the
    // caption before; showing the label must bring it up to date.
    QVERIFY2(!plain.text().startsWith(QLatin1String("tweede")), "no earlier caption lingers");
    label.show();
    QCOMPARE(plain.text(), QStringLiteral("derde"));
}

void TestLabel::shownLiterally_data() {
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<QString>("richOrMnemonic"); // what an interpreting label would draw
    QTest::newRow("ampersand") << QByteArray("a&b") << QStringLiteral("ab");
    QTest::newRow("double ampersand") << QByteArray("x&&") << QStringLiteral("x&");
    QTest::newRow("markup") << QByteArray("<b>x</b>") << QStringLiteral("x");
    QTest::newRow("entity") << QByteArray("&lt;&amp;") << QStringLiteral("<&");
}

void TestLabel::shownLiterally() {
    QFETCH(QByteArray, caption);
    QFETCH(QString, richOrMnemonic);
    QWidget parent;
    parent.setFont(bookFont());
    QPalette pal;
    // Black on white puts text and background well on either side of the threshold in inkRight.
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    parent.resize(400, 60);
    TLabel label(&parent);
    label.setWordWrap(true);
    label.setCaption(caption);
    label.setWidth(380);
    measure(label);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.text(), QString::fromLatin1(caption));
    const QFontMetrics fm(bookFont());
    const int literal = fm.horizontalAdvance(QString::fromLatin1(caption));
    const int interpreted = fm.horizontalAdvance(richOrMnemonic);
    const int ink = inkRight(label.grab().toImage());
    // The ink reaches past what an interpreted text would cover, to the literal text's end.
    QVERIFY2(ink > interpreted + (literal - interpreted) / 2,
             qPrintable(QStringLiteral("ink %1, literal %2, interpreted %3")
                            .arg(ink)
                            .arg(literal)
                            .arg(interpreted)));
}

QTEST_MAIN(TestLabel)
#include "test_label.moc"
