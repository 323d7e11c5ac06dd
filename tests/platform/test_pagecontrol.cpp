#include "platform/pagecontrol.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace tentor;

// A shown page control with n pages captioned "1" to "n", all tabs visible.
struct Book {
    explicit Book(int n, int width = 300, int height = 300) {
        control.setMultiLine(true);
        for (int i = 1; i <= n; ++i) {
            auto* page = new TTabSheet();
            page->setCaption(QString::number(i));
            page->setPageControl(&control);
            pages.append(page);
        }
        control.resize(width, height);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
    }
    // Takes the page number as captioned, from 1, while pages is indexed from 0: tab(3) belongs to
    // pages[2].
    QAbstractButton* tab(int i) const { return control.tabButton(pages.at(i - 1)); }
    TPageControl control;
    QList<TTabSheet*> pages;
};

class TestPageControl : public QObject {
    Q_OBJECT
private slots:
    void tabsWrapOntoRows();
    void hiddenTabsTakeNoRoom();
    void activePageFromCode();
    void userPicksByMouse();
    void userPicksByKeyboard_data();
    void userPicksByKeyboard();
    void keyboardFromInsideAPage();
    void tabsAsAssistiveTechnologySeesThem();
    void userPicksByToggleAction();
    void userPicksBySpaceOnTheTab();
    void tabsInAnotherSequence_data();
    void tabsInAnotherSequence();
};

void TestPageControl::tabsWrapOntoRows() {
    // Forty tabs cannot fit side by side in 200 pixels, so wrapping is forced. How many rows come
    // out depends on font and style, hence the check for more than one instead of a fixed number.
    Book book(40, 200);
    const int tabHeight = book.tab(1)->height();
    const int rows = book.control.tabRowCount();
    QVERIFY2(rows > 1, qPrintable(QString::number(rows)));
    QCOMPARE(book.control.tabStrip()->height(), rows * tabHeight);
    // Every tab lies inside the strip, and the tabs of later rows lie below.
    for (int i = 1; i <= 40; ++i)
        QVERIFY(book.control.tabStrip()->rect().contains(book.tab(i)->geometry()));
    QVERIFY(book.tab(40)->y() > book.tab(1)->y());
    // The page fills what the tabs leave.
    QVERIFY(book.pages[0]->mapTo(&book.control, QPoint(0, 0)).y() >= rows * tabHeight);

    // Widening the control must lay the tabs out again: at 2000 pixels all forty fit on one row
    // and the strip shrinks to one tab's height.
    book.control.resize(2000, 300);
    QCOMPARE(book.control.tabRowCount(), 1);
    QCOMPARE(book.control.tabStrip()->height(), tabHeight);
    QCOMPARE(book.tab(40)->y(), book.tab(1)->y());
}

void TestPageControl::hiddenTabsTakeNoRoom() {
    Book book(40, 200);
    for (int i = 3; i <= 40; ++i)
        book.pages[i - 1]->setTabVisible(false);
    QCOMPARE(book.control.tabRowCount(), 1);
    QVERIFY(book.tab(3)->isHidden());
    // Tab 2 must start exactly where tab 1 ends, without a gap.
    QCOMPARE(book.tab(2)->x(), book.tab(1)->x() + book.tab(1)->width());
    book.pages[0]->setTabVisible(false);
    book.pages[1]->setTabVisible(false);
    // With no tab left there are zero rows, and the strip gives up its whole height.
    QCOMPARE(book.control.tabRowCount(), 0);
    QCOMPARE(book.control.tabStrip()->height(), 0);
}

void TestPageControl::activePageFromCode() {
    Book book(5);
    QSignalSpy changed(&book.control, &TPageControl::changed);
    QCOMPARE(book.control.activePage(), nullptr);
    book.control.setActivePage(book.pages[2]);
    QCOMPARE(book.control.activePage(), book.pages[2]);
    QVERIFY(book.pages[2]->isVisible());
    QVERIFY(!book.pages[0]->isVisible());
    QVERIFY(book.tab(3)->isChecked());
    // Null is a valid argument: it hides the page shown and must uncheck its tab too, so that no
    // tab is left checked.
    book.control.setActivePage(nullptr);
    QCOMPARE(book.control.activePage(), nullptr);
    QVERIFY(!book.pages[2]->isVisible());
    for (int i = 1; i <= 5; ++i)
        QVERIFY(!book.tab(i)->isChecked());
    QCOMPARE(changed.count(), 0);
}

void TestPageControl::userPicksByMouse() {
    Book book(5);
    book.control.setActivePage(book.pages[0]);
    QSignalSpy changed(&book.control, &TPageControl::changed);
    QTest::mouseClick(book.tab(4), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book.control.activePage(), book.pages[3]);
    QVERIFY(book.pages[3]->isVisible());
    // The tab of the page already shown changes nothing.
    QTest::mouseClick(book.tab(4), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    // With no page active, a click picks one.
    book.control.setActivePage(nullptr);
    QTest::mouseClick(book.tab(2), Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(book.control.activePage(), book.pages[1]);
}

void TestPageControl::userPicksByKeyboard_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // Pages 1, 2, 4 and 5 have tabs; page 3 has none.
    QTest::newRow("ctrl+tab to the next tab") << 1 << int(Qt::Key_Tab) << ctrl << 2;
    QTest::newRow("ctrl+tab passes a hidden tab") << 2 << int(Qt::Key_Tab) << ctrl << 4;
    QTest::newRow("ctrl+tab wraps to the first") << 5 << int(Qt::Key_Tab) << ctrl << 1;
    // Qt reports Tab pressed with Shift as Key_Backtab, so the backward rows send that key. From 4
    // the step passes hidden tab 3 and lands on 2.
    QTest::newRow("ctrl+shift+tab back") << 4 << int(Qt::Key_Backtab) << ctrlShift << 2;
    QTest::newRow("ctrl+shift+tab wraps to the last")
        << 1 << int(Qt::Key_Backtab) << ctrlShift << 5;
}

void TestPageControl::userPicksByKeyboard() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    Book book(5);
    book.pages[2]->setTabVisible(false);
    book.control.setActivePage(book.pages[from - 1]);
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // first.
    book.control.activateWindow();
    book.tab(from)->setFocus();
    QSignalSpy changed(&book.control, &TPageControl::changed);
    QTest::keyClick(book.tab(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book.control.activePage(), book.pages[to - 1]);
}

// The keys reach the book from a control on the shown page, as from an answer button.
void TestPageControl::keyboardFromInsideAPage() {
    Book book(3);
    book.control.setActivePage(book.pages[0]);
    // A child added to a page that is already visible stays hidden until show() is called, and a
    // hidden widget cannot take the focus.
    QWidget* child = new QWidget(book.pages[0]);
    child->setFocusPolicy(Qt::StrongFocus);
    child->show();
    child->setFocus();
    QSignalSpy changed(&book.control, &TPageControl::changed);
    // The key goes to the child, a plain QWidget with no use for Ctrl+Tab, so the change from page
    // 1 to 2 must come from the control around it.
    QTest::keyClick(child, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book.control.activePage(), book.pages[1]);
}

void TestPageControl::tabsAsAssistiveTechnologySeesThem() {
    Book book(3);
    book.tab(2)->setAccessibleName(QStringLiteral("Vraag 2"));
    book.control.setActivePage(book.pages[1]);
    QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(book.tab(2));
    QVERIFY(tab);
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Vraag 2"));
    // The tab must report both states: checked, as a button does, and selected, as an item of a
    // tab list does.
    QVERIFY(tab->state().checked);
    QVERIFY(tab->state().selected);
    QCOMPARE(book.tab(2)->text(), QStringLiteral("2")); // the caption stays
    // Without a name of its own a tab is named by its caption.
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(book.tab(3));
    QCOMPARE(other->text(QAccessible::Name), QStringLiteral("3"));
    QVERIFY(!other->state().checked);
    QCOMPARE(tab->parent()->role(), QAccessible::PageTabList);
    QCOMPARE(tab->parent()->object(), book.control.tabStrip());
    QVERIFY(tab->actionInterface());
    QVERIFY(
        tab->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
}

// An assistive technology checks a tab through its action; that emits no
// click, yet the page follows.
void TestPageControl::userPicksByToggleAction() {
    Book book(4);
    book.control.setActivePage(book.pages[0]);
    QSignalSpy changed(&book.control, &TPageControl::changed);
    QSignalSpy clicked(book.tab(3), &QAbstractButton::clicked);
    // Calls the action directly on the interface, with no mouse or key event, so the control has
    // to react to the checked state and not to a click.
    const auto toggle = [&](int i) {
        QAccessible::queryAccessibleInterface(book.tab(i))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle(3);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book.control.activePage(), book.pages[2]);
    QVERIFY(book.pages[2]->isVisible());
    // Toggling the tab of the page shown leaves it shown and changes nothing.
    toggle(3);
    // A toggle on a plain checkable button would uncheck it here; the tab of the active page must
    // stay checked.
    QVERIFY(book.tab(3)->isChecked());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book.control.activePage(), book.pages[2]);
}

void TestPageControl::userPicksBySpaceOnTheTab() {
    Book book(3);
    book.control.setActivePage(book.pages[0]);
    book.control.activateWindow();
    book.tab(2)->setFocus();
    QSignalSpy changed(&book.control, &TPageControl::changed);
    // Space pressed and released clicks a Qt button that has the focus, so this pick starts at the
    // tab itself, unlike Ctrl+Tab.
    QTest::keyClick(book.tab(2), Qt::Key_Space);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book.control.activePage(), book.pages[1]);
}

void TestPageControl::tabsInAnotherSequence_data() {
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("shown"); // the captions from the left, the hidden tab 2 left out
    QTest::newRow("two pages first") << QList<int>{4, 1} << QList<int>{4, 1, 3, 5};
    QTest::newRow("every page, last first") << QList<int>{5, 4, 3, 2, 1} << QList<int>{5, 4, 3, 1};
    QTest::newRow("a page twice counts once") << QList<int>{3, 5, 3} << QList<int>{3, 5, 1, 4};
    QTest::newRow("empty: the order they were added") << QList<int>{} << QList<int>{1, 3, 4, 5};
}

// The tabs can show in another order than the pages were added in: laid out
// in it, stepped through by Ctrl+Tab in it, and listed in it to an assistive
// technology; the pages keep their own order.
void TestPageControl::tabsInAnotherSequence() {
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, shown);
    Book book(5, 2000);
    book.pages[1]->setTabVisible(false);
    // From another order first, so that each row changes the order.
    book.control.setTabSequence({book.pages[1], book.pages[2]});
    QList<TTabSheet*> sequence;
    for (const int i : first)
        sequence.append(book.pages[i - 1]);
    book.control.setTabSequence(sequence);
    const auto captions = [](const QList<QAbstractButton*>& tabs) {
        QList<int> out;
        for (const QAbstractButton* tab : tabs)
            out.append(tab->text().toInt());
        return out;
    };

    QList<QAbstractButton*> laidOut;
    for (int i = 1; i <= 5; ++i)
        if (book.tab(i)->isVisible())
            laidOut.append(book.tab(i));
    std::sort(laidOut.begin(), laidOut.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QCOMPARE(captions(laidOut), shown);
    QCOMPARE(laidOut.first()->x(), 0);
    for (qsizetype n = 1; n < laidOut.size(); ++n) // side by side, no gap where tab 2 was
        QCOMPARE(laidOut.at(n)->x(), laidOut.at(n - 1)->geometry().right() + 1);

    // Ctrl+Tab from the first tab shown passes every other in turn and wraps
    // to the first; Ctrl+Shift+Tab goes back to the last.
    book.control.activateWindow();
    book.control.setActivePage(book.pages[shown.first() - 1]);
    QList<int> visited;
    for (qsizetype n = 0; n < shown.size(); ++n) {
        QTest::keyClick(book.control.activePage(), Qt::Key_Tab, Qt::ControlModifier);
        visited.append(int(book.pages.indexOf(book.control.activePage())) + 1);
    }
    QCOMPARE(visited, shown.mid(1) + shown.first(1));
    QTest::keyClick(book.control.activePage(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(book.control.activePage(), book.pages[shown.last() - 1]);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(book.control.tabStrip());
    QVERIFY(list);
    QList<int> heard;
    for (int c = 0; c < list->childCount(); ++c)
        if (!list->child(c)->state().invisible)
            heard.append(list->child(c)->text(QAccessible::Name).toInt());
    QCOMPARE(heard, shown);

    for (int i = 1; i <= 5; ++i)
        QCOMPARE(book.control.page(i - 1), book.pages[i - 1]);
}

QTEST_MAIN(TestPageControl)
#include "test_pagecontrol.moc"
