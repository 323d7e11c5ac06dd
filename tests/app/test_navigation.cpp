/*
 * Checks how the exam window reacts when a user leafs through questions and picks answers. setUp()
 * first brings a window into a named situation, because what the arrows may reach depends on the
 * mode and on the last grading; arrows() then plays the moves and notes the active question after
 * each. The answer tests pick an answer by mouse, key or code and compare the checked buttons, the
 * colours and, through a ClickCounter, which click handlers ran. Questions and answers count from
 * 1, and the strings of digits list the answers from left to right.
 */
#include "windowfixture.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tentor;
using namespace tentor::test;

namespace {

// Eight questions with the key A, except question 6, whose key is "?".
QList<Question> eight() {
    QList<Question> exam = questions(8);
    // The list counts from 0 and the slots from 1, so index 5 is question 6. The arrows pass over
    // it, from 5 to 7, as it has no key.
    exam[5].key = '?';
    return exam;
}

// Brings the harness into a named situation:
//   browse, quiz: the first run after the exam is read;
//   review37: a graded quiz with wrong answers only at 3 and 7;
//   quiz37, browse37: a later run after that grading;
//   faultlessbrowse, faultlessquiz: a later run after a faultless grading;
//   idle: after a browse run.
void setUp(Harness& h, const QString& situation) {
    // The order matters: everything is first answered right, then 3 and 7 are spoilt. The key is
    // A, so answer 2, the B, is wrong.
    const auto gradeWith37 = [&h] {
        h.form.SpeedButton5->click();
        h.answerAllRight();
        h.answer(3, 2);
        h.answer(7, 0);
        h.form.ButtonKlaar->click();
    };
    // After a faultless quiz Klaar leads straight back to idle, so the next run can start at once;
    // gradeWith37 ends in the review and needs one more Klaar.
    const auto gradeFaultless = [&h] {
        h.form.SpeedButton5->click();
        h.answerAllRight();
        h.form.ButtonKlaar->click();
    };
    if (situation == QLatin1String("browse")) {
        h.form.SpeedButton4->click();
    } else if (situation == QLatin1String("quiz")) {
        h.form.SpeedButton5->click();
    } else if (situation == QLatin1String("review37")) {
        gradeWith37();
    } else if (situation == QLatin1String("quiz37")) {
        gradeWith37();
        h.form.ButtonKlaar->click();
        h.form.SpeedButton5->click();
        // Answers of this quiz do not count before it is graded.
        h.answer(3, 1);
        // A wrong answer at 5 in the running quiz: were it counted at once, the arrows would stop
        // there too.
        h.answer(5, 2);
    } else if (situation == QLatin1String("browse37")) {
        gradeWith37();
        h.form.ButtonKlaar->click();
        h.form.SpeedButton4->click();
    } else if (situation == QLatin1String("faultlessbrowse")) {
        gradeFaultless();
        h.form.SpeedButton4->click();
    } else if (situation == QLatin1String("faultlessquiz")) {
        gradeFaultless();
        h.form.SpeedButton5->click();
        h.answer(2, 3);
    } else if (situation == QLatin1String("idle")) {
        h.form.SpeedButton4->click();
        h.pickTab(4);
        h.form.ButtonKlaar->click();
    } else {
        qFatal("unknown situation %s", qPrintable(situation));
    }
}

// Which of slot i's buttons ran their click handler, counted per button.
class ClickCounter {
public:
    // The connections have no receiver object, so they last as long as the buttons, and the
    // lambdas keep the address of this counter. It must therefore stay alive and in place while
    // the buttons can still be clicked.
    ClickCounter(const Harness& h, int i) {
        for (int j = 1; j <= 5; ++j)
            QObject::connect(h.button(i, j), &TRadioButton::onClick,
                             [this, j] { ++counts_[j - 1]; });
    }
    // One digit per button, so "11000" says that buttons 1 and 2 ran their handler once each and
    // the others not at all.
    QString counts() const {
        QString s;
        for (int c : counts_)
            s += QString::number(c);
        return s;
    }

private:
    int counts_[5] = {};
};

enum Way { ByMouse, OnItsText, ByLetter, ByDigit, FromCode };

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void arrows_data();
    void arrows();
    void resetClearsTheShownQuestion();
    void answerClick_data();
    void answerClick();
    void clickOnTextNeedsPressAndReleaseOverIt();
    void answerKeys_data();
    void answerKeys();
};

void NavigationTest::arrows_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("moves");    // "<", ">", or tabN
    QTest::addColumn<QString>("expected"); // the active question after each move

    // With the key ? at 6 the seven steps forward give 2 3 4 5 7 8 8: question 6 is left out and
    // the last step stays at the end.
    QTest::newRow("browse: > visits every question with a key, < back")
        << "browse"
        << "< > > > > > > > < < < < < < <"
        << "1 2 3 4 5 7 8 8 7 5 4 3 2 1 1";
    QTest::newRow("quiz: the same, and the tab still reaches the key ? question")
        << "quiz"
        << "> > > > > tab6 < tab6 >"
        << "2 3 4 5 7 6 5 6 7";
    // The first > gives 7 and not 3, so the review must have opened at 3 or later. From 5, which
    // was right, the arrows still find 3 on one side and 7 on the other.
    QTest::newRow("review after wrong answers at 3 and 7") << "review37"
                                                           << "> > < < tab5 < tab5 > tab1 >"
                                                           << "7 7 3 3 5 3 5 7 1 3";
    // This run starts at 1, so the first > gives 3. The stops come from the graded quiz; the new
    // answers at 3 and 5 change nothing.
    QTest::newRow("later quiz stops only at 3 and 7") << "quiz37"
                                                      << "> > > < < <"
                                                      << "3 7 7 3 3 3";
    QTest::newRow("later browse stops only at 3 and 7") << "browse37"
                                                        << "> > tab8 < < <"
                                                        << "3 7 8 7 3 3";
    QTest::newRow("browse after a faultless grading: arrows do nothing") << "faultlessbrowse"
                                                                         << "> < tab3 > <"
                                                                         << "1 1 3 3 3";
    QTest::newRow("quiz after a faultless grading: arrows do nothing") << "faultlessquiz"
                                                                       << "> tab8 < >"
                                                                       << "1 8 8 8";
    QTest::newRow("idle: arrows do nothing") << "idle"
                                             << "> > <"
                                             << "4 4 4";
}

void NavigationTest::arrows() {
    QFETCH(QString, situation);
    QFETCH(QString, moves);
    QFETCH(QString, expected);

    Harness h(eight());
    setUp(h, situation);
    const quint8 mode = h.form.Mode;
    QStringList seen;
    for (const QString& move : moves.split(QLatin1Char(' '))) {
        if (move == QLatin1String("<"))
            h.form.VorigButton->click();
        else if (move == QLatin1String(">"))
            h.form.VolgendeButton->click();
        else
            h.pickTab(move.mid(3).toInt());
        seen << QString::number(h.form.ActiveQuestion());
        if (mode != mdIdle)
            QVERIFY(h.form.Vragen->activePage()->isVisible());
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), expected);
    QCOMPARE(h.form.Mode, mode);
    // Only a setup with a faultless grading may have brought up a box, the congratulation; the
    // arrows themselves must stay silent.
    QVERIFY(h.desktop.messages.isEmpty() || situation.startsWith(QLatin1String("faultless")));
}

// "Reset" unchecks the shown question only; the grading then finds it open.
void NavigationTest::resetClearsTheShownQuestion() {
    Harness h(questions(3));
    h.form.SpeedButton5->click();
    h.answer(1, 2);
    h.answer(2, 3);
    // Reset works on the shown question, so 2 has to be picked first; question 1 with its B shows
    // that the others are left alone.
    h.pickTab(2);
    h.form.ButtonReset->click();
    QCOMPARE(h.checks(2), QStringLiteral("00000"));
    QCOMPARE(h.checks(1), QStringLiteral("01000"));
    QCOMPARE(h.slot(2)->GivenLetter, '?');
    h.answer(3, 1);
    h.form.ButtonKlaar->click();
    QCOMPARE(h.slot(1)->GivenLetter, 'B');
    QCOMPARE(h.slot(2)->GivenLetter, '?');
    QCOMPARE(h.slot(3)->GivenLetter, 'A');
    // An open question is marked R at its first three answers, while a question answered wrongly
    // in answerClick_data() has R only at the given one: "R....".
    QCOMPARE(h.colours(2), QStringLiteral("RRR.."));
}

void NavigationTest::answerClick_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("before"); // the answer checked first in a quiz, 0 none
    QTest::addColumn<int>("way");    // how the answer is picked: a Way
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("checks");
    QTest::addColumn<QString>("handlerRuns"); // onClick emissions per button
    QTest::addColumn<QString>("colours");

    // Question 1: key B; question 2: key E beyond its three answers;
    // question 3: key A. The review comes from answering 1 with A and 3 right.
    struct Row {
        const char* name;
        const char* situation;
        int slot, before, clicked;
        const char* checks;
        const char* runs;
        const char* colours;
    };
    // checks is the final state and runs is what happened on the way. In the first row a click on
    // A in browse runs handler 1, then the key B is checked again and runs handler 2: runs
    // "11000", checks "01000". Where the key is E but there are three answers, there is no key
    // button to go back to, so "00100" stays.
    const Row rows[] = {
        {"browse, a wrong answer: the key is checked again", "browse", 1, 0, 1, "01000", "11000",
         "....."},
        {"browse, the key: nothing changes", "browse", 1, 0, 2, "01000", "00000", "....."},
        {"browse, key beyond the answers: the click stands", "browse", 2, 0, 3, "00100", "00100",
         "....."},
        {"quiz, an open question: the choice stands", "quiz", 1, 0, 3, "00100", "00100", "....."},
        {"quiz, another answer: the choice stands", "quiz", 1, 1, 3, "00100", "00100", "....."},
        {"quiz, the checked answer: nothing changes", "quiz", 1, 3, 3, "00100", "00000", "....."},
        {"review, the key of a wrong question: nothing changes", "review", 1, 0, 2, "01000",
         "00000", "R...."},
        {"review, the given red answer: the key is checked again", "review", 1, 0, 1, "01000",
         "11000", "R...."},
        {"review, another answer of a right question", "review", 3, 0, 3, "10000", "10100",
         "G...."},
    };
    const std::pair<Way, const char*> ways[] = {{ByMouse, ", by mouse"},
                                                {OnItsText, ", by a click on its text"},
                                                {ByLetter, ", by its letter"},
                                                {ByDigit, ", by its digit"},
                                                {FromCode, ", from code"}};
    // Nine rows by five ways, less the two key ways for the six rows outside a quiz, make 33 runs.
    // The expected values do not depend on the way: a mouse click, a key and a call from code must
    // end alike.
    for (const Row& r : rows) {
        for (const auto& [way, how] : ways) {
            // The keys answer in a quiz only (tested on their own below).
            if ((way == ByLetter || way == ByDigit) && qstrcmp(r.situation, "quiz") != 0)
                continue;
            QTest::newRow(qPrintable(QString::fromLatin1(r.name) + QLatin1String(how)))
                << QString::fromLatin1(r.situation) << r.slot << r.before << int(way) << r.clicked
                << QString::fromLatin1(r.checks) << QString::fromLatin1(r.runs)
                << QString::fromLatin1(r.colours);
        }
    }
}

void NavigationTest::answerClick() {
    QFETCH(QString, situation);
    QFETCH(int, slot);
    QFETCH(int, before);
    QFETCH(int, way);
    QFETCH(int, clicked);
    QFETCH(QString, checks);
    QFETCH(QString, handlerRuns);
    QFETCH(QString, colours);

    Harness h({{3, 'B'}, {3, 'E'}, {3, 'A'}});
    if (situation == QLatin1String("browse")) {
        h.form.SpeedButton4->click();
    } else if (situation == QLatin1String("quiz")) {
        h.form.SpeedButton5->click();
    } else {
        // Answering A throughout leaves question 1 (key B) and 2 (key E) wrong and 3 right, as the
        // colours in the review rows expect.
        h.form.SpeedButton5->click();
        h.answer(1, 1);
        h.answer(2, 1);
        h.answer(3, 1);
        h.form.ButtonKlaar->click();
        QCOMPARE(h.form.Mode, quint8(mdReview));
    }
    if (h.form.ActiveQuestion() != slot)
        h.pickTab(slot);
    // The earlier answer is given before the counter exists, so its handler run is not counted.
    if (before != 0)
        h.answer(slot, before);
    // Picking an answer may not touch GivenLetter, which belongs to the grading; it is compared
    // again at the end.
    const char givenBefore = h.slot(slot)->GivenLetter;

    ClickCounter counter(h, slot);
    TRadioButton* button = h.button(slot, clicked);
    QVERIFY(button->isVisible());
    TLabel* text = h.slot(slot)->AnswerLabels[clicked];
    switch (Way(way)) {
    case ByMouse:
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        break;
    case OnItsText:
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() / 2, 4));
        break;
    case ByLetter: // from wherever the focus is, say "Klaar"
        // Answer 3 becomes 'a' + 3 - 1 = 'c', and in the same way the digit '3' below.
        QTest::keyClick(h.form.ButtonKlaar, char('a' + clicked - 1));
        break;
    case ByDigit:
        QTest::keyClick(h.form.ButtonKlaar, char('1' + clicked - 1));
        break;
    case FromCode:
        // No input event is sent here, yet the handlers must run just as after a click.
        button->setCheckedState(true);
        break;
    }

    QCOMPARE(h.checks(slot), checks);
    QCOMPARE(counter.counts(), handlerRuns);
    QCOMPARE(h.colours(slot), colours);
    QCOMPARE(h.slot(slot)->GivenLetter, givenBefore);
}

void NavigationTest::clickOnTextNeedsPressAndReleaseOverIt() {
    Harness h({{3, 'B'}});
    h.form.SpeedButton5->click();
    TLabel* text = h.slot(1)->AnswerLabels[3];
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(4, 4));
    // The release lands 30 pixels past the right edge, which must cancel the click begun inside.
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(text->width() + 30, 4));
    QCOMPARE(h.checks(1), QStringLiteral("00000"));
    QTest::mouseClick(text, Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(h.checks(1), QStringLiteral("00000"));
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(h.checks(1), QStringLiteral("00100"));
}

void NavigationTest::answerKeys_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("checks"); // of question 1 (three answers, key B)
    const int none = int(Qt::NoModifier);
    QTest::newRow("quiz, capital C")
        << "quiz" << int(Qt::Key_C) << int(Qt::ShiftModifier) << "00100";
    QTest::newRow("quiz, keypad 2")
        << "quiz" << int(Qt::Key_2) << int(Qt::KeypadModifier) << "01000";
    QTest::newRow("quiz, D beyond the answers") << "quiz" << int(Qt::Key_D) << none << "00000";
    QTest::newRow("quiz, 5 beyond the answers") << "quiz" << int(Qt::Key_5) << none << "00000";
    QTest::newRow("quiz, F is no answer") << "quiz" << int(Qt::Key_F) << none << "00000";
    QTest::newRow("quiz, 0 is no answer") << "quiz" << int(Qt::Key_0) << none << "00000";
    // Ctrl with a letter is not an answer, whereas Shift and the keypad flag above must not get in
    // the way.
    QTest::newRow("quiz, Ctrl+A") << "quiz" << int(Qt::Key_A) << int(Qt::ControlModifier)
                                  << "00000";
    // Expects "01000" because question 1 has its key B checked in browse anyway, not because the
    // key press did it; the same goes for the review below.
    QTest::newRow("browse, A") << "browse" << int(Qt::Key_A) << none << "01000";
    QTest::newRow("review, A") << "review" << int(Qt::Key_A) << none << "01000";
}

// Nothing but a quiz answers by key, and only with an answer of the shown
// question; elsewhere the key changes nothing.
void NavigationTest::answerKeys() {
    QFETCH(QString, situation);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, checks);
    Harness h({{3, 'B'}, {3, 'B'}});
    if (situation == QLatin1String("browse")) {
        h.form.SpeedButton4->click();
    } else {
        h.form.SpeedButton5->click();
        if (situation == QLatin1String("review")) {
            h.form.ButtonKlaar->click();
            QCOMPARE(h.form.Mode, quint8(mdReview));
        }
    }
    QCOMPARE(h.form.ActiveQuestion(), 1);
    ClickCounter other(h, 2);
    const QString otherChecks = h.checks(2);
    // The key goes to a tab button here, where answerClick() used Klaar, so the answer keys must
    // work from more than one place.
    QTest::keyClick(h.form.Vragen->tabButton(h.slot(1)), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QCOMPARE(h.checks(1), checks);
    QCOMPARE(h.checks(2), otherChecks);
    QCOMPARE(other.counts(), QStringLiteral("00000"));
}

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
