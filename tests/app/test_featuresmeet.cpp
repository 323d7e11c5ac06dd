// Where the features meet: "Antwoorden husselen" on and off, each way of
// answering, and each kind of sitting (a whole exam file, "Fouten
// overhoren", "Oefenen wat nog niet zit", an exam drawn from a profile). The
// quiz shows and walks its questions in the order it asks them (red first in
// a practice quiz), the review marks the rows the student saw, the results
// log keeps them in that order with the file's slots and letters and each
// question's own hash (and, for a drawn exam, where the question came from),
// and the progress of the questions follows.
#include "filedigests.h"
#include "loggedharness.h"
#include "shownrows.h"
#include "windowfixture.h"

#include "exam/exam.h"
#include "exam/progress.h"
#include "exam/resultslog.h"

#include <QAccessible>
#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace tentor;
using namespace tentor::test;

namespace {

enum class Kind {
    WholeQuiz,
    Drill,
    Practice,
    PracticeRedLate, // red questions late in the file, new ones before them
    Drawn,
    DrillOnDrawn,
    PracticeOnDrawn
};

bool onDrawn(Kind kind) {
    return kind == Kind::Drawn || kind == Kind::DrillOnDrawn || kind == Kind::PracticeOnDrawn;
}

constexpr int Answers = 4;

// The key of question n of a fixture file: A, B, C, D, A, ...
char keyOf(int n) {
    return char('A' + (n - 1) % Answers);
}

// The answer texts of question "PREFIX n".
QList<QByteArray> answersOf(const QByteArray& prefix, int n) {
    QList<QByteArray> texts;
    for (int j = 0; j < Answers; ++j)
        texts.append(prefix.toLower() + ' ' + QByteArray::number(n) + char('a' + j));
    return texts;
}

QByteArray questionOf(const QByteArray& prefix, int n) {
    return prefix + ' ' + QByteArray::number(n) + '?';
}

// The questions "PREFIX n?" of four answers for each n given, in that order;
// the key of each is keyOf(n).
QByteArray examText(const QByteArray& prefix, const QList<int>& numbers) {
    QByteArray text;
    for (const int n : numbers) {
        text += questionOf(prefix, n) + "\r\n";
        const QList<QByteArray> answers = answersOf(prefix, n);
        for (int j = 0; j < Answers; ++j)
            text += char('A' + j) + QByteArray(". ") + answers[j] + "\r\n";
        text += '*' + QByteArray(1, keyOf(n)) + "\r\n\r\n";
    }
    return text;
}

// count questions "PREFIX n?", n from 1, keys A, B, C, D in turn.
QByteArray examText(const QByteArray& prefix, int count) {
    QList<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers.append(n);
    return examText(prefix, numbers);
}

// The loaded slots whose tabs show, as the student sees them: row by row from the left.
QList<int> tabsFromTheLeft(const Harness& h) {
    QList<std::tuple<int, int, int>> tabs;
    for (int i = 1; i <= SlotCount; ++i) {
        const QAbstractButton* tab = h.form.Vragen->tabButton(h.slot(i));
        if (h.slot(i)->Loaded && tab->isVisible())
            tabs.append({tab->y(), tab->x(), i});
    }
    std::sort(tabs.begin(), tabs.end());
    QList<int> shown;
    for (const auto& [y, x, i] : tabs)
        shown.append(i);
    return shown;
}

// Two topics from two files, passed with at least 5 points.
const QByteArray Profile = twoTopicProfile(0, 5, "Proefexamen");

int rowOf(const Harness& h, int i, int answer) {
    for (int r = 1; r <= Answers; ++r)
        if (answerInRow(h, i, r) == answer)
            return r;
    return 0;
}

// A window with its log in its own folder and a seeded shuffle.
struct Sittings : Harness {
    explicit Sittings(bool shuffled) {
        form.setResultsFolder(logDir.path());
        form.setShuffleRandom(seededRandom(11));
        form.setDrawRandom(seededRandom(3));
        form.Husselen1->setChecked(shuffled);
    }
    QTemporaryDir logDir;
    LogContents log() const { return ResultsLog(logDir.path()).read(); }
    void klaar() { form.ButtonKlaar->click(); }
    // A whole quiz from code: the slots given wrong (answer after the key),
    // the rest right, through its review back to idle.
    void quizWithWrong(int count, const QList<int>& wrong) {
        form.SpeedButton5->click();
        for (int i = 1; i <= count; ++i) {
            const int key = slot(i)->CorrectLetter - 'A' + 1;
            answer(i, wrong.contains(i) ? key % Answers + 1 : key);
        }
        klaar();
        if (form.Mode == mdReview)
            klaar();
    }
};

} // namespace

class FeaturesMeetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answeredReviewedLoggedAndCounted_data();
    void answeredReviewedLoggedAndCounted();
    void aQuestionIsKnownInTheFileAndInTheDraw();

private:
    QTemporaryDir settingsDir_;
};

void FeaturesMeetTest::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

void FeaturesMeetTest::answeredReviewedLoggedAndCounted_data() {
    QTest::addColumn<bool>("shuffled");
    QTest::addColumn<Way>("way");
    QTest::addColumn<Kind>("kind");
    // The states of the five loaded slots afterwards ("N" new, "F" red, "E"
    // yellow, "Z" green): the quiz's first question is answered right, its
    // second wrong, the rest right.
    QTest::addColumn<QString>("states");
    const QList<std::pair<const char*, Way>> ways{{"letter key", Way::LetterKey},
                                                  {"digit key", Way::DigitKey},
                                                  {"button click", Way::ButtonClick},
                                                  {"text click", Way::TextClick},
                                                  {"accessible press", Way::AccessiblePress}};
    // Drill: slots 2 and 3 were wrong before, the drill gets 3 wrong again.
    // Practice: 1 and 2 green, 3 and 5 red, 4 yellow before; it asks 3, 5, 4.
    // Red late: 1 and 3 new, 2 yellow, 4 and 5 red before (from another
    // file); it asks 4, 5, 2, 1, 3.
    const QList<std::tuple<const char*, Kind, const char*>> kinds{
        {"whole quiz", Kind::WholeQuiz, "EFEEE"},
        {"Fouten overhoren", Kind::Drill, "EEFEE"},
        {"Oefenen wat nog niet zit", Kind::Practice, "ZZEZF"},
        {"Oefenen, red late in the file", Kind::PracticeRedLate, "EZEEF"},
        {"drawn exam", Kind::Drawn, "EFEEE"},
        {"Fouten overhoren on a drawn exam", Kind::DrillOnDrawn, "EEFEE"},
        // Over the profile's whole bank: its nine questions, all new before.
        {"Oefenen on a drawn exam", Kind::PracticeOnDrawn, "EFEEEEEEE"}};
    for (const bool shuffled : {false, true})
        for (const auto& [wayName, way] : ways)
            for (const auto& [kindName, kind, states] : kinds)
                QTest::addRow("%s, %s, %s", shuffled ? "husselen" : "file order", wayName, kindName)
                    << shuffled << way << kind << QString::fromLatin1(states);
}

void FeaturesMeetTest::answeredReviewedLoggedAndCounted() {
    QFETCH(bool, shuffled);
    QFETCH(Way, way);
    QFETCH(Kind, kind);
    QFETCH(QString, states);
    Sittings h(shuffled);
    const QByteArray exam = examText("Vraag", 5);
    const QByteArray procedures = examText("Procedure", 5);
    const QByteArray regels = examText("Regel", 4);
    QList<int> quiz{1, 2, 3, 4, 5};
    switch (kind) {
    case Kind::WholeQuiz:
        h.open(exam);
        h.form.SpeedButton5->click();
        break;
    case Kind::Drill:
        h.open(exam);
        h.quizWithWrong(5, {2, 3});
        h.form.FoutenOverhoren1->trigger();
        quiz = {2, 3};
        break;
    case Kind::Practice:
        h.open(exam);
        h.quizWithWrong(5, {4, 5});
        h.quizWithWrong(5, {3, 5});
        h.form.OefenenNietZit1->trigger();
        quiz = {3, 5, 4};
        break;
    case Kind::PracticeRedLate:
        // Questions 2, 4 and 5 of the exam, sat before in a file of their
        // own: 2 right, 4 and 5 wrong.
        h.open(examText("Vraag", {2, 4, 5}), QStringLiteral("eerder.tnr"));
        h.quizWithWrong(3, {2, 3});
        h.open(exam);
        // Opened without its digest: the log's only record is of a file of
        // another size. Its progress finds the questions all the same.
        QVERIFY(h.form.ExamSha256.isEmpty());
        h.form.OefenenNietZit1->trigger();
        quiz = {4, 5, 2, 1, 3};
        break;
    case Kind::Drawn:
    case Kind::DrillOnDrawn:
    case Kind::PracticeOnDrawn:
        h.write(procedures, QStringLiteral("procedures.tnr"));
        h.write(regels, QStringLiteral("regels.tnr"));
        h.desktop.openAnswers.push_back(h.write(Profile, QStringLiteral("proef.tnp")));
        h.form.Samenstellen1->trigger();
        QVERIFY(h.desktop.messages.isEmpty());
        if (kind == Kind::Drawn) {
            h.form.SpeedButton5->click();
        } else if (kind == Kind::DrillOnDrawn) {
            h.quizWithWrong(5, {2, 3});
            h.form.FoutenOverhoren1->trigger();
            quiz = {2, 3};
        } else {
            h.form.OefenenNietZit1->trigger();
            quiz = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        }
        break;
    }
    QCOMPARE(h.form.Mode, mdQuiz);
    QCOMPARE(tabsFromTheLeft(h), quiz);
    QCOMPARE(h.form.ActiveQuestion(), quiz.first());
    // "<" walks back through the quiz's order from its last question.
    h.pickTab(quiz.last());
    QList<int> back{quiz.last()};
    for (qsizetype n = 1; n < quiz.size(); ++n) {
        h.form.VorigButton->click();
        back.prepend(h.form.ActiveQuestion());
    }
    QCOMPARE(back, quiz);
    // Ctrl+Tab on the book goes to the next tab shown, Ctrl+Shift+Tab back.
    if (quiz.size() > 1) {
        QAbstractButton* firstTab = h.form.Vragen->tabButton(h.slot(quiz.first()));
        QTest::keyClick(firstTab, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(h.form.ActiveQuestion(), quiz[1]);
        QTest::keyClick(h.form.Vragen->tabButton(h.slot(quiz[1])), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h.form.ActiveQuestion(), quiz.first());
    }

    // The first question right, the second wrong (the row below the key's),
    // the rest right; each chosen by the row it is shown in, from the first
    // question on by ">".
    QMap<int, int> chosenAnswer;
    QMap<int, int> keyAnswer;
    int moved = 0;
    for (qsizetype n = 0; n < quiz.size(); ++n) {
        const int i = quiz[n];
        if (n > 0)
            h.form.VolgendeButton->click();
        QCOMPARE(h.form.ActiveQuestion(), i);
        const int key = h.slot(i)->CorrectLetter - 'A' + 1;
        keyAnswer[i] = key;
        const int keyRow = rowOf(h, i, key);
        QVERIFY(keyRow >= 1);
        const int row = n == 1 ? keyRow % Answers + 1 : keyRow;
        for (int r = 1; r <= Answers; ++r)
            if (answerInRow(h, i, r) != r)
                ++moved;
        chosenAnswer[i] = answerInRow(h, i, row);
        choose(h, i, row, way);
        QTRY_VERIFY(h.button(i, chosenAnswer[i])->isChecked());
    }
    QCOMPARE(moved > 0, shuffled);
    QVERIFY(h.desktop.messages.isEmpty());

    h.klaar();
    QCOMPARE(h.form.Mode, mdReview);
    QCOMPARE(h.desktop.questionsAsked, 0);      // every question answered: no hand-in question
    QCOMPARE(h.form.ActiveQuestion(), quiz[1]); // the review opens on the wrong one
    QCOMPARE(tabsFromTheLeft(h), quiz);

    // The review: the key's row checked and "goed", the given row red and "fout".
    for (qsizetype n = 0; n < quiz.size(); ++n) {
        const int i = quiz[n];
        h.pickTab(i);
        QCOMPARE(h.slot(i)->GivenLetter, char('A' + chosenAnswer[i] - 1));
        const int keyRow = rowOf(h, i, keyAnswer[i]);
        QVERIFY(buttonInRow(h, i, keyRow)->isChecked());
        const int givenRow = rowOf(h, i, chosenAnswer[i]);
        // A screen reader hears which row the student chose.
        QCOMPARE(description(buttonInRow(h, i, keyRow)),
                 givenRow == keyRow ? QStringLiteral("goed, uw antwoord") : QStringLiteral("goed"));
        if (n == 1) {
            QVERIFY(givenRow != keyRow);
            QCOMPARE(buttonInRow(h, i, givenRow)->color(), h.form.WrongColor);
            QCOMPARE(description(buttonInRow(h, i, givenRow)), QStringLiteral("fout, uw antwoord"));
        } else {
            QCOMPARE(givenRow, keyRow);
            QCOMPARE(buttonInRow(h, i, keyRow)->color(), h.form.RightColor);
        }
    }

    // The record: the file's letters, each question's own hash, and for a
    // drawn exam the file, slot and file hash it came from.
    const LogContents log = h.log();
    QCOMPARE(log.skipped, 0);
    const Attempt last = log.attempts.last();
    const bool practice =
        kind == Kind::Practice || kind == Kind::PracticeRedLate || kind == Kind::PracticeOnDrawn;
    QCOMPARE(last.kind, kind == Kind::Drill || kind == Kind::DrillOnDrawn ? KindDrill
                        : practice                                        ? KindPractice
                                                                          : KindExam);
    QCOMPARE(last.errors, 1);
    QCOMPARE(last.answered.size(), quiz.size());
    for (qsizetype n = 0; n < quiz.size(); ++n) {
        const int i = quiz[n];
        const AnsweredSlot& s = last.answered[n];
        const SlotSource source = last.sourceOf(n);
        const QByteArray questionHash = last.questionSha256(n);
        QCOMPARE(s.slot, i);
        QCOMPARE(s.given, char('A' + chosenAnswer[i] - 1));
        QCOMPARE(s.key, char('A' + keyAnswer[i] - 1));
        if (onDrawn(kind)) {
            const bool procedure = source.file == QStringLiteral("procedures.tnr");
            if (kind != Kind::PracticeOnDrawn)
                QCOMPARE(procedure, i <= 3); // the topics in the profile's order
            const QByteArray prefix = procedure ? "Procedure" : "Regel";
            QCOMPARE(source.file,
                     procedure ? QStringLiteral("procedures.tnr") : QStringLiteral("regels.tnr"));
            QCOMPARE(source.sha256, sha256Of(procedure ? procedures : regels));
            QVERIFY(source.slot >= 1 && source.slot <= (procedure ? 5 : 4));
            QCOMPARE(s.key, keyOf(source.slot));
            QCOMPARE(questionHash, questionSha256(questionOf(prefix, source.slot),
                                                  answersOf(prefix, source.slot)));
        } else {
            QVERIFY(source.file.isEmpty());
            QCOMPARE(s.key, keyOf(i));
            QCOMPARE(questionHash, questionSha256(questionOf("Vraag", i), answersOf("Vraag", i)));
        }
    }
    if (onDrawn(kind)) {
        QCOMPARE(last.file, QStringLiteral("proef.tnp"));
        QCOMPARE(last.sha256, sha256Of(Profile));
        QCOMPARE(last.bytes, qint64(Profile.size()));
        QCOMPARE(last.profileName, QStringLiteral("Proefexamen"));
    } else {
        QCOMPARE(last.file, QStringLiteral("examen.tnr"));
        QCOMPARE(last.sha256, sha256Of(exam));
        QCOMPARE(last.bytes, qint64(exam.size()));
    }

    // The progress of the loaded questions after this sitting.
    const ProgressMap progress = progressOf(log.attempts, {});
    QString letters;
    for (int i = 1; i <= int(states.size()); ++i) {
        const ExamQuestion* q = h.form.LoadedExam.inSlot(i);
        QVERIFY(q);
        letters += stateLetter(progress.value(q->sha256()).state);
    }
    QCOMPARE(letters, states);

    // After the review a whole quiz asks the book in slot order again.
    h.klaar();
    QCOMPARE(h.form.Mode, mdIdle);
    h.form.SpeedButton5->click();
    QList<int> book;
    for (int i = 1; i <= int(states.size()); ++i)
        book.append(i);
    QCOMPARE(tabsFromTheLeft(h), book);
    QCOMPARE(h.form.ActiveQuestion(), 1);
}

// A question is the same question whether it was asked from its own file or
// drawn from a bank: two right sittings of procedures.tnr as an exam file
// leave only the rules for "Oefenen wat nog niet zit" over the profile.
void FeaturesMeetTest::aQuestionIsKnownInTheFileAndInTheDraw() {
    Sittings h(true);
    const QByteArray procedures = examText("Procedure", 5);
    h.write(examText("Regel", 4), QStringLiteral("regels.tnr"));
    h.open(procedures, QStringLiteral("procedures.tnr"));
    for (int n = 0; n < 2; ++n) {
        h.form.SpeedButton5->click();
        h.answerAllRight();
        h.klaar(); // faultless: straight back to idle
        QCOMPARE(h.form.Mode, mdIdle);
    }
    h.desktop.openAnswers.push_back(h.write(Profile, QStringLiteral("proef.tnp")));
    h.form.Samenstellen1->trigger();
    h.form.OefenenNietZit1->trigger();
    QCOMPARE(h.form.Mode, mdQuiz);
    QStringList asked;
    for (int i = 1; i <= SlotCount; ++i)
        if (h.slot(i)->Loaded && h.slot(i)->tabVisible())
            asked.append(QString::fromLatin1(h.form.LoadedExam.inSlot(i)->question));
    QCOMPARE(asked, (QStringList{"Regel 1?", "Regel 2?", "Regel 3?", "Regel 4?"}));
}

QTEST_MAIN(FeaturesMeetTest)
#include "test_featuresmeet.moc"
