/*
 * Checks which TRadioButton of a group is checked, when its onClick runs and what colour it is
 * painted in. Group lays out five buttons and logs their onClick runs; act carries out a short
 * command such as "click 2" on one of them, and the tests compare the log and the string from
 * checks() with what they expect. The colour test grabs a single button and reads one background
 * pixel through pixelUnder.
 */
#include "platform/radiobutton.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace tentor;

namespace {

// Five answer buttons on one parent, with a log of their onClick runs, each
// entry the button's number and the check states seen when it ran.
struct Group {
    Group() {
        parent.resize(200, 150);
        for (int j = 0; j < 5; ++j) {
            buttons[j] = new TRadioButton(QString(QChar('A' + j)), &parent);
            buttons[j]->setGeometry(5, 5 + 24 * j, 40, 20);
            // The entry is logged before the test's own handler runs, so when that handler checks
            // another button, the outer entry still comes first.
            QObject::connect(buttons[j], &TRadioButton::onClick, &parent, [this, j] {
                log << QStringLiteral("%1:%2").arg(j + 1).arg(checks());
                if (onClick)
                    onClick(j + 1);
            });
        }
        parent.show();
    }
    // One digit per button, in order: 01000 means that only button 2 is checked.
    QString checks() const {
        QString s;
        for (const TRadioButton* b : buttons)
            s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QWidget parent;
    TRadioButton* buttons[5] = {};
    QStringList log;
    // May stay empty; the connected lambda tests it first, because calling an empty std::function
    // throws.
    std::function<void(int)> onClick;
};

// The action is a word, one space and a button number from 1 to 5. Any word other than click and
// check unchecks the button.
void act(Group& g, const QString& action) {
    const QStringList parts = action.split(QLatin1Char(' '));
    TRadioButton* b = g.buttons[parts.at(1).toInt() - 1];
    if (parts.at(0) == QLatin1String("click"))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    else if (parts.at(0) == QLatin1String("check"))
        b->setCheckedState(true);
    else
        b->setCheckedState(false);
}

QColor pixelUnder(QWidget& parent, TRadioButton* button) {
    // Right of the caption, inside the button: only the background shows there.
    const QImage image = parent.grab(button->geometry()).toImage();
    return image.pixelColor(image.width() - 3, image.height() / 2);
}

} // namespace

class TestRadioButton : public QObject {
    Q_OBJECT
private slots:
    void properties_data();
    void properties();
    void clickHandlerMayEnterItselfOnce();
    void parentsMakeSeparateGroups();
    void colourIsPainted_data();
    void colourIsPainted();
};

void TestRadioButton::properties_data() {
    QTest::addColumn<QString>("before"); // done before the log starts
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("checks");
    QTest::addColumn<QStringList>("log");

    // The log shows 01000 and not 11000, so button 1 must already be unchecked when the handler of
    // button 2 runs.
    QTest::newRow("user click on an unchecked button") << "check 1"
                                                       << "click 2"
                                                       << "01000" << QStringList{"2:01000"};
    QTest::newRow("user click with none checked") << ""
                                                  << "click 4"
                                                  << "00010" << QStringList{"4:00010"};
    QTest::newRow("user click on the checked button") << "check 2"
                                                      << "click 2"
                                                      << "01000" << QStringList{};
    QTest::newRow("checking from code acts like a click") << "check 1"
                                                          << "check 3"
                                                          << "00100" << QStringList{"3:00100"};
    QTest::newRow("checking the checked button from code") << "check 3"
                                                           << "check 3"
                                                           << "00100" << QStringList{};
    QTest::newRow("unchecking from code runs nothing and leaves none checked")
        << "check 3"
        << "uncheck 3"
        << "00000" << QStringList{};
    QTest::newRow("unchecking an unchecked button") << "check 3"
                                                    << "uncheck 1"
                                                    << "00100" << QStringList{};
}

void TestRadioButton::properties() {
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, checks);
    QFETCH(QStringList, log);
    Group g;
    // An empty string has no second part for act to read, so it is skipped.
    if (!before.isEmpty())
        act(g, before);
    // Setting up with "check 1" runs onClick too, and that entry must not count.
    g.log.clear();
    act(g, action);
    QCOMPARE(g.checks(), checks);
    QCOMPARE(g.log, log);
}

// The handler checks the key (button 1), as answering does in browse and review.
void TestRadioButton::clickHandlerMayEnterItselfOnce() {
    Group g;
    // The click logs 3:00100 and checks button 1, which logs 1:10000 and enters the handler again.
    // That inner run checks button 1 once more, but it is checked already, so nothing runs and the
    // chain ends.
    g.onClick = [&g](int) { g.buttons[0]->setCheckedState(true); };
    act(g, QStringLiteral("click 3"));
    QCOMPARE(g.log, (QStringList{"3:00100", "1:10000"}));
    QCOMPARE(g.checks(), QStringLiteral("10000"));
}

void TestRadioButton::parentsMakeSeparateGroups() {
    Group first;
    Group second;
    first.buttons[1]->setCheckedState(true);
    second.buttons[3]->setCheckedState(true);
    QCOMPARE(first.checks(), QStringLiteral("01000"));
    QCOMPARE(second.checks(), QStringLiteral("00010"));
}

void TestRadioButton::colourIsPainted_data() {
    QTest::addColumn<QString>("style");
    QTest::newRow("fusion") << "Fusion";
    QTest::newRow("windows") << "Windows";
}

void TestRadioButton::colourIsPainted() {
    QFETCH(QString, style);
    QStyle* previous = QApplication::style();
    Q_UNUSED(previous);
    QStyle* chosen = QStyleFactory::create(style);
    QVERIFY(chosen);
    // QApplication takes ownership of the style, so it is not deleted here. It is set before the
    // Group is built so that the buttons are created and painted under it.
    QApplication::setStyle(chosen);

    Group g;
    const QColor page(255, 255, 200);
    QPalette pal = g.parent.palette();
    pal.setColor(QPalette::Window, page);
    g.parent.setPalette(pal);
    // The parent must paint its page colour, or button 3, which gets no colour of its own, would
    // have none to show.
    g.parent.setAutoFillBackground(true);
    QVERIFY(QTest::qWaitForWindowExposed(&g.parent));

    g.buttons[0]->setColor(clLime);
    g.buttons[1]->setColor(clRed);
    QCOMPARE(g.buttons[0]->color(), clLime);
    QCOMPARE(pixelUnder(g.parent, g.buttons[0]), QColor(0, 255, 0));
    QCOMPARE(pixelUnder(g.parent, g.buttons[1]), QColor(255, 0, 0));
    QCOMPARE(pixelUnder(g.parent, g.buttons[2]), page);
    // A system colour gives the page's colour back.
    g.buttons[0]->setColor(clBtnFace);
    QCOMPARE(pixelUnder(g.parent, g.buttons[0]), page);
}

QTEST_MAIN(TestRadioButton)
#include "test_radiobutton.moc"
