#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tentor;
using namespace tentor::test;

namespace {

QAccessibleInterface* iface(QObject* object) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(object);
    if (!i)
        qFatal("no accessible interface");
    return i;
}

QString description(QObject* object) {
    return iface(object)->text(QAccessible::Description);
}

void toggleTab(Harness& h, int i) {
    iface(h.form.Vragen->tabButton(h.slot(i)))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
}

void enterMode(Harness& h, quint8 mode) {
    if (mode == mdBrowse)
        h.form.DoorkijkenClick();
    if (mode == mdQuiz || mode == mdReview)
        h.form.OverhorenClick();
    if (mode == mdReview)
        h.form.ButtonKlaarClick(); // nothing answered: every question wrong
}

// What is told on arriving at the fixture's first and second question.
const QString ArrivalAt1 =
    QStringLiteral("Vraag 1. Vraag 1. A: antwoord 1A. B: antwoord 1B. C: antwoord 1C.");
const QString ArrivalAt2 =
    QStringLiteral("Vraag 2. Vraag 2. A: antwoord 2A. B: antwoord 2B. C: antwoord 2C.");

} // namespace

// What a screen reader finds on the main window: tabs, the question naming
// its answers, the time used, and the review told in words.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void tabsArePageTabsNamedByQuestion();
    void toggleActionShowsThePage_data();
    void toggleActionShowsThePage();
    void questionLabelsItsAnswers();
    void reviewInWords();
    void verdictIsToldAndFocusGoesToVolgende();
    void gaugeTellsTheMinutesLeft();
    void arrivalIsTold_data();
    void arrivalIsTold();
    void reviewStepsAreTold();
    void reviewTellsTheExplanation();
    void tabGoesFromTheTabIntoItsPage();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void announcerTellsWhatTheFocusCannot_data();
    void announcerTellsWhatTheFocusCannot();
    void onlyTheLastAnnouncementIsCarried_data();
    void onlyTheLastAnnouncementIsCarried();
};

void TestAccessibility::tabsArePageTabsNamedByQuestion() {
    Harness h(questions(3));
    h.form.DoorkijkenClick();
    for (int i = 1; i <= 3; ++i) {
        QAbstractButton* tab = h.form.Vragen->tabButton(h.slot(i));
        QCOMPARE(tab->text(), QString::number(i));
        QAccessibleInterface* t = iface(tab);
        QCOMPARE(t->role(), QAccessible::PageTab);
        QCOMPARE(t->text(QAccessible::Name), QStringLiteral("Vraag %1").arg(i));
        QCOMPARE(t->state().checked, i == 1);
        QCOMPARE(t->parent()->role(), QAccessible::PageTabList);
    }
}

void TestAccessibility::toggleActionShowsThePage_data() {
    QTest::addColumn<quint8>("mode");
    QTest::addColumn<QString>("checks"); // of question 3 once shown (key B)
    QTest::newRow("browse checks the key") << quint8(mdBrowse) << "01000";
    QTest::newRow("quiz leaves it open") << quint8(mdQuiz) << "00000";
    QTest::newRow("review checks the key") << quint8(mdReview) << "01000";
}

// Done through the tab's action, as an assistive technology does it: the
// page shows and is laid out as after a click.
void TestAccessibility::toggleActionShowsThePage() {
    QFETCH(quint8, mode);
    QFETCH(QString, checks);
    Harness h({{2, 'A'}, {2, 'A'}, {4, 'B'}});
    enterMode(h, mode);
    QCOMPARE(h.form.ActiveQuestion(), 1);
    toggleTab(h, 3);
    QCOMPARE(h.form.ActiveQuestion(), 3);
    QVERIFY(h.slot(3)->isVisible());
    for (int j = 1; j <= 5; ++j)
        QCOMPARE(h.button(3, j)->isVisible(), j <= 4);
    QCOMPARE(h.checks(3), checks);
    QVERIFY(iface(h.form.Vragen->tabButton(h.slot(3)))->state().checked);
    QVERIFY(!iface(h.form.Vragen->tabButton(h.slot(1)))->state().checked);
}

void TestAccessibility::questionLabelsItsAnswers() {
    Harness h;
    h.open("Welke kleur\r\nheeft de lucht?\r\nA. blauw\r\nB. groen\r\n*A\r\n");
    h.form.DoorkijkenClick();
    QAccessibleInterface* group = iface(h.slot(1)->AnswerBox);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Welke kleur\nheeft de lucht?"));
    QAccessibleInterface* question = iface(h.slot(1)->QuestionLabel);
    bool labelled = false;
    for (const auto& [other, relation] : group->relations(QAccessible::Label))
        labelled =
            labelled || (other->object() == question->object() && relation == QAccessible::Label);
    QVERIFY(labelled);
    QCOMPARE(iface(h.button(1, 2))->text(QAccessible::Name), QStringLiteral("Antwoord B: groen"));
}

// Key B everywhere; 1 answered wrong (A), 2 right, 3 left open.
void TestAccessibility::reviewInWords() {
    Harness h(questions(3, {3, 'B'}));
    h.form.OverhorenClick();
    h.answer(1, 1);
    h.answer(2, 2);
    h.form.ButtonKlaarClick();
    QCOMPARE(h.form.Mode, quint8(mdReview));
    const auto described = [&](int i) {
        QString s;
        for (int j = 1; j <= 3; ++j)
            s += description(h.button(i, j)) + QLatin1Char('/');
        return s;
    };
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(described(1), QStringLiteral("fout, uw antwoord/goed//"));
        QCOMPARE(described(2), QStringLiteral("/goed, uw antwoord//"));
        QCOMPARE(described(3), QStringLiteral("fout/goed/fout/"));
        QCOMPARE(description(h.slot(1)->QuestionLabel), QString());
        QCOMPARE(description(h.slot(3)->QuestionLabel), QStringLiteral("niet beantwoord"));
        QCOMPARE(description(h.slot(3)->AnswerBox), QStringLiteral("niet beantwoord"));
        h.pickTab(3); // shown in review: the words stay
    }
    // A later quiz hears none of it.
    h.form.ButtonKlaarClick();
    h.form.OverhorenClick();
    h.pickTab(3);
    QCOMPARE(described(3), QStringLiteral("///"));
    QCOMPARE(description(h.slot(3)->QuestionLabel), QString());
}

void TestAccessibility::verdictIsToldAndFocusGoesToVolgende() {
    Harness h(questions(3));
    QApplication::setActiveWindow(&h.form);
    QVERIFY(QTest::qWaitForWindowActive(&h.form));
    h.form.OverhorenClick();
    h.answer(1, 1);
    h.form.ButtonKlaar->setFocus();
    QTest::keyClick(h.form.ButtonKlaar, Qt::Key_Space);
    QCOMPARE(h.form.Mode, quint8(mdReview));
    QCOMPARE(h.form.Memo1->toPlainText(), QStringLiteral("Geslaagd met 2 fouten"));
    QCOMPARE(iface(h.form.Memo1)->text(QAccessible::Name),
             QStringLiteral("Uitslag: Geslaagd met 2 fouten"));
    QTRY_COMPARE(QApplication::focusWidget(), h.form.ButtonVolgende);
    QCOMPARE(iface(h.form.ButtonVolgende)->text(QAccessible::Name), QStringLiteral("Volgende"));
    // The verdict, then the review of the first wrong question (2, left open).
    QVERIFY(description(h.form.ButtonVolgende)
                .startsWith(QStringLiteral("Geslaagd met 2 fouten. Vraag 2.")));
}

void TestAccessibility::gaugeTellsTheMinutesLeft() {
    Harness h(questions(2));
    h.form.OverhorenClick();
    QAccessibleInterface* gauge = iface(h.form.Tijdbalk);
    QCOMPARE(gauge->role(), QAccessible::ProgressBar);
    QCOMPARE(gauge->text(QAccessible::Name), QStringLiteral("Resterende tijd"));
    QAccessibleValueInterface* value = gauge->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->maximumValue().toInt(), 30);
    QCOMPARE(value->currentValue().toInt(), 30);
    QCOMPARE(description(h.form.Tijdbalk), QStringLiteral("nog 30 minuten"));
    h.tick(1);
    QCOMPARE(value->currentValue().toInt(), 29);
    QCOMPARE(gauge->text(QAccessible::Value), QStringLiteral("29"));
    QCOMPARE(description(h.form.Tijdbalk), QStringLiteral("nog 29 minuten"));
    h.tick(18 * 60 - 1);
    QCOMPARE(value->currentValue().toInt(), 12);
    QCOMPARE(description(h.form.Tijdbalk), QStringLiteral("nog 12 minuten"));
    // Ctrl+T tells it at any moment of the quiz.
    QTest::keyClick(&h.form, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(h.form.LastAnnouncement, QStringLiteral("nog 12 minuten"));
}

void TestAccessibility::arrivalIsTold_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    QTest::newRow("the start of a quiz") << "quiz" << ArrivalAt1;
    QTest::newRow("the start of browsing") << "browse" << ArrivalAt1;
    QTest::newRow("a tab in a quiz") << "quiz tab 2" << ArrivalAt2;
    QTest::newRow("Ctrl+Tab in a quiz") << "quiz ctrl+tab" << ArrivalAt2;
    QTest::newRow("> while browsing") << "browse >" << ArrivalAt2;
}

// On arrival, without an answer chosen, the question is told once through
// the focused command or the shown tab.
void TestAccessibility::arrivalIsTold() {
    QFETCH(QString, how);
    QFETCH(QString, told);
    Harness h(questions(3));
    QApplication::setActiveWindow(&h.form);
    if (how.startsWith(QLatin1String("quiz")))
        h.form.OverhorenClick();
    else
        h.form.DoorkijkenClick();
    if (how.endsWith(QLatin1String("tab 2")))
        h.pickTab(2);
    else if (how.endsWith(QLatin1String("ctrl+tab")))
        QTest::keyClick(h.form.Vragen, Qt::Key_Tab, Qt::ControlModifier);
    else if (how.endsWith(QLatin1String(">")))
        h.form.VolgendeButton->click();
    QCOMPARE(h.form.LastAnnouncement, told);
    QCOMPARE(h.form.ActiveQuestion(),
             how.endsWith(QLatin1String("quiz")) || how.endsWith(QLatin1String("browse")) ? 1 : 2);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->accessibleDescription(), told);
    // A resize lays the page out again but tells nothing anew.
    h.form.LastAnnouncement.clear();
    h.form.resize(h.form.width() + 10, h.form.height());
    QCOMPARE(h.form.LastAnnouncement, QString());
    // Ctrl+L repeats it.
    QTest::keyClick(&h.form, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(h.form.LastAnnouncement, told);
}

// Key B everywhere; 1 answered wrong (A), 2 right, 3 left open: the verdict
// comes with question 1, "Volgende" and "<" tell the next wrong one.
void TestAccessibility::reviewStepsAreTold() {
    Harness h(questions(3, {3, 'B'}));
    QApplication::setActiveWindow(&h.form);
    h.form.OverhorenClick();
    h.answer(1, 1);
    h.answer(2, 2);
    h.form.ButtonKlaarClick();
    const QString q1 = QStringLiteral(
        "Vraag 1. Vraag 1. uw antwoord: A, antwoord 1A. goed antwoord: B, antwoord 1B.");
    const QString q3 =
        QStringLiteral("Vraag 3. Vraag 3. niet beantwoord. goed antwoord: B, antwoord 3B.");
    QCOMPARE(h.form.LastAnnouncement, QStringLiteral("Geslaagd met 2 fouten. ") + q1);
    h.form.ButtonVolgende->click();
    QCOMPARE(h.form.LastAnnouncement, q3);
    QCOMPARE(description(h.form.ButtonVolgende), q3);
    h.form.VorigButton->setFocus();
    h.form.VorigButton->click();
    QCOMPARE(h.form.LastAnnouncement, q1);
    QCOMPARE(description(h.form.VorigButton), q1);
    h.pickTab(2);
    QCOMPARE(h.form.LastAnnouncement,
             QStringLiteral("Vraag 2. Vraag 2. uw antwoord: B, antwoord 2B. goed antwoord: B, "
                            "antwoord 2B."));
}

// Tab from the shown question's tab reaches that question's answers, and on
// from them never another question's tab.
void TestAccessibility::tabGoesFromTheTabIntoItsPage() {
    Harness h(questions(40));
    QApplication::setActiveWindow(&h.form);
    h.form.OverhorenClick();
    h.pickTab(9);
    QAbstractButton* tab = h.form.Vragen->tabButton(h.slot(9));
    tab->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(h.slot(9)->isAncestorOf(QApplication::focusWidget()));
    for (int step = 0; step < 60; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int i = 1; i <= 40; ++i)
            QVERIFY2(
                i == 9 || QApplication::focusWidget() != h.form.Vragen->tabButton(h.slot(i)),
                qPrintable(
                    QStringLiteral("Tab %1 reached the tab of question %2").arg(step + 2).arg(i)));
    }
}

// The explanation a key line carries ("*B Kanaal 16 is ...") is told with the
// review of its question, after the right answer; a question without one
// tells none.
void TestAccessibility::reviewTellsTheExplanation() {
    Harness h;
    h.open("Welk kanaal?\r\nA. Kanaal 13\r\nB. Kanaal 16\r\n*B Kanaal 16 is het noodkanaal\r\n"
           "Tweede vraag\r\nA. ja\r\nB. nee\r\n*A\r\n");
    QApplication::setActiveWindow(&h.form);
    h.form.OverhorenClick();
    h.form.ButtonKlaarClick();
    QCOMPARE(h.form.LastAnnouncement,
             QStringLiteral("Geslaagd met 2 fouten. Vraag 1. Welk kanaal? niet beantwoord. goed "
                            "antwoord: B, Kanaal 16. Toelichting: Kanaal 16 is het noodkanaal."));
    h.form.ButtonVolgende->click();
    QCOMPARE(h.form.LastAnnouncement,
             QStringLiteral("Vraag 2. Tweede vraag. niet beantwoord. goed antwoord: A, ja."));
}

void TestAccessibility::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// As Space does: "Overhoren" on the tool bar starts the quiz, an answer is
// chosen, "Klaar" grades.
void TestAccessibility::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Harness h(questions(2));
    QApplication::setActiveWindow(&h.form);
    const auto press = [&](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    press(h.form.SpeedButton5);
    QCOMPARE(h.form.Mode, quint8(mdQuiz));
    press(h.button(1, 2));
    QCOMPARE(h.checks(1), QStringLiteral("01000"));
    press(h.form.ButtonKlaar);
    QCOMPARE(h.form.Mode, quint8(mdReview));
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

void TestAccessibility::announcerTellsWhatTheFocusCannot_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("byAnnouncer");
    const QString review2 =
        QStringLiteral("Vraag 2. Vraag 2. niet beantwoord. goed antwoord: A, antwoord 2A.");
    const QString review3 =
        QStringLiteral("Vraag 3. Vraag 3. niet beantwoord. goed antwoord: A, antwoord 3A.");
    QTest::newRow("Ctrl+T on the shown tab") << "ctrl+t"
                                             << "nog 30 minuten" << true;
    QTest::newRow("Ctrl+L on the shown tab, twice") << "ctrl+l" << ArrivalAt1 << true;
    QTest::newRow("Return on the focused Volgende in review") << "review return" << review3 << true;
    QTest::newRow("Ctrl+L on Volgende in review, twice") << "review ctrl+l" << review2 << true;
    // The focus moves and is heard with the text: the announcer keeps still.
    QTest::newRow("Ctrl+Tab to the next tab") << "ctrl+tab" << ArrivalAt2 << false;
    QTest::newRow("a click on the next tab") << "click tab" << ArrivalAt2 << false;
    QTest::newRow("Klaar: the verdict on Volgende")
        << "klaar" << QStringLiteral("Geslaagd met 3 fouten. Vraag 1.") << false;
    QTest::newRow("the time runs out on an answer: the verdict on Volgende")
        << "time out" << QStringLiteral("Geslaagd met 3 fouten. Vraag 1.") << false;
}

// Where the focus stays put, a screen reader that says nothing of a changed
// description hears the text from a notification inside a status bar,
// shown anew each time, also for the same text again; where the focus moves
// the notification keeps still, so nothing is heard twice. Neither takes room
// or the focus.
void TestAccessibility::announcerTellsWhatTheFocusCannot() {
    QFETCH(QString, how);
    QFETCH(QString, told);
    QFETCH(bool, byAnnouncer);
    Harness h(questions(3, {3, 'A'}));
    QApplication::setActiveWindow(&h.form);
    QVERIFY(QTest::qWaitForWindowActive(&h.form));
    QWidget* announcer = h.form.Announcer;
    QVERIFY(announcer);
    QAccessibleInterface* note = iface(announcer);
    QCOMPARE(note->role(), QAccessible::Notification);
    QVERIFY(note->parent());
    QCOMPARE(note->parent()->role(), QAccessible::StatusBar);
    h.form.OverhorenClick();
    if (how.startsWith(QLatin1String("review"))) {
        h.form.ButtonKlaarClick();
        h.form.ButtonVolgende->click(); // to question 2
    } else if (how == QLatin1String("time out")) {
        h.button(1, 2)->setFocus(); // the student is choosing an answer
    }
    // The student's key comes once the event loop has run.
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    ShowCounter counter(announcer);
    if (how.endsWith(QLatin1String("ctrl+t")))
        QTest::keyClick(&h.form, Qt::Key_T, Qt::ControlModifier);
    else if (how.endsWith(QLatin1String("ctrl+l"))) {
        QTest::keyClick(&h.form, Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(&h.form, Qt::Key_L, Qt::ControlModifier);
    } else if (how.endsWith(QLatin1String("return")))
        QTest::keyClick(focus, Qt::Key_Return);
    else if (how == QLatin1String("ctrl+tab"))
        QTest::keyClick(h.form.Vragen, Qt::Key_Tab, Qt::ControlModifier);
    else if (how == QLatin1String("click tab"))
        QTest::mouseClick(h.form.Vragen->tabButton(h.slot(2)), Qt::LeftButton);
    else if (how == QLatin1String("time out"))
        h.tick(h.form.QuizLength);
    else
        h.form.ButtonKlaarClick();
    QVERIFY(h.form.LastAnnouncement.startsWith(told));
    if (byAnnouncer) {
        if (how.endsWith(QLatin1String("return")))
            QCOMPARE(h.form.ActiveQuestion(), 3);
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(note->text(QAccessible::Name), told);
        QCOMPARE(counter.shown, how.endsWith(QLatin1String("ctrl+l")) ? 2 : 1);
        QVERIFY(!note->state().invisible);
    } else {
        QVERIFY(QApplication::focusWidget() != focus);
        QCOMPARE(counter.shown, 0);
    }
    QVERIFY(announcer->geometry().isEmpty());
    QVERIFY(announcer->parentWidget()->geometry().isEmpty());
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
}

void TestAccessibility::onlyTheLastAnnouncementIsCarried_data() {
    QTest::addColumn<QString>("steps");
    QTest::newRow("a later quiz after tabs picked in review")
        << "review ctrl+tab ctrl+tab klaar quiz";
    QTest::newRow("review: Volgende after a tab picked") << "review ctrl+tab volgende";
    QTest::newRow("review: a tab picked after Volgende") << "review volgende ctrl+tab";
}

// A shown tab or command that once carried an announcement as its
// description does not keep it: a screen reader that comes to it later
// (Shift+Tab, a walk over the tab list) would hear another question than the
// one shown, or in the next quiz the right answers of the last review. Only
// the last announcement is carried (the answers' own words aside).
void TestAccessibility::onlyTheLastAnnouncementIsCarried() {
    QFETCH(QString, steps);
    Harness h(questions(3));
    QApplication::setActiveWindow(&h.form);
    QVERIFY(QTest::qWaitForWindowActive(&h.form));
    for (const QString& step : steps.split(u' ')) {
        if (step == QLatin1String("review")) {
            h.form.OverhorenClick();
            h.form.ButtonKlaarClick(); // nothing answered: every question wrong
        } else if (step == QLatin1String("quiz")) {
            h.form.OverhorenClick();
        } else if (step == QLatin1String("browse")) {
            h.form.DoorkijkenClick();
        } else if (step == QLatin1String("klaar")) {
            h.form.ButtonKlaarClick();
        } else if (step == QLatin1String("volgende")) {
            h.form.ButtonVolgende->setFocus();
            QTest::keyClick(h.form.ButtonVolgende, Qt::Key_Return);
        } else if (step == QLatin1String("ctrl+tab")) {
            QTest::keyClick(h.form.Vragen, Qt::Key_Tab, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
    }
    QVERIFY(!h.form.LastAnnouncement.isEmpty());
    for (QAbstractButton* button : h.form.findChildren<QAbstractButton*>()) {
        const QString said = button->accessibleDescription();
        if (said.isEmpty() || !button->isVisible() || qobject_cast<TRadioButton*>(button))
            continue;
        QVERIFY2(h.form.LastAnnouncement.endsWith(said),
                 qPrintable(button->text() + QStringLiteral(": ") + said));
    }
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
