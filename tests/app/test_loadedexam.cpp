// The window keeps the exam as read (LoadedExam) from the moment it is read:
// the same texts and keys its pages show, replaced by the next exam and
// emptied with the book; printing takes its questions from it.
#include "filedigests.h"
#include "windowfixture.h"

#include "exam/digest.h"
#include "exam/digestcache.h"
#include "exam/exam.h"
#include "exam/progress.h"
#include "exam/resultslog.h"
#include "print/printout.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tentor;
using namespace tentor::test;

class LoadedExamTest : public QObject {
    Q_OBJECT
private slots:
    void keptAsRead_data();
    void keptAsRead();
    void questionIdentityWhenAsked_data();
    void questionIdentityWhenAsked();
    void rememberedDigestFindsTheSameAttempts();
    void firstOpenHashesOnlyForARecordOfItsSize_data();
    void firstOpenHashesOnlyForARecordOfItsSize();
};

namespace {

// Qt's SHA-256, counting the digests it makes.
class CountingDigest final : public Digest {
public:
    explicit CountingDigest(int& made) : hash_(qtSha256()) { ++made; }
    void addData(QByteArrayView bytes) override { hash_->addData(bytes); }
    QByteArray hexResult() override { return hash_->hexResult(); }

private:
    std::unique_ptr<Digest> hash_;
};

// Question identities are made by a CountingDigest while it lives.
class CountedQuestionDigests {
public:
    CountedQuestionDigests()
        : old_(setQuestionDigest([this] { return std::make_unique<CountingDigest>(made); })) {}
    ~CountedQuestionDigests() { setQuestionDigest(std::move(old_)); }
    CountedQuestionDigests(const CountedQuestionDigests&) = delete;
    CountedQuestionDigests& operator=(const CountedQuestionDigests&) = delete;

    int made = 0;

private:
    DigestMaker old_;
};

Attempt attemptOn(const QByteArray& sha256, int secondsAgo, const QList<int>& wrong) {
    Attempt a;
    a.time = QDateTime::currentDateTimeUtc().addSecs(-secondsAgo);
    a.file = QStringLiteral("examen.tnr");
    a.sha256 = sha256;
    a.kind = KindExam;
    for (int slot = 1; slot <= 5; ++slot)
        a.addAnswered({slot, wrong.contains(slot) ? 'B' : 'A', 'A'});
    a.errors = int(wrong.size());
    a.verdict = QStringLiteral("%1 fouten").arg(a.errors);
    return a;
}

// A record as the log holds it, of the exam of this digest and size (none
// when bytes < 0, as before sizes were logged), with slot `wrong` wrong.
QByteArray recordLine(const QByteArray& sha256, qint64 bytes, int wrong, int minute) {
    QJsonArray asked;
    for (int slot = 1; slot <= 5; ++slot)
        asked.append(QJsonObject{{QStringLiteral("slot"), slot},
                                 {QStringLiteral("given"), slot == wrong ? "B" : "A"},
                                 {QStringLiteral("key"), "A"}});
    QJsonObject record{
        {QStringLiteral("time"),
         QStringLiteral("2026-12-18T10:%1:00Z").arg(minute, 2, 10, QLatin1Char('0'))},
        {QStringLiteral("file"), QStringLiteral("examen.tnr")},
        {QStringLiteral("sha256"), QString::fromLatin1(sha256)},
        {QStringLiteral("kind"), KindExam},
        {QStringLiteral("slots"), asked},
        {QStringLiteral("errors"), 1},
        {QStringLiteral("verdict"), QStringLiteral("1 fout")},
        {QStringLiteral("seconds"), 60}};
    if (bytes >= 0)
        record.insert(QStringLiteral("bytes"), bytes);
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

void LoadedExamTest::keptAsRead_data() {
    QTest::addColumn<QString>("moves"); // exams read one after the other: N questions, or "fail"
    QTest::addColumn<int>("questions");
    QTest::newRow("an exam") << "3" << 3;
    QTest::newRow("the next exam replaces it") << "5 2" << 2;
    QTest::newRow("a file that cannot be opened empties it") << "4 fail" << 0;
    QTest::newRow("an exam without questions") << "0" << 0;
}

void LoadedExamTest::keptAsRead() {
    QFETCH(QString, moves);
    QFETCH(int, questions);
    Harness h;
    QString path;
    for (const QString& move : moves.split(QLatin1Char(' '))) {
        if (move == QLatin1String("fail")) {
            h.form.loadFile(h.dir.filePath(QStringLiteral("weg.tnr")));
            path.clear();
        } else {
            path = h.write(exam(move.toInt(), 4), move + QStringLiteral(".tnr"));
            h.form.loadFile(path);
        }
    }
    const Exam& loaded = h.form.LoadedExam;
    QCOMPARE(loaded.questions.size(), questions);
    if (path.isEmpty()) {
        QVERIFY(loaded.sha256.isEmpty());
        QCOMPARE(h.form.ExamSha256, QByteArray());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sha =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        // Hashed when first asked for (a results record needs it).
        QCOMPARE(h.form.examSha256(), sha);
        QCOMPARE(loaded.sha256, sha);
        QCOMPARE(h.form.ExamSha256, sha);
    }
    for (int i = 1; i <= SlotCount; ++i) {
        const ExamQuestion* q = loaded.inSlot(i);
        QCOMPARE(q != nullptr, h.slot(i)->Loaded);
        if (!q)
            continue;
        QCOMPARE(q->question, h.slot(i)->QuestionLabel->caption());
        QCOMPARE(q->answers.size(), int(h.slot(i)->AnswerCount));
        for (int j = 1; j <= q->answers.size(); ++j)
            QCOMPARE(q->answer(j), h.slot(i)->AnswerLabels[j]->caption());
        QCOMPARE(q->key, h.slot(i)->CorrectLetter);
        QCOMPARE(q->sourceFile, path);
    }
    const Printout printout = h.form.examPrintout();
    QCOMPARE(printout.questions.size(), questions);
    QCOMPARE(printout.examFile, h.form.ExamFile);
}

void LoadedExamTest::questionIdentityWhenAsked_data() {
    QTest::addColumn<QString>("log"); // what the results log holds: "", "this exam", "another"
    QTest::newRow("loading alone") << "";
    QTest::newRow("a log with an attempt on this exam") << "this exam";
    QTest::newRow("a log with another exam's attempt") << "another";
}

// Loading an exam hashes none of its questions, also where the results log
// is read for the last attempt; each question's identity is made when it is
// first asked for, once, and is SHA-256 of its texts as read, each followed
// by a byte 0.
void LoadedExamTest::questionIdentityWhenAsked() {
    QFETCH(QString, log);
    CountedQuestionDigests digests;
    Harness h;
    const QString path = h.write(exam(5, 3));
    if (!log.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        Attempt attempt;
        attempt.time = QDateTime::currentDateTimeUtc().addSecs(-60);
        attempt.file = QStringLiteral("examen.tnr");
        attempt.sha256 =
            log == QLatin1String("this exam")
                ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                : QByteArray(64, 'a');
        attempt.kind = KindExam;
        attempt.verdict = QStringLiteral("Foutloos");
        QVERIFY(ResultsLog(h.dir.path()).append(attempt));
        h.form.setResultsFolder(h.dir.path());
    }
    h.form.loadFile(path);
    QVERIFY(h.desktop.messages.isEmpty());
    QCOMPARE(h.form.LastAttempt.has_value(), log == QLatin1String("this exam"));
    QCOMPARE(digests.made, 0);

    const Exam& loaded = h.form.LoadedExam;
    QCOMPARE(loaded.questions.size(), 5);
    for (int i = 0; i < loaded.questions.size(); ++i) {
        const ExamQuestion& q = loaded.questions.at(i);
        QCryptographicHash expected(QCryptographicHash::Sha256);
        for (const QByteArray& text : QList<QByteArray>{q.question} + q.answers) {
            expected.addData(text);
            expected.addData(QByteArrayView("\0", 1));
        }
        QCOMPARE(q.sha256(), expected.result().toHex());
        QCOMPARE(q.sha256(), expected.result().toHex()); // kept: not made again
        QCOMPARE(digests.made, i + 1);
    }
}

// The exam's digest remembered from an earlier opening (exam/digestcache.h)
// finds the same last attempt and progress as hashing the file does; the
// same file edited in place (the same size, its modification time set back)
// is hashed again and not taken for the exam it was.
void LoadedExamTest::rememberedDigestFindsTheSameAttempts() {
    Harness h;
    const QByteArray bytes = exam(5, 3);
    const QString path = h.write(bytes);
    const ResultsLog log(h.dir.path());
    QVERIFY(log.append(attemptOn(sha256Of(bytes), 300, {1, 2})));
    QVERIFY(log.append(attemptOn(sha256Of(bytes), 200, {2})));
    QVERIFY(log.append(attemptOn(QByteArray(64, 'a'), 100, {3})));
    h.form.setResultsFolder(h.dir.path());

    h.form.loadFile(path); // hashed
    const std::optional<Attempt> hashed = h.form.LastAttempt;
    const ExamProgress progress = examProgress(log.read().attempts, h.form.LoadedExam, PassRule{});
    QVERIFY(hashed);
    QCOMPARE(hashed->wrongSlots(), QList<int>{2});
    // Once the file is older than the coarseness of its times, its digest is remembered.
    QTRY_VERIFY_WITH_TIMEOUT(settledBy(*stampAt(path), clockNs()), 10000);
    h.form.loadFile(path);
    QCOMPARE(DigestCache().find(*stampAt(path)), sha256Of(bytes));
    h.form.loadFile(path); // from the cache
    QCOMPARE(h.form.examSha256(), sha256Of(bytes));
    QCOMPARE(h.form.LastAttempt, hashed);
    const ExamProgress remembered =
        examProgress(log.read().attempts, h.form.LoadedExam, PassRule{});
    QCOMPARE(remembered.states, progress.states);
    QCOMPARE(remembered.counts, progress.counts);
    QVERIFY(h.form.FoutenOverhoren1->isEnabled());

    QByteArray edited = bytes;
    const qsizetype at = edited.indexOf("*A");
    QVERIFY(at >= 0);
    edited[at + 1] = 'B'; // the first key changed
    const qint64 modified = stampAt(path)->mtimeNs;
    h.write(edited);
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(modified / 1000000000), long(modified % 1000000000)}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    QCOMPARE(stampAt(path)->mtimeNs, modified);
    h.form.loadFile(path);
    QCOMPARE(h.form.examSha256(), sha256Of(edited));
    QVERIFY(!h.form.LastAttempt);
    QVERIFY(!h.form.FoutenOverhoren1->isEnabled());
}

void LoadedExamTest::firstOpenHashesOnlyForARecordOfItsSize_data() {
    // The log's records, a letter pair each: 'e' of the exam opened, 'a' and
    // 'b' of others; 'S' of its size, 'T' of another, '.' no size given.
    // "-": no log at all.
    QTest::addColumn<QString>("records");
    QTest::addColumn<bool>("oldIndex"); // an index beside the log as it was written before sizes
    QTest::addColumn<bool>("hashed");
    QTest::newRow("no results log") << "-" << false << false;
    QTest::newRow("an empty log") << "" << false << false;
    QTest::newRow("records of exams of other sizes") << "aTbT" << false << false;
    QTest::newRow("a record of another exam of the same size") << "aTbS" << false << true;
    QTest::newRow("a record of this exam") << "aTeSbT" << false << true;
    QTest::newRow("an old record of this exam, without size") << "e.aT" << false << true;
    QTest::newRow("an old record of another exam, without size") << "aTb." << false << true;
    QTest::newRow("an index of before, records of other sizes") << "aTbT" << true << false;
    QTest::newRow("an index of before, a record of this exam") << "aTeS" << true << true;
}

// The first opening of an exam file (nothing remembered of it) makes its
// digest only when the results log may hold a record of it; the last
// attempt found, and what it enables, is the one its digest finds in the
// whole log.
void LoadedExamTest::firstOpenHashesOnlyForARecordOfItsSize() {
    QFETCH(QString, records);
    QFETCH(bool, oldIndex);
    QFETCH(bool, hashed);
    Harness h;
    const QByteArray bytes = exam(5, 3);
    const QString path = h.write(bytes);
    const QByteArray sha = sha256Of(bytes);
    const ResultsLog log(h.dir.path());
    if (records != QLatin1String("-")) {
        QByteArray lines;
        for (qsizetype i = 0; i + 1 < records.size(); i += 2) {
            const QChar size = records[i + 1];
            lines += recordLine(records[i] == u'e' ? sha : QByteArray(64, records[i].toLatin1()),
                                size == u'S'   ? bytes.size()
                                : size == u'T' ? bytes.size() + 1
                                               : -1,
                                int(i / 2) + 1, int(i));
        }
        QFile file(log.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(lines), lines.size());
    }
    if (oldIndex) {
        // Every record in it, as the index of before says, without sizes.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(log.path()).constData(), &info), 0);
        QFile index(log.path() + QStringLiteral(".index"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("tentor-resultaten-index 1\n" + QByteArray::number(qint64(info.st_size)) + ' ' +
                    QByteArray::number(quint64(info.st_ino)) + '\n');
    }
    h.form.setResultsFolder(h.dir.path());
    h.form.loadFile(path);
    QVERIFY(h.desktop.messages.isEmpty());
    QCOMPARE(!h.form.ExamSha256.isEmpty(), hashed);

    const std::optional<Attempt> expected = lastAttemptOn(log.read().attempts, sha);
    QCOMPARE(h.form.LastAttempt, expected);
    QCOMPARE(expected.has_value(), records.contains(u'e'));
    if (expected)
        QCOMPARE(expected->wrongSlots(), QList<int>{int(records.indexOf(u'e') / 2) + 1});
    QCOMPARE(h.form.FoutenOverhoren1->isEnabled(), expected.has_value());
    // The digest, once asked for, is the file's all the same.
    QCOMPARE(h.form.examSha256(), sha);
}

QTEST_MAIN(LoadedExamTest)
#include "test_loadedexam.moc"
