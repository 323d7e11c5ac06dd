#include "platform/desktop.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

using namespace tentor;

// The real modal loop: a polling timer plays the user, and the assertions
// come after execModal() has returned.
class TestExecModal : public QObject {
    Q_OBJECT
private slots:
    void closingEndsTheLoop();
    void minimizingDoesNotEndTheLoop();

private:
    // Runs step(tick) every 10 ms while execModal(window) runs; step returns
    // false to stop. Gives up after five seconds by closing the window.
    void run(QWidget& window, const std::function<bool(int)>& step);
};

void TestExecModal::run(QWidget& window, const std::function<bool(int)>& step) {
    QTimer poll;
    int tick = 0;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        if (!step(tick++) || tick > 500) {
            poll.stop();
            window.close();
        }
    });
    poll.start();
    QtDesktop desktop;
    desktop.execModal(window);
    poll.stop();
}

void TestExecModal::closingEndsTheLoop() {
    QWidget window;
    bool wasModal = false;
    bool wasShown = false;
    int ticks = 0;
    run(window, [&](int tick) {
        ticks = tick + 1;
        wasShown = window.isVisible();
        wasModal = QApplication::activeModalWidget() == &window;
        return tick < 3; // the quiz timer and others tick on meanwhile
    });
    QVERIFY(wasShown);
    QVERIFY(wasModal);
    QCOMPARE(ticks, 4);
    QVERIFY(window.isHidden());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestExecModal::minimizingDoesNotEndTheLoop() {
    QWidget window;
    bool tickedAfterMinimize = false;
    run(window, [&](int tick) {
        if (tick == 0) {
            window.showMinimized();
            return true;
        }
        tickedAfterMinimize = true;
        return false;
    });
    QVERIFY2(tickedAfterMinimize, "the loop ended when the window was minimized");
    QVERIFY(window.isHidden());
}

QTEST_MAIN(TestExecModal)
#include "test_execmodal.moc"
