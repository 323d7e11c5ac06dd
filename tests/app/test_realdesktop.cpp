// One flow of the main window on the real Qt desktop, offscreen, with its
// nested event loops: the congratulation box waits in a loop of its own while
// the student opens the guide and then quits the program.
#include "app/book.h"
#include "app/tentorform.h"
#include "guide/tentorhelp1.h"
#include "platform/desktop.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace tentor;

namespace {

// Runs the steps one after another from the event loop, each as soon as its
// condition holds; a step that waits too long is recorded and the rest skipped.
class Script : public QObject {
public:
    struct Step {
        const char* name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit Script(QList<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    QStringList done;
    QString stuck;

private:
    void poll() {
        if (next_ >= steps_.size() || !stuck.isEmpty())
            return;
        const Step& step = steps_[next_];
        if (!step.ready()) {
            if (++waited_ > 500) { // 5 s
                stuck = QString::fromLatin1(step.name);
                timer_.stop();
                for (QWidget* w : QApplication::topLevelWidgets())
                    w->close();
            }
            return;
        }
        waited_ = 0;
        ++next_;
        done.append(QString::fromLatin1(step.name));
        // From the event loop, not from this timer's slot: Qt does not fire a
        // timer again while its slot runs, and an act may run a loop of its own.
        QTimer::singleShot(0, this, step.act);
    }

    QList<Step> steps_;
    qsizetype next_ = 0;
    int waited_ = 0;
    QTimer timer_;
};

QMessageBox* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class TestRealDesktop : public QObject {
    Q_OBJECT
private slots:
    void congratulationThenGuideThenQuit();
};

void TestRealDesktop::congratulationThenGuideThenQuit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("examen.tnr"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Welk kanaal?\r\nA. 16\r\nB. 70\r\n*A\r\n");
    }
    // As the program runs it: the window on the stack, the program ending
    // when its last window has closed.
    QtDesktop desktop;
    TTentorForm window(desktop);
    TTentorForm* form = &window;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->loadFile(path);
    QCOMPARE(form->ExamFile, path);

    QString boxText;
    bool guideShownUnderBox = false;
    bool mainWindowUsableUnderBox = false;
    Script script({
        {"start a quiz", [] { return true; }, [&] { form->SpeedButton5->click(); }},
        {"answer right and press Klaar", [&] { return form->Mode == mdQuiz; },
         [&] {
             form->Vragen->Sheets[1]->AnswerButtons[1]->setCheckedState(true);
             // Klaar runs the box's own loop: the steps below run inside it.
             form->ButtonKlaar->click();
         }},
        {"the box waits; open the guide", [] { return shownBox() != nullptr; },
         [&] {
             boxText = shownBox()->text();
             mainWindowUsableUnderBox =
                 form->SpeedButton2->isEnabled() && QApplication::activeModalWidget() == nullptr;
             form->SpeedButton2->click();
         }},
        {"the guide shows; quit from the menu",
         [&] { return form->HelpForm && form->HelpForm->isVisible(); },
         [&] {
             guideShownUnderBox = shownBox() != nullptr;
             form->Afsluiten1->trigger();
         }},
        {"the main window is closed; confirm the box", [&] { return !form->isVisible(); },
         [&] { shownBox()->button(QMessageBox::Ok)->click(); }},
    });

    // The program's own event loop, until its last window has closed; a
    // program that would go on without any window is stopped with 2.
    QTimer::singleShot(20000, qApp, [] { QApplication::exit(2); });
    const int status = QApplication::exec();
    QCOMPARE(script.stuck, QString());
    QCOMPARE(script.done.size(), 5);
    QCOMPARE(status, 0);
    QVERIFY(shownBox() == nullptr);
    QCOMPARE(boxText, QStringLiteral("U heeft het examen foutloos uitgevoerd!"));
    QVERIFY(mainWindowUsableUnderBox);
    QVERIFY(guideShownUnderBox);
    // The program ended once the box was confirmed, not before, and the
    // grading that waited for the box ran to its end.
    QCOMPARE(form->Mode, quint8(mdIdle));
    QVERIFY(form->SpeedButton5->isEnabled());
}

QTEST_MAIN(TestRealDesktop)
#include "test_realdesktop.moc"
