// The exam as read and the sitting of a quiz, without a GUI: which questions
// a quiz holds, the order of their answers, and the practice rules on the
// slotNumbers' letters.
#include "exam/exam.h"
#include "exam/progress.h"
#include "exam/sitting.h"

#include <QBuffer>
#include <QTest>

using namespace tentor;

// Drives the exam reader and the quiz logic with small tables of made-up data and compares the
// results with values worked out by hand. Text goes through readExam and examOf to become an Exam.
// The quiz tests draw a book as a string of characters, cut it down to one Sitting with
// quizLetters, grade that with gradeBook and turn the outcome into an Attempt with attemptOf.
// Tests share no state: each builds its own book, sitting and exam, and the random source is a
// lambda with a fixed result, so shuffles are repeatable. The metatype declarations let these
// types travel through the test tables, since addColumn and QFETCH need them known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(tentor::Sitting)
Q_DECLARE_METATYPE(tentor::Attempt)

namespace {

// A book from a picture, one character a slot from slot 1 on, the rest
// empty: "." loaded and right (A for A), "x" loaded and wrong (B for A), "?"
// loaded without an answer, "-" empty.
BookLetters book(const QString& picture) {
    // Slots count from 1 while the string counts from 0, hence the i - 1 below. A picture longer
    // than SlotCount is cut off instead of writing past the last slot, and a character outside the
    // four known ones leaves its slot as a default SlotLetters, the same as "-".
    BookLetters letters;
    for (int i = 1; i <= picture.size() && i <= SlotCount; ++i) {
        switch (picture.at(i - 1).toLatin1()) {
        case '.':
            letters[i] = {true, 'A', 'A'};
            break;
        case 'x':
            letters[i] = {true, 'B', 'A'};
            break;
        case '?':
            letters[i] = {true, '?', 'A'};
            break;
        default:
            break;
        }
    }
    return letters;
}

// The same picture back from letters (up to `length` slotNumbers).
QString picture(const BookLetters& letters, int length) {
    // The order of the tests below matters. An empty slot has to be caught first, and "?" before
    // isWrong, because an unanswered question counts as wrong too and would otherwise come back as
    // "x".
    QString out;
    for (int i = 1; i <= length; ++i) {
        const SlotLetters& s = letters[i];
        out += !s.loaded        ? QLatin1Char('-')
               : s.given == '?' ? QLatin1Char('?')
               : isWrong(s)     ? QLatin1Char('x')
                                : QLatin1Char('.');
    }
    return out;
}

// Reads an exam from memory instead of from disk. The file name and the hash "abc" are passed in
// as they are, so tests can check that both come through unchanged.
Exam readText(const QByteArray& text, const QString& file = QStringLiteral("/examens/a.tnr")) {
    // QBuffer wants a pointer to a modifiable byte array, which the const parameter can't give.
    // The copy is declared before the buffer so that it outlives it.
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return examOf(readExam(buffer), file, "abc");
}

// An exam of n questions with these answers each (key A).
Exam examWith(int n, const QList<QByteArray>& answers) {
    // Slots run from 1 to n without gaps and every question gets the same answer list; what isn't
    // set here keeps the default of ExamQuestion.
    Exam exam;
    for (int i = 1; i <= n; ++i) {
        ExamQuestion q;
        q.slot = i;
        q.answers = answers;
        exam.questions.append(q);
    }
    return exam;
}

// Writes an order as digits, the answer shown in row 1 first: "23145" means that row 1 shows
// answer 2 and row 3 shows answer 1. QString::number is needed because appending a quint8 as a
// character would give control characters instead of digits.
QString orderText(const AnswerOrder& order) {
    QString out;
    for (const quint8 j : order)
        out += QString::number(j);
    return out;
}

// Fills in the answered slots and nothing else, which is enough for the drill tests. The three
// values of an AnsweredSlot are the slot, the letter given and the key.
Attempt attemptWith(const QList<AnsweredSlot>& answered) {
    Attempt a;
    a.answered = answered;
    return a;
}

} // namespace

// Qt Test runs each private slot as a test and, where a namesake ending in _data exists, calls
// that first and then runs the test once for each row. A new table must therefore keep that name
// pairing.
class TestSitting : public QObject {
    Q_OBJECT
private slots:
    void examAsRead_data();
    void examAsRead();
    void whatTheQuizHolds_data();
    void whatTheQuizHolds();
    void walkInTheQuizOrder_data();
    void walkInTheQuizOrder();
    void practiceAsksRedFirst_data();
    void practiceAsksRedFirst();
    void drillSet_data();
    void drillSet();
    void drillAvailable_data();
    void drillAvailable();
    void arrange_data();
    void arrange();
    void rowsAndAnswers();
    void verdict_data();
    void verdict();
    void record_data();
    void record();
};

// The keys column holds one letter a question, in the order of slotNumbers, so "BA" means key B in
// slot 1 and key A in slot 2. The three lists must be equally long, as the test walks them with
// one index.
void TestSitting::examAsRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("slotNumbers");
    QTest::addColumn<QList<int>>("answerCounts");
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("empty file") << QByteArray() << QList<int>{} << QList<int>{} << QByteArray();
    // Also covers Windows line ends and a key written in lower case: "*b" is expected back as B.
    QTest::newRow("two questions")
        << QByteArray("Eerste\r\nA. een\r\nB. twee\r\n*b\r\nTweede\r\nA. x\r\n*A\r\n")
        << QList<int>{1, 2} << QList<int>{2, 1} << QByteArray("BA");
    // The text ends before a key line closes the second question, so one question remains and slot
    // 2 stays empty.
    QTest::newRow("a question without its key line is not kept")
        << QByteArray("Eerste\nA. een\n*A\nTweede\nA. x\n") << QList<int>{1} << QList<int>{1}
        << QByteArray("A");
    QTest::newRow("a key right after the question: no answers")
        << QByteArray("Alleen een vraag\n*C\n") << QList<int>{1} << QList<int>{0}
        << QByteArray("C");
    // The key is put in upper case but not checked against the answers: X is kept although there
    // are just two answers, A and B.
    QTest::newRow("a key that names no answer is kept as read")
        << QByteArray("V\nA. a\nB. b\n*x\n") << QList<int>{1} << QList<int>{2} << QByteArray("X");
}

// Every loaded question whole, in its slot, with the file it came from.
void TestSitting::examAsRead() {
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, slotNumbers);
    QFETCH(QList<int>, answerCounts);
    QFETCH(QByteArray, keys);
    // Const matters here: indexing a non-const QList may detach it and move its elements, and the
    // pointer comparison with inSlot below relies on them staying where they are.
    const Exam exam = readText(text);
    QCOMPARE(exam.sha256, QByteArray("abc"));
    // Compared before the loop because a failing QCOMPARE leaves the function, which keeps the
    // indexing below within bounds when fewer questions were read than expected.
    QCOMPARE(exam.questions.size(), slotNumbers.size());
    for (qsizetype n = 0; n < slotNumbers.size(); ++n) {
        const ExamQuestion& q = exam.questions[n];
        QCOMPARE(q.slot, slotNumbers[n]);
        // Compares addresses, not contents: inSlot has to hand out the question held in the exam
        // itself, not a copy.
        QCOMPARE(exam.inSlot(slotNumbers[n]), &q);
        QCOMPARE(q.answers.size(), answerCounts[n]);
        QCOMPARE(q.key, keys.at(n));
        QCOMPARE(q.sourceFile, QStringLiteral("/examens/a.tnr"));
        QCOMPARE(q.sourceSlot, slotNumbers[n]);
        QCOMPARE(q.points, 1);
        QVERIFY(q.explanation.isEmpty() && q.picture.isEmpty() && q.topic.isEmpty());
    }
    // The slot just past the last question has none, which is reported as a null pointer. For the
    // empty file this asks for slot 1.
    QCOMPARE(exam.inSlot(int(slotNumbers.size()) + 1), nullptr);
    // Answers count from 1, so both 0 and one past the last must give an empty text. The emptiness
    // test has to come first, since answerCounts[0] doesn't exist for the empty file.
    if (!slotNumbers.isEmpty() && answerCounts[0] > 0) {
        QVERIFY(!exam.questions[0].answer(1).isEmpty());
        QCOMPARE(exam.questions[0].answer(answerCounts[0] + 1), QByteArray());
        QCOMPARE(exam.questions[0].answer(0), QByteArray());
    }
}

void TestSitting::whatTheQuizHolds_data() {
    QTest::addColumn<Sitting>("sitting");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("inQuiz");
    QTest::addColumn<QString>("quizBook");
    // The inQuiz column has a 1 for each slot the quiz holds, and quizBook is the picture left
    // after quizLetters. In this row slots 4 and 5 are empty, so even a whole exam doesn't hold
    // them.
    QTest::newRow("whole exam: every loaded slot") << Sitting::wholeExam() << "x.?--"
                                                   << "11100"
                                                   << "x.?--";
    QTest::newRow("drill: only its slotNumbers, the rest neither loaded nor wrong")
        << Sitting::drill({2, 4}) << "xx.x."
        << "01010"
        << "-x-x-";
    // Being named by the drill isn't enough: slot 3 is in the set but empty in the book, so slot 1
    // alone remains. The wrong slot 2 is loaded but not in the set, so it drops out as well.
    QTest::newRow("drill over a slot no longer loaded") << Sitting::drill({1, 3}) << ".x-x-"
                                                        << "10000"
                                                        << ".----";
    QTest::newRow("drawn exam") << Sitting::drawn({1, 5}) << "x.x.?"
                                << "10001"
                                << "x---?";
}

void TestSitting::whatTheQuizHolds() {
    QFETCH(Sitting, sitting);
    QFETCH(QString, book);
    QFETCH(QString, inQuiz);
    QFETCH(QString, quizBook);
    // The fetched variables hide the functions of the same name, hence ::book here and
    // tentor::inQuiz below.
    const BookLetters letters = ::book(book);
    QString held;
    for (int i = 1; i <= int(inQuiz.size()); ++i)
        held += tentor::inQuiz(sitting, letters, i) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(held, inQuiz);
    const BookLetters quiz = quizLetters(sitting, letters);
    QCOMPARE(picture(quiz, int(quizBook.size())), quizBook);
    // Grading and navigation see the quiz only.
    const Grade grade = gradeBook(quiz);
    for (const int i : grade.wrongSlots)
        QVERIFY(tentor::inQuiz(sitting, letters, i));
}

void TestSitting::walkInTheQuizOrder_data() {
    QTest::addColumn<Sitting>("sitting");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("next");
    // Slots 1 and 4 open, 2 wrong, 3 and 5 right.
    const QString book = QStringLiteral("?x.?.");
    QTest::newRow("whole exam: the next wrong slot up")
        << Sitting::wholeExam() << book << 2 << 1 << 4;
    // The step gives the direction and the result is a slot number. As slots start at 1, 0 is free
    // to mean "nothing shown" as the start and "none further" as the result.
    QTest::newRow("whole exam: down") << Sitting::wholeExam() << book << 4 << -1 << 2;
    QTest::newRow("whole exam: from nothing shown") << Sitting::wholeExam() << book << 0 << 1 << 1;
    QTest::newRow("whole exam: none further") << Sitting::wholeExam() << book << 4 << 1 << 0;
    // Slot 2 is wrong in the book and lies between 1 and 4, but the drill doesn't hold it, so the
    // walk goes straight to 4.
    QTest::newRow("drill: past a slot it does not hold")
        << Sitting::drill({1, 4}) << book << 1 << 1 << 4;
    QTest::newRow("practice: up its order, not the slots'")
        << Sitting::practice({4, 2, 5, 1}) << book << 4 << 1 << 2;
    // From slot 2 the next in the practice order is 5, which is right and so skipped, and then
    // comes 1. Going up may therefore lead to a lower slot number.
    QTest::newRow("practice: past a right one to the end of its order")
        << Sitting::practice({4, 2, 5, 1}) << book << 2 << 1 << 1;
    QTest::newRow("practice: down its order")
        << Sitting::practice({4, 2, 5, 1}) << book << 1 << -1 << 2;
    QTest::newRow("practice: nothing before its first")
        << Sitting::practice({4, 2, 5, 1}) << book << 4 << -1 << 0;
    QTest::newRow("practice: from nothing shown, its first")
        << Sitting::practice({4, 2, 5, 1}) << book << 0 << 1 << 4;
    // A slot outside the practice order has no position to step from, so it is treated like
    // nothing shown: upwards starts at the first, 4, and downwards at the last, 1.
    QTest::newRow("practice: from a slot it does not hold, its first")
        << Sitting::practice({4, 2, 5, 1}) << book << 3 << 1 << 4;
    QTest::newRow("practice: down from a slot it does not hold, its last")
        << Sitting::practice({4, 2, 5, 1}) << book << 3 << -1 << 1;
    QTest::newRow("practice: no step") << Sitting::practice({4, 2, 5, 1}) << book << 4 << 0 << 0;
}

// "<", ">" and "Volgende" step to the nearest wrong question in the order
// the quiz asks them.
void TestSitting::walkInTheQuizOrder() {
    QFETCH(Sitting, sitting);
    QFETCH(QString, book);
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, next);
    QCOMPARE(nextWrongInQuiz(sitting, quizLetters(sitting, ::book(book)), from, step), next);
}

void TestSitting::practiceAsksRedFirst_data() {
    QTest::addColumn<QList<int>>("slotNumbers");
    // One letter a question in file order: "N" nieuw, "F" rood, "E" geel, "Z" groen.
    QTest::addColumn<QString>("states");
    QTest::addColumn<QList<int>>("asked");
    const QList<int> five{1, 2, 3, 4, 5};
    QTest::newRow("red late in the file comes first")
        << five << "NNEFF" << QList<int>{4, 5, 3, 1, 2};
    QTest::newRow("already in the order: the file's")
        << QList<int>{1, 2, 3, 4} << "FFEN" << QList<int>{1, 2, 3, 4};
    QTest::newRow("yellow before new, green left out") << five << "NZENZ" << QList<int>{3, 1, 4};
    // Red gives 3 and 6, yellow 1 and 7, new 2 and 5, while the green 4 and 8 fall away. Within
    // one state the order of the file is kept.
    QTest::newRow("each state twice, mixed")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "ENFZNFEZ" << QList<int>{3, 6, 1, 7, 2, 5};
    QTest::newRow("only new ones: the file's order") << five << "NNNNN" << five;
    QTest::newRow("every question green: nothing") << QList<int>{1, 2} << "ZZ" << QList<int>{};
    // States belong to positions in the list, not to slot numbers: "EZNF" makes slot 2 yellow, 3
    // green, 7 new and 9 red, which gives 9, 2, 7.
    QTest::newRow("the exam's own slot numbers")
        << QList<int>{2, 3, 7, 9} << "EZNF" << QList<int>{9, 2, 7};
}

// A practice quiz on an exam file asks red first, then yellow, then new; its
// sitting holds that order, navigation walks it and the record keeps it,
// each question under its own slot.
void TestSitting::practiceAsksRedFirst() {
    QFETCH(QList<int>, slotNumbers);
    QFETCH(QString, states);
    QFETCH(QList<int>, asked);
    ExamProgress progress;
    progress.slotNumbers = slotNumbers;
    // Appends one state for each letter, so the string has to be as long as slotNumbers for the
    // two lists to stay paired. A letter other than F, E or Z becomes New.
    for (const QChar c : states)
        progress.states.append(c == u'F'   ? QuestionState::Red
                               : c == u'E' ? QuestionState::Yellow
                               : c == u'Z' ? QuestionState::Green
                                           : QuestionState::New);
    QCOMPARE(practiceSlots(progress), asked);

    const Sitting sitting = Sitting::practice(practiceSlots(progress));
    QCOMPARE(askedSlots(sitting), asked);
    // Every question of the exam loaded, none answered yet: each is wrong to
    // the navigation until the quiz is graded.
    const BookLetters letters = book(QString(slotNumbers.last(), u'?'));
    const BookLetters quiz = quizLetters(sitting, letters);
    // Up from nothing shown to the end, and down from nothing shown to the start.
    const auto walk = [&](int step) {
        QList<int> walked;
        for (int i = nextWrongInQuiz(sitting, quiz, 0, step); i != 0 && walked.size() <= SlotCount;
             i = nextWrongInQuiz(sitting, quiz, i, step))
            if (step > 0)
                walked.append(i);
            else
                walked.prepend(i);
        return walked;
    };
    QCOMPARE(walk(+1), asked);
    QCOMPARE(walk(-1), asked);

    const Grade grade = gradeBook(quiz);
    // Unanswered questions count as errors, so the number of errors equals the number asked. With
    // every question green both are 0: an empty practice holds nothing and must not fall back to
    // the whole exam.
    QCOMPARE(grade.errors, int(asked.size()));
    // attemptOf gets the letters of the whole book, not those of the quiz; the sitting decides
    // which slots are recorded and in what order.
    const Attempt a = attemptOf(sitting, letters, grade, {"a.tnr", "abc", 1, {}});
    QList<int> recorded;
    for (const AnsweredSlot& s : a.answered)
        recorded.append(s.slot);
    QCOMPARE(recorded, asked);
    QCOMPARE(a.verdict, practiceVerdict(0, int(asked.size())));
}

void TestSitting::drillSet_data() {
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QList<int>>("set");
    // What was wrong is taken from the attempt, not from the book: "..." shows every slot as right
    // now, yet 2 and 3 are drilled. An unanswered question, 3 here, counts as wrong.
    QTest::newRow("the wrong ones, in order")
        << attemptWith({{1, 'A', 'A'}, {2, 'B', 'A'}, {3, '?', 'A'}}) << "..." << QList<int>{2, 3};
    // The result is sorted and each slot appears once, so 3, 1, 3 becomes 1, 3.
    QTest::newRow("unsorted and twice")
        << attemptWith({{3, 'B', 'A'}, {1, 'C', 'A'}, {3, 'B', 'A'}}) << "..." << QList<int>{1, 3};
    QTest::newRow("slotNumbers outside the book are dropped")
        << attemptWith({{0, 'B', 'A'}, {41, 'B', 'A'}, {2, 'B', 'A'}}) << "..." << QList<int>{2};
    QTest::newRow("a slot that is not loaded now is dropped")
        << attemptWith({{2, 'B', 'A'}, {4, 'B', 'A'}}) << "...-" << QList<int>{2};
    QTest::newRow("nothing wrong") << attemptWith({{1, 'A', 'A'}}) << "." << QList<int>{};
}

void TestSitting::drillSet() {
    QFETCH(Attempt, attempt);
    QFETCH(QString, book);
    QFETCH(QList<int>, set);
    QCOMPARE(drillSetOf(attempt, ::book(book)), set);
}

void TestSitting::drillAvailable_data() {
    QTest::addColumn<bool>("examLoaded");
    QTest::addColumn<bool>("hasAttempt");
    QTest::addColumn<QString>("book");
    QTest::addColumn<bool>("available");
    QTest::newRow("a wrong question is loaded") << true << true << "..." << true;
    QTest::newRow("no exam") << false << true << "..." << false;
    QTest::newRow("no attempt") << true << false << "..." << false;
    QTest::newRow("the wrong question is gone") << true << true << ".--" << false;
}

// The last attempt got question 2 wrong.
void TestSitting::drillAvailable() {
    QFETCH(bool, examLoaded);
    QFETCH(bool, hasAttempt);
    QFETCH(QString, book);
    QFETCH(bool, available);
    // Stays without a value when the row has no attempt, which drillAvailable must answer with
    // false even though an exam is loaded.
    std::optional<Attempt> last;
    if (hasAttempt)
        last = attemptWith({{1, 'A', 'A'}, {2, 'C', 'A'}});
    QCOMPARE(tentor::drillAvailable(examLoaded, last, ::book(book)), available);
}

void TestSitting::arrange_data() {
    QTest::addColumn<Sitting>("sitting");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<QStringList>("orders"); // of slotNumbers 1 to 4 (4 is not loaded)
    QTest::addColumn<int>("draws");
    const QList<QByteArray> plain{"rood", "groen", "blauw"};
    // The random source always answers 0: row r swaps with row 1, from the last row up.
    QTest::newRow("off: the file's order everywhere")
        << Sitting::wholeExam() << false << plain << QStringList{"12345", "12345", "12345", "12345"}
        << 0;
    // With three answers, row 3 swaps with row 1 to give 3 2 1, then row 2 with row 1 to give 2 3
    // 1. Rows 4 and 5 have no answer and keep their own number, hence "23145". Two draws for each
    // of three questions make six.
    QTest::newRow("on: every loaded question, two draws each")
        << Sitting::wholeExam() << true << plain << QStringList{"23145", "23145", "23145", "12345"}
        << 6;
    QTest::newRow("on in a drill: only the drill's questions")
        << Sitting::drill({2}) << true << plain << QStringList{"12345", "23145", "12345", "12345"}
        << 2;
    // "A en B" points at other answers by letter, so moving any of them would change its meaning.
    // Shuffling is on, yet the order stays that of the file and no number is drawn.
    QTest::newRow("answers that refer to each other keep their place")
        << Sitting::wholeExam() << true << QList<QByteArray>{"rood", "groen", "A en B"}
        << QStringList{"12345", "12345", "12345", "12345"} << 0;
}

void TestSitting::arrange() {
    QFETCH(Sitting, sitting);
    QFETCH(bool, shuffle);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QStringList, orders);
    QFETCH(int, draws);
    int asked = 0;
    // Rows left over from an earlier quiz are replaced.
    sitting.rows[3] = quizOrder(answers, [](int bound) { return bound - 1; });
    sitting.rows[4] = sitting.rows[3];
    // The exam and the book both end at slot 3, so slot 4 has to come out in file order. The
    // lambda counts its calls, which shows that questions left alone use no random numbers.
    arrangeAnswers(sitting, examWith(3, answers), book("..."), shuffle, [&asked](int) {
        ++asked;
        return 0;
    });
    QStringList got;
    for (int i = 1; i <= 4; ++i)
        got.append(orderText(sitting.rows[i]));
    QCOMPARE(got, orders);
    QCOMPARE(asked, draws);
    // Slots beyond the exam must still hold the file's order, so every slot has a usable order
    // whether it is loaded or not.
    for (int i = 5; i <= SlotCount; ++i)
        QCOMPARE(sitting.rows[i], fileOrder());
}

// A row shows one answer and the answer stands in one row.
void TestSitting::rowsAndAnswers() {
    Sitting sitting;
    // Four answers and draws of 0: 1234 becomes 4231, then 3241, then 2341, and row 5 keeps 5.
    sitting.rows[7] = quizOrder({"a", "b", "c", "d"}, [](int) { return 0; });
    QCOMPARE(orderText(sitting.rows[7]), QStringLiteral("23415"));
    for (int row = 1; row <= MaxAnswers; ++row) {
        // The two lookups must undo each other for every row, including the row without an answer.
        // Slot 8 was never shuffled, so there row and answer are the same number.
        QCOMPARE(sitting.rowOfAnswer(7, sitting.answerInRow(7, row)), row);
        QCOMPARE(sitting.answerInRow(8, row), row);
    }
    // The round trip above would also hold if the two lookups were swapped; these values tell them
    // apart. In 23415 row 1 shows answer 2, while answer 1 stands in row 4.
    QCOMPARE(sitting.answerInRow(7, 1), 2);
    QCOMPARE(sitting.rowOfAnswer(7, 1), 4);
}

void TestSitting::verdict_data() {
    QTest::addColumn<Sitting>("sitting");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("kind");
    QTest::newRow("whole exam without errors") << Sitting::wholeExam() << "...."
                                               << "Foutloos" << KindExam;
    // The unanswered question counts beside the wrong one, which makes two errors. This row passes
    // and the next one, with seven, fails.
    QTest::newRow("whole exam, two wrong") << Sitting::wholeExam() << "x.?."
                                           << "Geslaagd met 2 fouten" << KindExam;
    QTest::newRow("whole exam, seven wrong") << Sitting::wholeExam() << "xxxxxxx."
                                             << "Gezakt met 7 fouten" << KindExam;
    QTest::newRow("drill, one of three wrong") << Sitting::drill({1, 2, 4}) << ".x.."
                                               << "Fouten overhoren: 2 van 3 goed" << KindDrill;
    // The wrong slot 3 lies outside the drill, so it affects neither the number right nor the
    // total.
    QTest::newRow("drill without errors") << Sitting::drill({1, 2}) << "..x"
                                          << "Fouten overhoren: 2 van 2 goed" << KindDrill;
    // A drawn exam gets the pass or fail wording and the kind of a whole exam, unlike a drill or
    // practice, which report how many were right.
    QTest::newRow("drawn exam, one wrong") << Sitting::drawn({1, 3}) << "x.."
                                           << "Geslaagd met 1 fouten" << KindExam;
    QTest::newRow("practice, one of two wrong") << Sitting::practice({2, 3}) << ".x.."
                                                << "Oefenen: 1 van 2 goed" << KindPractice;
    QTest::newRow("practice without errors") << Sitting::practice({1}) << ".xx"
                                             << "Oefenen: 1 van 1 goed" << KindPractice;
}

void TestSitting::verdict() {
    QFETCH(Sitting, sitting);
    QFETCH(QString, book);
    QFETCH(QString, verdict);
    QFETCH(QString, kind);
    // The book is cut down to the quiz before grading; grading the full book would count errors in
    // slots that weren't asked.
    const Grade grade = gradeBook(quizLetters(sitting, ::book(book)));
    QCOMPARE(verdictOf(sitting, grade), verdict);
    QCOMPARE(recordKind(sitting), kind);
}

void TestSitting::record_data() {
    QTest::addColumn<Sitting>("sitting");
    QTest::addColumn<QList<int>>("answered");
    QTest::addColumn<int>("errors");
    // A default Sitting serves as a whole exam here, with the rows of slot 1 shuffled. The record
    // must still hold the file's letters, not those of the rows on screen.
    Sitting shuffled;
    shuffled.rows[1] = quizOrder({"a", "b", "c"}, [](int) { return 0; });
    QTest::newRow("whole exam") << Sitting::wholeExam() << QList<int>{1, 2, 3, 5} << 2;
    QTest::newRow("shuffled: the file's letters all the same")
        << shuffled << QList<int>{1, 2, 3, 5} << 2;
    QTest::newRow("drill") << Sitting::drill({2, 3}) << QList<int>{2, 3} << 2;
    // Slot 4 is in the practice but empty in the book, so it isn't recorded. Of the remaining two,
    // slot 3 is unanswered, which gives one error.
    QTest::newRow("practice") << Sitting::practice({1, 3, 4}) << QList<int>{1, 3} << 1;
    QTest::newRow("practice, red first: in the order it asked")
        << Sitting::practice({5, 1, 3}) << QList<int>{5, 1, 3} << 1;
}

// Slots 1 to 5: right, wrong (B), unanswered, empty, right.
void TestSitting::record() {
    QFETCH(Sitting, sitting);
    QFETCH(QList<int>, answered);
    QFETCH(int, errors);
    const BookLetters letters = book(".x?-.");
    const Grade grade = gradeBook(quizLetters(sitting, letters));
    // A fixed time in UTC keeps the test independent of the clock and time zone of the machine.
    const QDateTime time(QDate(2027, 1, 4), QTime(9, 30), Qt::UTC);
    const Attempt a = attemptOf(sitting, letters, grade, {"a.tnr", "abc", 75, time});
    QList<int> slotNumbers;
    for (const AnsweredSlot& s : a.answered) {
        slotNumbers.append(s.slot);
        QCOMPARE(s.given, letters[s.slot].given);
        QCOMPARE(s.key, letters[s.slot].key);
    }
    QCOMPARE(slotNumbers, answered);
    QCOMPARE(a.errors, errors);
    QCOMPARE(a.file, QStringLiteral("a.tnr"));
    QCOMPARE(a.sha256, QByteArray("abc"));
    QCOMPARE(a.seconds, 75);
    QCOMPARE(a.time, time);
    QCOMPARE(a.kind, recordKind(sitting));
    QCOMPARE(a.verdict, verdictOf(sitting, grade));
    QVERIFY(a.questionHashes.isEmpty()); // no exam given: no question hashes

    // With the exam: each question's own hash.
    Exam exam;
    for (const int i : {1, 2, 3, 5}) {
        ExamQuestion q;
        q.slot = i;
        // Sixty-four times the slot's own digit, so each question has a different hash and a
        // mix-up between questions shows.
        q.setSha256(QByteArray(64, char('0' + i)));
        exam.questions.append(q);
    }
    const Attempt withHashes =
        attemptOf(sitting, letters, grade, {"a.tnr", "abc", 75, time, &exam});
    QCOMPARE(withHashes.answered.size(), a.answered.size());
    // questionSha256 takes the position in the answered list, not the slot. For the practice 5, 1,
    // 3 position 0 must give the hash of slot 5, so the hashes have to follow the order asked.
    for (qsizetype n = 0; n < withHashes.answered.size(); ++n)
        QCOMPARE(withHashes.questionSha256(n),
                 exam.inSlot(withHashes.answered.at(n).slot)->sha256());
}

// Creates a main with a QCoreApplication, so the tests run without a display. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestSitting)
#include "test_sitting.moc"
