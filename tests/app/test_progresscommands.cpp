// "Voortgang..." and "Oefenen wat nog niet zit" on the main window: the
// progress of each question from the results log the quizzes write, and the
// practice quiz over what is not known yet, end to end.
#include "loggedharness.h"
#include "windowfixture.h"

#include "exam/progress.h"
#include "exam/resultslog.h"
#include "results/progresswindow.h"
#include "results/resultswindow.h"

#include <QAccessible>
#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace tentor;
using namespace tentor::test;

namespace {

struct Progress : LoggedHarness {
    using LoggedHarness::LoggedHarness;
    void practise() { form.OefenenNietZit1->trigger(); }
    ProgressWindow* window() {
        form.Voortgang1->trigger();
        return form.ProgressForm;
    }
    // The letters of the cells, e.g. "ZEFZZ".
    QString letters() {
        QString text;
        QTableWidget* t = window()->cells;
        for (int c = 0; c < t->columnCount(); ++c)
            text += t->item(0, c)->text();
        return text;
    }
};

} // namespace

class ProgressCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandsFollowTheModes();
    void cellsNamesAndCounts();
    void windowFollowsEachGrading();
    void windowFollowsEachLoad();
    void practiceQuizEndToEnd();
    void oldLogWithoutQuestionHashes();
    void drawnExamByItsProfile();

private:
    QTemporaryDir settingsDir_;
};

void ProgressCommandsTest::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

// Both need an exam and idle; nothing that starts a quiz runs beside one.
void ProgressCommandsTest::commandsFollowTheModes() {
    Progress p;
    const auto state = [&] {
        return QString::number(p.form.Voortgang1->isEnabled()) +
               QString::number(p.form.OefenenNietZit1->isEnabled());
    };
    QCOMPARE(state(), QStringLiteral("00"));
    p.load(questions(3));
    QCOMPARE(state(), QStringLiteral("11"));
    p.form.SpeedButton5->click();
    QCOMPARE(state(), QStringLiteral("00"));
    p.klaar();
    QCOMPARE(p.form.Mode, mdReview);
    QCOMPARE(state(), QStringLiteral("00"));
    p.klaar();
    QCOMPARE(state(), QStringLiteral("11"));
    p.form.loadFile(p.dir.filePath(QStringLiteral("bestaat-niet.tnr")));
    QCOMPARE(state(), QStringLiteral("00"));
    const QList<QAction*> extra = p.form.Extra1->actions();
    QVERIFY(extra.indexOf(p.form.Voortgang1) > extra.indexOf(p.form.Husselen1));
    QCOMPARE(extra.indexOf(p.form.OefenenNietZit1), extra.indexOf(p.form.Voortgang1) + 1);
}

// Two whole quizzes: 1, 4, 5 right twice (groen), 2 wrong then right
// (geel), 3 wrong twice (rood). One cell a question in file order, its letter
// and colour, its tool tip and accessible name; the counts as a table; the
// readiness in one sentence.
void ProgressCommandsTest::cellsNamesAndCounts() {
    Progress p;
    p.load(questions(5));
    p.quizWithWrong({2, 3});
    p.quizWithWrong({3});
    ProgressWindow* w = p.window();
    QVERIFY(w && w->isVisible());
    QCOMPARE(p.letters(), QStringLiteral("ZEFZZ"));
    QTableWidget* cells = w->cells;
    QCOMPARE(cells->rowCount(), 1);
    QCOMPARE(cells->horizontalHeaderItem(2)->text(), QStringLiteral("3"));
    QCOMPARE(cells->item(0, 2)->background().color(), stateColor(QuestionState::Red));
    QCOMPARE(cells->item(0, 1)->background().color(), stateColor(QuestionState::Yellow));
    QCOMPARE(cells->item(0, 2)->toolTip(), QStringLiteral("Vraag 3: rood. Vraag 3"));

    // What a screen reader is given: the table, its cells by their names.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(cells);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Vragen"));
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Vraag 2: geel. Vraag 2"));

    QTableWidget* counts = w->counts;
    QCOMPARE(counts->rowCount(), 4);
    QStringList rows;
    for (int r = 0; r < counts->rowCount(); ++r)
        rows << counts->item(r, 0)->text() + ' ' + counts->item(r, 1)->text() + ' ' +
                    counts->item(r, 2)->text();
    QCOMPARE(rows, (QStringList{"N nieuw 0", "F rood 1", "E geel 1", "Z groen 3"}));
    QCOMPARE(w->readiness->text(),
             QStringLiteral("Nog 2 van de 5 vragen zitten er niet in; de laatste 2 keer het hele "
                            "examen: steeds geslaagd (1 en 2 fouten, nieuwste eerst; geslaagd met "
                            "ten hoogste 6 fouten)."));
    QCOMPARE(w->readiness->textFormat(), Qt::PlainText);
    // A screen reader hears the sentence itself as the label's name.
    QCOMPARE(QAccessible::queryAccessibleInterface(w->readiness)->text(QAccessible::Name),
             w->readiness->text());
    QCOMPARE(w->heading->text(), QStringLiteral("Voortgang: examen.tnr"));
    QVERIFY(!w->topics->isVisible()); // a plain exam names no topics

    // Questions that name their topics (as an exam drawn from a bank does)
    // are counted per topic too.
    for (ExamQuestion& q : p.form.LoadedExam.questions)
        q.topic = q.slot <= 2 ? QStringLiteral("Procedures") : QStringLiteral("Kanalen");
    p.window();
    QVERIFY(w->topics->isVisible());
    QStringList topicRows;
    for (int r = 0; r < w->topics->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < w->topics->columnCount(); ++c)
            cells << w->topics->item(r, c)->text();
        topicRows << cells.join(' ');
    }
    QCOMPARE(topicRows, (QStringList{"Procedures 0 0 1 1", "Kanalen 0 1 0 2"}));
    QCOMPARE(w->topics->horizontalHeaderItem(2)->text(), QStringLiteral("rood"));
}

// The window stays open beside the main window and follows each grading.
void ProgressCommandsTest::windowFollowsEachGrading() {
    Progress p;
    p.load(questions(3));
    QCOMPARE(p.letters(), QStringLiteral("NNN"));
    p.quizWithWrong({1});
    QVERIFY(p.form.ProgressForm->isVisible());
    QCOMPARE(p.form.ProgressForm->cells->item(0, 0)->text(), QStringLiteral("F"));
    QCOMPARE(p.form.ProgressForm->cells->item(0, 1)->text(), QStringLiteral("E"));
}

// An open window follows the exam that is loaded next, an exam file or a
// profile's drawn exam, and the gradings of it; it stays open throughout.
void ProgressCommandsTest::windowFollowsEachLoad() {
    Progress p;
    p.load(questions(3));
    ProgressWindow* w = p.window();
    QCOMPARE(p.letters(), QStringLiteral("NNN"));
    p.quizWithWrong({2});
    QCOMPARE(w->cells->columnCount(), 3);

    // Another exam file of five questions, read through "Openen".
    p.open(topicExam("Andere", 5), QStringLiteral("ander.tnr"));
    QVERIFY(w->isVisible());
    QCOMPARE(w->cells->columnCount(), 5);
    QCOMPARE(w->cells->item(0, 0)->text(), QStringLiteral("N"));
    QVERIFY(w->heading->text().contains(QStringLiteral("ander.tnr")));
    p.quizWithWrong({5});
    QCOMPARE(w->cells->item(0, 0)->text(), QStringLiteral("E"));
    QCOMPARE(w->cells->item(0, 4)->text(), QStringLiteral("F"));

    // A profile: the window shows its whole bank, then its graded draw.
    p.desktop.openAnswers.push_back(p.writeTwoTopics());
    p.form.Samenstellen1->trigger();
    QVERIFY(p.form.Drawn);
    QVERIFY(w->isVisible());
    QCOMPARE(w->heading->text(),
             QStringLiteral("Voortgang: Oefenexamen marifonie, de hele vragenbank"));
    QCOMPARE(w->cells->columnCount(), 9);
    const auto shown = [&] {
        QString letters;
        for (int c = 0; c < w->cells->columnCount(); ++c)
            letters += w->cells->item(0, c)->text();
        return letters;
    };
    QCOMPARE(shown(), QStringLiteral("NNNNNNNNN"));
    p.quizWithWrong({});
    QCOMPARE(shown().count(u'E'), 5); // the five drawn questions, right once
}

// The practice quiz holds only what is not green, asks the red first, logs
// kind "oefenen" with each question's hash, is reviewed like the drill, and
// once everything is green says so and starts nothing.
void ProgressCommandsTest::practiceQuizEndToEnd() {
    Progress p;
    p.load(questions(6));
    p.quizWithWrong({2, 5});
    p.quizWithWrong({5});
    QCOMPARE(p.letters(), QStringLiteral("ZEZZFZ"));

    p.practise();
    QCOMPARE(p.form.Mode, mdQuiz);
    QCOMPARE(p.tabs(), (QList<int>{5, 2})); // the red one first
    QCOMPARE(p.form.ActiveQuestion(), 5);
    p.answer(2, 1);
    p.answer(5, 2);
    p.klaar();
    QCOMPARE(p.form.Mode, mdReview);
    QCOMPARE(p.form.Memo1->toPlainText(), QStringLiteral("Oefenen: 1 van 2 goed"));
    QCOMPARE(p.colours(5), QStringLiteral(".R..."));
    QCOMPARE(p.slot(1)->GivenLetter, 'A'); // outside the quiz nothing is graded
    const Attempt a = p.log().attempts.last();
    QCOMPARE(a.kind, KindPractice);
    QCOMPARE(a.sha256, sha256Of(p.form.ExamFile));
    QCOMPARE(a.answered.size(), 2);
    QCOMPARE(a.answered[0].slot, 5); // in the order asked
    QCOMPARE(a.answered[0].given, 'B');
    QCOMPARE(a.questionSha256(0), p.form.LoadedExam.inSlot(5)->sha256());
    QCOMPARE(a.answered[1].slot, 2);
    p.klaar();
    QCOMPARE(p.form.Mode, mdIdle);
    QCOMPARE(p.tabs(), (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(p.letters(), QStringLiteral("ZZZZFZ"));
    // "Fouten overhoren" after it takes its errors, as after any quiz.
    QVERIFY(p.form.FoutenOverhoren1->isEnabled());

    p.practise();
    QCOMPARE(p.tabs(), QList<int>{5});
    p.answer(5, 1);
    p.klaar();
    QCOMPARE(p.form.Mode, mdIdle);
    QCOMPARE(p.desktop.messages.last().text, QStringLiteral("Alle geoefende vragen zijn goed!"));
    QVERIFY(p.desktop.messages.last().ownerless);
    QCOMPARE(p.log().attempts.last().verdict, QStringLiteral("Oefenen: 1 van 1 goed"));
    // "Resultaten..." lists it by its kind.
    p.form.Resultaten1->trigger();
    QCOMPARE(p.form.ResultsForm->attempts->item(0, 1)->text(), QStringLiteral("oefenen"));
    QCOMPARE(p.form.ResultsForm->attempts->item(0, 3)->text(),
             QStringLiteral("Oefenen: 1 van 1 goed"));
    p.practise();
    p.answer(5, 1);
    p.klaar();
    QCOMPARE(p.letters(), QStringLiteral("ZZZZZZ"));

    const qsizetype logged = p.log().attempts.size();
    const qsizetype shown = p.desktop.messages.size();
    p.practise();
    QCOMPARE(p.form.Mode, mdIdle);
    QCOMPARE(p.desktop.messages.size(), shown + 1);
    QCOMPARE(p.desktop.messages.last().text, QStringLiteral("Alle vragen zitten erin!"));
    QCOMPARE(p.desktop.messages.last().caption, QStringLiteral("Oefenen wat nog niet zit"));
    QCOMPARE(p.log().attempts.size(), logged);
    QCOMPARE(p.tabs(), (QList<int>{1, 2, 3, 4, 5, 6}));
    // A whole quiz afterwards is the whole exam again.
    p.form.SpeedButton5->click();
    QCOMPARE(p.form.QuizSitting.kind, QuizKind::WholeExam);
    p.klaar();
    QCOMPARE(p.log().attempts.last().kind, KindExam);
}

// A log written before the questions' own hashes names the exam file and
// the slots: it counts for the loaded exam the same.
void ProgressCommandsTest::oldLogWithoutQuestionHashes() {
    Progress p;
    p.load(questions(3));
    const QByteArray sha = sha256Of(p.form.ExamFile);
    QFile file(ResultsLog(p.form.resultsFolder()).path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int day = 1; day <= 2; ++day) {
        Attempt a;
        a.time = QDateTime(QDate(2026, 11, day), QTime(10, 0), Qt::UTC);
        a.file = QStringLiteral("examen.tnr");
        a.sha256 = sha;
        a.kind = KindExam;
        a.answered = {{1, 'A', 'A'}, {2, 'B', 'A'}, {3, day == 1 ? 'B' : 'A', 'A'}};
        a.errors = day == 1 ? 2 : 1;
        a.verdict = QStringLiteral("Geslaagd met %1 fouten").arg(a.errors);
        const QByteArray line = encodeAttempt(a);
        QVERIFY(!line.contains("\"sha256\":\"" + QByteArray(64, 'x')));
        QCOMPARE(line.count("sha256"), 1); // the exam's only: as the old program wrote it
        file.write(line);
    }
    file.close();
    QCOMPARE(p.letters(), QStringLiteral("ZFE"));
    p.practise();
    QCOMPARE(p.tabs(), (QList<int>{2, 3}));
}

// A drawn exam: its topics counted apart, its profile's rule by points in
// the sentence, a practice quiz over it without the exam's hand-in question,
// and its questions known again in the next draw.
void ProgressCommandsTest::drawnExamByItsProfile() {
    Progress p;
    const QString profile = p.writeTwoTopics();
    p.desktop.openAnswers.push_back(profile);
    p.form.Samenstellen1->trigger();
    QVERIFY(p.form.Drawn);
    QCOMPARE(p.form.LoadedExam.questions.size(), 5);
    p.quizWithWrong({});
    QCOMPARE(p.log().attempts.last().kind, KindExam);

    // The whole bank in the profile's order, each question lettered by
    // what the drawn exam's questions (by their texts) were given.
    const QStringList bank{"Procedure 1?", "Procedure 2?", "Procedure 3?",
                           "Procedure 4?", "Procedure 5?", "Regel 1?",
                           "Regel 2?",     "Regel 3?",     "Regel 4?"};
    const auto bankLetters = [&](const QString& drawnLetters) {
        QString letters;
        for (const QString& text : bank) {
            QChar letter = u'N';
            for (const ExamQuestion& q : p.form.LoadedExam.questions)
                if (QString::fromLatin1(q.question) == text)
                    letter = drawnLetters.at(q.slot - 1);
            letters += letter;
        }
        return letters;
    };
    ProgressWindow* w = p.window();
    QCOMPARE(p.letters(), bankLetters("EEEEE"));
    QCOMPARE(w->heading->text(),
             QStringLiteral("Voortgang: Oefenexamen marifonie, de hele vragenbank"));
    // Numbered by their place in the bank: the sixth is the first of "Regels".
    const QuestionState sixth =
        p.letters().at(5) == u'E' ? QuestionState::Yellow : QuestionState::New;
    QCOMPARE(w->cells->item(0, 5)->toolTip(),
             QStringLiteral("Vraag 6: %1. Regel 1?").arg(stateName(sixth)));
    QStringList topicRows;
    for (int r = 0; r < w->topics->rowCount(); ++r)
        topicRows << w->topics->item(r, 0)->text() + ' ' + w->topics->item(r, 1)->text() + ' ' +
                         w->topics->item(r, 3)->text();
    QCOMPARE(topicRows, (QStringList{"Procedures 2 3", "Regels 2 2"}));
    QCOMPARE(w->readiness->text(),
             QStringLiteral("Nog 9 van de 9 vragen zitten er niet in; de laatste keer het hele "
                            "examen: geslaagd (8 punten, nieuwste eerst; geslaagd met ten minste "
                            "6 punten)."));

    // Practice after a profile takes the whole bank: the yellow questions
    // first (in the bank's order), then the new; one left open hands in
    // without the exam's question.
    const QString known = p.letters();
    QStringList order;
    for (const QChar wanted : {u'E', u'N'})
        for (int i = 0; i < bank.size(); ++i)
            if (known.at(i) == wanted)
                order << bank.at(i);
    const qsizetype shown = p.desktop.messages.size();
    p.practise();
    QCOMPARE(p.form.Mode, mdQuiz);
    QCOMPARE(p.tabs(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QStringList asked;
    for (const ExamQuestion& q : p.form.LoadedExam.questions)
        asked << QString::fromLatin1(q.question);
    QCOMPARE(asked, order);
    p.answerAllRight();
    p.answer(9, 0);
    p.klaar();
    QCOMPARE(p.form.Mode, mdReview);
    QCOMPARE(p.desktop.messages.size(), shown); // no question before handing in
    const Attempt practice = p.log().attempts.last();
    QCOMPARE(practice.kind, KindPractice);
    QCOMPARE(practice.verdict, QStringLiteral("Oefenen: 8 van 9 goed"));
    QVERIFY(practice.topics.isEmpty());
    p.klaar();
    QString after;
    for (int i = 0; i < bank.size(); ++i)
        after += known.at(i) == u'E' ? u'Z' : bank.at(i) == order.last() ? u'F' : u'E';
    QCOMPARE(p.letters(), after);

    // A new draw: the questions asked before keep what is known of them.
    const QString before = p.letters();
    p.form.setDrawRandom(seededRandom(7));
    p.desktop.openAnswers.push_back(profile);
    p.form.Samenstellen1->trigger();
    QCOMPARE(p.letters(), before);
    const ExamProgress drawn = examProgress(p.log().attempts, p.form.LoadedExam, PassRule{});
    for (int i = 0; i < drawn.states.size(); ++i) {
        const QString text = QString::fromLatin1(p.form.LoadedExam.questions.at(i).question);
        QCOMPARE(stateLetter(drawn.states.at(i)), before.at(bank.indexOf(text)));
    }
}

QTEST_MAIN(ProgressCommandsTest)
#include "test_progresscommands.moc"
