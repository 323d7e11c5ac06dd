#include "windowfixture.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tentor;
using namespace tentor::test;

namespace {

const QString Congratulation = QStringLiteral("U heeft het examen foutloos uitgevoerd!");

// Runs a list of moves, as a user makes them:
// browse/menubrowse ("Doorkijken" button or menu item), quiz/menuquiz
// ("Overhoren"), klaar, right (answer every question right), tN (N ticks),
// time (ticks up to the end of the quiz), tab5 (pick the tab of question 5).
void run(Harness& h, const QString& moves) {
    // Skipping empty parts turns an empty string into no moves at all, which the "exam read" row
    // relies on.
    for (const QString& move : moves.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The order of the tests matters: "time" and "tab5" also start with a t, so they are
        // matched before the plain tick count, where "t7" gives tick(7). A word that fits nowhere
        // aborts the run, so a typing error in a row cannot pass as a move that did nothing.
        if (move == QLatin1String("browse"))
            h.form.SpeedButton4->click();
        else if (move == QLatin1String("menubrowse"))
            h.form.Overhoren1->trigger();
        else if (move == QLatin1String("quiz"))
            h.form.SpeedButton5->click();
        else if (move == QLatin1String("menuquiz"))
            h.form.Overhoren2->trigger();
        else if (move == QLatin1String("klaar"))
            h.form.ButtonKlaar->click();
        else if (move == QLatin1String("right"))
            h.answerAllRight();
        else if (move == QLatin1String("time"))
            h.tick(1800);
        else if (move.startsWith(QLatin1String("tab")))
            h.pickTab(move.mid(3).toInt());
        else if (move.startsWith(QLatin1Char('t')))
            h.tick(move.mid(1).toInt());
        else
            qFatal("unknown move %s", qPrintable(move));
    }
}

} // namespace

class ModeCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void noExamYet();
    void timeRunsOut();
    void timerTicksReachTheHandler();
    void gaugeTellsMinutesLeft();
    void examWithoutQuestions();
    void timeRunsOnUnderModalWindow_data();
    void timeRunsOnUnderModalWindow();
};

// Five base pictures stand for the states, and the rows patch them with replace() or arg() where a
// run leaves other numbers. The columns are fetched by name in moves(), so names and types have to
// agree there.
void ModeCommandsTest::moves_data() {
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");

    // Five questions with the key A; unanswered, a quiz has five errors.
    const QString idle = QStringLiteral(
        "mode=idle panel=1 cmds=11111111 start2=1 always=11111 vragen=0 klaar=0 reset=0 "
        "volgende=0 nav=00 gauge=0 memo=0 timer=0 ticks=0 progress=0 active=-1");
    const QString browse = QStringLiteral(
        "mode=browse panel=0 cmds=00000000 start2=1 always=11111 vragen=1 klaar=1 reset=0 "
        "volgende=0 nav=11 gauge=0 memo=0 timer=0 ticks=0 progress=0 active=1");
    const QString quiz = QStringLiteral(
        "mode=quiz panel=0 cmds=00000000 start2=1 always=11111 vragen=1 klaar=1 reset=1 "
        "volgende=0 nav=11 gauge=1 memo=0 timer=1 ticks=0 progress=0 active=1");
    // Grading sets ticks back to 0 but leaves the gauge's progress where the quiz ended, so %1 is
    // the number of ticks used: 7 after "quiz t7 klaar", 1800 after a time out.
    const QString review = QStringLiteral(
        "mode=review panel=0 cmds=00000000 start2=1 always=11111 vragen=1 klaar=1 reset=0 "
        "volgende=1 nav=11 gauge=0 memo=1 timer=0 ticks=0 progress=%1 active=1");
    // A faultless quiz skips the review and lands in idle, but with panel=0 where the idle picture
    // has panel=1. The first arg() fills %1, the progress, and the second fills %2, the active
    // question.
    const QString faultless = QStringLiteral(
        "mode=idle panel=0 cmds=11111111 start2=1 always=11111 vragen=0 klaar=0 reset=0 "
        "volgende=0 nav=00 gauge=0 memo=0 timer=0 ticks=0 progress=%1 active=%2");
    const QStringList none;
    const QStringList congratulated{Congratulation};

    QTest::newRow("exam read") << "" << idle << none;
    QTest::newRow("1 Doorkijken button") << "browse" << browse << none;
    QTest::newRow("1 Doorkijken menu item") << "menubrowse" << browse << none;
    QTest::newRow("2 Overhoren button") << "quiz" << quiz << none;
    QTest::newRow("2 Overhoren menu item") << "menuquiz" << quiz << none;
    QTest::newRow("2 quiz after some ticks")
        << "quiz t7" << QString(quiz).replace("ticks=0 progress=0", "ticks=7 progress=7") << none;
    // The only "-1" in the idle picture is that of active=-1, so the replacement touches nothing
    // else; the page that was shown stays active after the run.
    QTest::newRow("3 Klaar in browse")
        << "browse klaar" << QString(idle).replace("-1", "1") << none;
    QTest::newRow("4 Klaar in quiz with errors") << "quiz t7 klaar" << review.arg(7) << none;
    QTest::newRow("5 Klaar in quiz without errors")
        << "quiz t7 right klaar" << faultless.arg(7).arg(1) << congratulated;
    QTest::newRow("6 time out with errors") << "quiz time" << review.arg(1800) << none;
    QTest::newRow("7 time out without errors")
        << "quiz right time" << faultless.arg(1800).arg(1) << congratulated;
    // The first Klaar grades the quiz, the second leaves the review. The panel is back, and
    // progress 7 and question 1 remain.
    QTest::newRow("8 Klaar in review")
        << "quiz t7 klaar klaar"
        << QString(idle).replace("progress=0 active=-1", "progress=7 active=1") << none;
    QTest::newRow("Klaar in idle does nothing") << "klaar" << idle << none;
    QTest::newRow("browse after a faultless quiz brings the panel back")
        << "quiz right klaar browse klaar" << QString(idle).replace("-1", "1") << congratulated;
    QTest::newRow("quiz after a review: result and Volgende gone, gauge empty")
        << "quiz t7 klaar klaar quiz" << quiz << none;
    QTest::newRow("browse after a review")
        << "quiz time klaar browse" << QString(browse).replace("progress=0", "progress=1800")
        << none;
    QTest::newRow("entering a mode shows the first question, not the last shown")
        << "browse tab4 klaar menuquiz" << quiz << none;
}

void ModeCommandsTest::moves() {
    QFETCH(QString, moves);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);

    Harness h(questions(5));
    run(h, moves);
    QCOMPARE(picture(h.form), expected);
    QCOMPARE(h.desktop.messageTexts(), messages);
}

void ModeCommandsTest::noExamYet() {
    Harness h;
    QCOMPARE(picture(h.form),
             QStringLiteral("mode=idle panel=1 cmds=10001100 start2=0 always=11111 vragen=0 "
                            "klaar=0 reset=0 volgende=0 nav=00 gauge=0 memo=0 timer=0 ticks=0 "
                            "progress=0 active=-1"));
    QCOMPARE(h.form.Tijdbalk->minValue(), 0);
    QCOMPARE(h.form.Tijdbalk->maxValue(), 1800);
}

// The quiz lasts 1800 ticks of one second: the 1799th leaves it running, the
// 1800th ends it exactly as "Klaar" would.
void ModeCommandsTest::timeRunsOut() {
    Harness h(questions(3));
    run(h, "quiz");
    QCOMPARE(h.form.TijdTimer->interval(), 1000);
    h.answer(2, 1);
    h.tick(1799);
    QCOMPARE(picture(h.form), QStringLiteral("mode=quiz panel=0 cmds=00000000 start2=1 "
                                             "always=11111 vragen=1 klaar=1 reset=1 volgende=0 "
                                             "nav=11 gauge=1 memo=0 timer=1 ticks=1799 "
                                             "progress=1799 active=1"));
    // 1799 of 1800 is 99.94 percent; the gauge must cut this down, as rounding would show 100%
    // with the quiz still running.
    QCOMPARE(h.form.Tijdbalk->percentText(), QStringLiteral("99%"));

    h.form.TijdTimerTimer();
    QCOMPARE(picture(h.form), QStringLiteral("mode=review panel=0 cmds=00000000 start2=1 "
                                             "always=11111 vragen=1 klaar=1 reset=0 volgende=1 "
                                             "nav=11 gauge=0 memo=1 timer=0 ticks=0 "
                                             "progress=1800 active=1"));
    QCOMPARE(h.form.Memo1->toPlainText(), QStringLiteral("Geslaagd met 2 fouten"));
    QCOMPARE(h.slot(2)->GivenLetter, 'A');
    QVERIFY(h.desktop.messages.isEmpty());
}

// The real event loop delivers TijdTimer's ticks to TijdTimerTimer: with the
// interval shortened, a quiz runs out by itself and is graded. One
// millisecond, not 0: at 0 the whole half hour can pass between two looks of
// the wait below, which then finds the ticks counted back to 0 and waits in vain.
void ModeCommandsTest::timerTicksReachTheHandler() {
    Harness h(questions(2));
    run(h, "quiz");
    h.answer(1, 1);
    h.form.TijdTimer->setInterval(1);
    QTRY_VERIFY_WITH_TIMEOUT(h.form.Ticks >= 10, 60000);
    QCOMPARE(h.form.Tijdbalk->progress(), h.form.Ticks);
    // The half hour up to its last few seconds by hand: a loaded machine
    // takes minutes for 1800 real ticks, and the real timer still has to
    // end the quiz.
    h.tick(h.form.QuizLength - h.form.Ticks - 5);
    QVERIFY(h.form.TijdTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(h.form.Mode, quint8(mdReview), 60000);
    QVERIFY(!h.form.TijdTimer->isActive());
    QCOMPARE(h.form.Memo1->toPlainText(), QStringLiteral("Geslaagd met 1 fouten"));
}

void ModeCommandsTest::gaugeTellsMinutesLeft() {
    Harness h(questions(1));
    run(h, "quiz");
    QCOMPARE(h.form.Tijdbalk->accessibleDescription(), QStringLiteral("nog 30 minuten"));
    h.tick(179);
    QCOMPARE(h.form.Tijdbalk->accessibleDescription(), QStringLiteral("nog 27 minuten"));
    h.tick(1);
    QCOMPARE(h.form.Tijdbalk->accessibleDescription(), QStringLiteral("nog 27 minuten"));
    QCOMPARE(h.form.Tijdbalk->progress(), 180);
}

// A file without any question still counts as an exam: the book shows
// without a page, the arrows do nothing and a quiz is faultless.
void ModeCommandsTest::examWithoutQuestions() {
    Harness h(questions(0));
    run(h, "browse");
    QVERIFY(h.form.Vragen->isVisible());
    QCOMPARE(h.form.Vragen->activePage(), nullptr);
    h.form.VolgendeButton->click();
    h.form.VorigButton->click();
    QCOMPARE(h.form.Vragen->activePage(), nullptr);

    // The first Klaar ends the browse run. Then two quizzes follow, one ended by Klaar and one by
    // the clock; with nothing to answer wrongly each brings its own congratulation.
    run(h, "klaar quiz klaar quiz time");
    QCOMPARE(h.desktop.messageTexts(), QStringList({Congratulation, Congratulation}));
    QCOMPARE(picture(h.form), QStringLiteral("mode=idle panel=0 cmds=11111111 start2=1 "
                                             "always=11111 vragen=0 klaar=0 reset=0 volgende=0 "
                                             "nav=00 gauge=0 memo=0 timer=0 ticks=0 "
                                             "progress=1800 active=-1"));
}

void ModeCommandsTest::timeRunsOnUnderModalWindow_data() {
    QTest::addColumn<bool>("faultless");
    QTest::newRow("with errors") << false;
    QTest::newRow("without errors") << true;
}

// The quiz time runs on while a modal window of the program is open, and the
// quiz may end then. Every tick that the running timer would deliver is
// delivered, also while the congratulation box is open; none may reach the
// grading or the box.
void ModeCommandsTest::timeRunsOnUnderModalWindow() {
    QFETCH(bool, faultless);
    Harness h(questions(4));
    run(h, "quiz t100");
    if (faultless)
        h.answerAllRight();

    QStringList seenAtBox;
    // One picture is taken as the box opens and one after up to five more ticks. With the timer
    // stopped by then the loop does nothing and both are equal; a timer still running would show
    // as timer=1.
    h.desktop.onMessage = [&](const RecordingDesktop::Message&) {
        seenAtBox << picture(h.form);
        for (int n = 0; n < 5 && h.form.TijdTimer->isActive(); ++n)
            h.form.TijdTimerTimer();
        seenAtBox << picture(h.form);
    };
    int ticksUnderModal = 0;
    h.desktop.onModal = [&](QWidget&) {
        // The limit of 5000 ends the loop should the timer never stop, so such a run fails the
        // count below instead of hanging the test.
        while (h.form.TijdTimer->isActive() && ticksUnderModal < 5000) {
            h.form.TijdTimerTimer();
            ++ticksUnderModal;
        }
    };
    // The dialog is declared after the harness and so destroyed before it, which matters because
    // the form is its parent and would otherwise delete an object on the stack.
    QDialog advertisement(&h.form);
    h.form.desktop().execModal(advertisement);

    // 100 of the 1800 ticks were spent before the dialog opened, so 1700 are left to run out under
    // it.
    QCOMPARE(ticksUnderModal, 1700);
    QCOMPARE(h.form.Ticks, 0);
    QVERIFY(!h.form.TijdTimer->isActive());
    if (faultless) {
        // While the box is open the mode is idle already, but cmds is still all zeros: the
        // commands come back only after it closes, as the check of SpeedButton5 below shows.
        const QString atBox = QStringLiteral(
            "mode=idle panel=0 cmds=00000000 start2=1 always=11111 vragen=0 klaar=0 reset=0 "
            "volgende=0 nav=00 gauge=0 memo=0 timer=0 ticks=0 progress=1800 active=1");
        QCOMPARE(seenAtBox, QStringList({atBox, atBox}));
        QCOMPARE(h.desktop.messageTexts(), QStringList({Congratulation}));
        QCOMPARE(h.desktop.messages.first().owner, nullptr);
        QVERIFY(h.desktop.messages.first().ownerless);
        QCOMPARE(h.desktop.messages.first().caption, QStringLiteral("Gefeliciteerd!"));
        QCOMPARE(h.desktop.messages.first().icon, MessageIcon::None);
        QCOMPARE(h.form.Mode, quint8(mdIdle));
        QVERIFY(h.form.SpeedButton5->isEnabled());
    } else {
        QVERIFY(seenAtBox.isEmpty());
        QCOMPARE(h.form.Mode, quint8(mdReview));
        QCOMPARE(h.form.Memo1->toPlainText(), QStringLiteral("Geslaagd met 4 fouten"));
    }
    // Nothing ends the quiz a second time.
    run(h, "t5");
    // The five late ticks find no quiz, so the message count must not grow.
    QCOMPARE(h.desktop.messages.size(), faultless ? 1 : 0);
}

QTEST_MAIN(ModeCommandsTest)
#include "test_modecommands.moc"
