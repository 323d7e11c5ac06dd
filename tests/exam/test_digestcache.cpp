// The digests remembered between openings (exam/digestcache.h): a file
// opened again unchanged takes its digest from the cache without hashing;
// every change of the file, a copy of it, a file changed within one clock
// step, and a cache that is damaged, foreign or no regular file make the
// digest come from the bytes again.
//
// A digest that can only have come from the cache is planted in it (Planted,
// not the file's), so that each test sees whether the bytes were hashed.
#include "exam/digestcache.h"
#include "filedigests.h"
#include "nonregularfiles.h"
#include "pipewatchdog.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tentor;
using namespace tentor::test;

namespace {

const QByteArray Planted(64, 'e');
constexpr qint64 Second = 1000000000;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// Sets the modification time of the file at path to the nanosecond.
bool setModified(const QString& path, qint64 ns) {
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / Second), long(ns % Second)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

bool settledNow(const QString& path) {
    const std::optional<FileStamp> stamp = stampAt(path);
    return stamp && settledBy(*stamp, clockNs());
}

// The digest of the file at path as the window makes it: read in pieces
// through a FileDigest on cache.
QByteArray digestOf(const QString& path, const DigestCache& cache, bool readError = false) {
    FileDigest digest(cache);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    digest.begin(file);
    while (!file.atEnd())
        digest.addData(file.read(7));
    digest.end(file, readError);
    return digest.hexResult();
}

const QByteArray Exam = "Welk kanaal?\n#A\nKanaal 16\n#B\nKanaal 70\n*A\n";
const QByteArray SameSize = "Welk kanaal?\n#A\nKanaal 70\n#B\nKanaal 16\n*B\n";

} // namespace

class TestDigestCache : public QObject {
    Q_OBJECT
private slots:
    void init();
    void anUnchangedFileIsNotHashedAgain();
    void aDigestMadeIsRemembered();
    void aChangedFileIsHashedAgain_data();
    void aChangedFileIsHashedAgain();
    void onlySettledFilesAreTrusted_data();
    void onlySettledFilesAreTrusted();
    void aReadThatIsNotWholeIsNotRemembered_data();
    void aReadThatIsNotWholeIsNotRemembered();
    void bytesNotFromAFileAreHashed();
    void aCacheEntryIsTakenOnlyWhenSound_data();
    void aCacheEntryIsTakenOnlyWhenSound();
    void aCacheThatIsNoFileIsLeftAlone_data();
    void aCacheThatIsNoFileIsLeftAlone();
    void theCacheStaysSmall();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString exam_;
    std::optional<DigestCache> cache_;
    // The exam written and old enough for its digest to be remembered.
    void settledExam();
};

void TestDigestCache::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    exam_ = dir_->filePath(QStringLiteral("examen.tnr"));
    cache_.emplace(dir_->filePath(QStringLiteral("cache/sha256-cache")));
}

void TestDigestCache::settledExam() {
    QVERIFY(writeFile(exam_, Exam));
    QTRY_VERIFY_WITH_TIMEOUT(settledNow(exam_), 10000);
}

void TestDigestCache::anUnchangedFileIsNotHashedAgain() {
    settledExam();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(cache_->store(*stampAt(exam_), Planted, clockNs()));
    QCOMPARE(digestOf(exam_, *cache_), Planted);
    // The program's own cache is where the test's environment puts it, never the real home.
    QVERIFY(!qEnvironmentVariable("XDG_CACHE_HOME").isEmpty());
    QVERIFY(DigestCache::defaultPath().startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + u'/'));
}

void TestDigestCache::aDigestMadeIsRemembered() {
    settledExam();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cache_->find(*stampAt(exam_)), QByteArray());
    QCOMPARE(digestOf(exam_, *cache_), sha256Of(Exam));
    QCOMPARE(cache_->find(*stampAt(exam_)), sha256Of(Exam));
    // Remembered once per file: hashing it again replaces the entry.
    QVERIFY(cache_->store(*stampAt(exam_), Planted, clockNs()));
    QCOMPARE(digestOf(exam_, *cache_), Planted);
}

// What the file becomes after its digest was remembered (Planted).
void TestDigestCache::aChangedFileIsHashedAgain_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("the same size, its modification time set back") << "rewrite" << SameSize;
    QTest::newRow("a copy with the same times (another file number)") << "copy" << Exam;
    QTest::newRow("another file renamed into its place") << "rename" << SameSize;
    QTest::newRow("its modification time set forward only") << "touch" << Exam;
}

void TestDigestCache::aChangedFileIsHashedAgain() {
    QFETCH(QString, change);
    QFETCH(QByteArray, bytes);
    settledExam();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(cache_->store(*stampAt(exam_), Planted, clockNs()));
    const FileStamp before = *stampAt(exam_);
    QString opened = exam_;
    if (change == QLatin1String("rewrite")) {
        QVERIFY(writeFile(exam_, bytes));
        QVERIFY(setModified(exam_, before.mtimeNs));
        QCOMPARE(stampAt(exam_)->mtimeNs, before.mtimeNs);
        QCOMPARE(stampAt(exam_)->size, before.size);
    } else if (change == QLatin1String("copy")) {
        opened = dir_->filePath(QStringLiteral("kopie.tnr"));
        QVERIFY(QFile::copy(exam_, opened));
        QVERIFY(setModified(opened, before.mtimeNs));
    } else if (change == QLatin1String("rename")) {
        const QString other = dir_->filePath(QStringLiteral("nieuw.tnr"));
        QVERIFY(writeFile(other, bytes));
        QVERIFY(setModified(other, before.mtimeNs));
        QVERIFY(QFile::remove(exam_));
        QVERIFY(QFile::rename(other, exam_));
    } else {
        QVERIFY(setModified(exam_, before.mtimeNs + 60 * Second));
    }
    QCOMPARE(digestOf(opened, *cache_), sha256Of(bytes));
}

// The racy case: the digest of a file whose change time is not older than
// the coarseness of file times could be of the bytes before a second change
// in the same step.
void TestDigestCache::onlySettledFilesAreTrusted_data() {
    QTest::addColumn<qint64>("ctimeNs");
    QTest::addColumn<qint64>("checkedAfterNs"); // after the change time
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("trusted");
    const qint64 t = qint64(1767225600) * Second + 123456789; // nanoseconds in its times
    const qint64 step = fileClockStepNs();
    QTest::newRow("in the same step") << t << qint64(0) << true << false;
    QTest::newRow("one clock step later") << t << step + 1 << true << false;
    QTest::newRow("more than a clock step later") << t << step + 2 << true << true;
    QTest::newRow("whole seconds, 1.5 s later") << t - 123456789 << Second * 3 / 2 << true << false;
    QTest::newRow("whole seconds, 2 s and a step later")
        << t - 123456789 << 2 * Second + step + 1 << true << true;
    QTest::newRow("on a network share, an hour later") << t << 3600 * Second << false << false;
    QTest::newRow("changed after it was checked") << t << -Second << true << false;
}

void TestDigestCache::onlySettledFilesAreTrusted() {
    QFETCH(qint64, ctimeNs);
    QFETCH(qint64, checkedAfterNs);
    QFETCH(bool, local);
    QFETCH(bool, trusted);
    const FileStamp stamp{2049, 77, 300, ctimeNs, ctimeNs, local};
    QCOMPARE(settledBy(stamp, ctimeNs + checkedAfterNs), trusted);
    QCOMPARE(cache_->store(stamp, Planted, ctimeNs + checkedAfterNs), trusted);
    QCOMPARE(cache_->find(stamp), trusted ? Planted : QByteArray());
}

void TestDigestCache::aReadThatIsNotWholeIsNotRemembered_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a read error") << "error";
    QTest::newRow("grown while read") << "grown";
    QTest::newRow("rewritten while read, same size") << "rewritten";
    // As the reader after its fortieth question when the rest of the file fails to read.
    QTest::newRow("only a first part read, without an error") << "part";
}

void TestDigestCache::aReadThatIsNotWholeIsNotRemembered() {
    QFETCH(QString, how);
    settledExam();
    if (QTest::currentTestFailed())
        return;
    FileDigest digest(*cache_);
    QFile file(exam_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    digest.begin(file);
    const QByteArray read = how == QLatin1String("part") ? file.read(10) : file.readAll();
    digest.addData(read);
    if (how == QLatin1String("grown")) {
        QFile more(exam_);
        QVERIFY(more.open(QIODevice::Append));
        QVERIFY(more.write("Nog een vraag?\n") > 0);
    } else if (how == QLatin1String("rewritten")) {
        QVERIFY(writeFile(exam_, SameSize));
    }
    digest.end(file, how == QLatin1String("error"));
    QCOMPARE(digest.hexResult(), sha256Of(read));
    QVERIFY(!QFile::exists(cache_->path()));
}

void TestDigestCache::bytesNotFromAFileAreHashed() {
    QByteArray bytes = Exam;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    FileDigest digest(*cache_);
    digest.begin(buffer);
    digest.addData(buffer.readAll());
    digest.end(buffer, false);
    QCOMPARE(digest.hexResult(), sha256Of(Exam));
    QVERIFY(!QFile::exists(cache_->path()));
    digest.reset();
    QVERIFY(!digest.pending());
    QCOMPARE(digest.hexResult(), QByteArray());
}

// The cache file as the program or something else left it. STAMP stands for
// the exam's stamp, CHECKED for a time it was settled by, RACY for its own
// change time (checked within the same step of the clock), LATER for an hour
// after now, and HEX for Planted, as the program writes them.
void TestDigestCache::aCacheEntryIsTakenOnlyWhenSound_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");    // Planted is still taken from it
    QTest::addColumn<bool>("replaced"); // the program may write it again
    const QByteArray head = "tentor-sha256-cache 1\n";
    QTest::newRow("as written") << head + "STAMP CHECKED HEX\n" << true << true;
    QTest::newRow("a fresh file: checked in the step it was changed") << head + "STAMP RACY HEX\n"
                                                                      << false << true;
    // The clock was set back since: the file's times can come again for other bytes.
    QTest::newRow("checked an hour after now") << head + "STAMP LATER HEX\n" << false << true;
    QTest::newRow("the entry cut short") << head + "STAMP CHECKED HEX" << false << true;
    QTest::newRow("a digest of 63 digits") << head + "STAMP CHECKED HEXX\n" << false << true;
    QTest::newRow("a digest in capitals") << head + "STAMP CHECKED EEEE\n" << false << true;
    QTest::newRow("a letter in a number") << head + "STAMP CHECKEDx HEX\n" << false << true;
    QTest::newRow("a field too many") << head + "STAMP CHECKED HEX 1\n" << false << true;
    QTest::newRow("a plus sign") << head + "+STAMP CHECKED HEX\n" << false << true;
    QTest::newRow("bytes 0 and 255 before a good entry")
        << head + QByteArray("\0\xff\xfe garbage\n", 12) + "STAMP CHECKED HEX\n"
        << true << true;
    QTest::newRow("another program's file") << QByteArray("STAMP CHECKED HEX\n") << false << false;
    QTest::newRow("another version")
        << QByteArray("tentor-sha256-cache 2\nSTAMP CHECKED HEX\n") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("larger than a cache can be")
        << head + "STAMP CHECKED HEX\n" + QByteArray(DigestCache::MaxBytes, '#') << false << false;
}

void TestDigestCache::aCacheEntryIsTakenOnlyWhenSound() {
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QFETCH(bool, replaced);
    settledExam();
    if (QTest::currentTestFailed())
        return;
    const FileStamp s = *stampAt(exam_);
    const QByteArray stamp = QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) +
                             ' ' + QByteArray::number(s.size) + ' ' +
                             QByteArray::number(s.mtimeNs) + ' ' + QByteArray::number(s.ctimeNs);
    content.replace("STAMP CHECKED", stamp + ' ' + QByteArray::number(clockNs()));
    content.replace("STAMP LATER", stamp + ' ' + QByteArray::number(clockNs() + 3600 * Second));
    content.replace("STAMP RACY", stamp + ' ' + QByteArray::number(s.ctimeNs));
    content.replace("HEXX", Planted.left(63));
    content.replace("EEEE", Planted.toUpper());
    content.replace("HEX", Planted);
    QVERIFY(QDir().mkpath(QFileInfo(cache_->path()).path()));
    QVERIFY(writeFile(cache_->path(), content));

    QCOMPARE(digestOf(exam_, *cache_), found ? Planted : sha256Of(Exam));
    QFile file(cache_->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    if (replaced) {
        // Written again whole: the digest made is found the next time.
        QVERIFY(after.startsWith("tentor-sha256-cache 1\n"));
        QVERIFY(after.endsWith('\n'));
        QVERIFY(!found || after == content);
        QCOMPARE(digestOf(exam_, *cache_), found ? Planted : sha256Of(Exam));
        QCOMPARE(cache_->find(s), found ? Planted : sha256Of(Exam));
    } else {
        QCOMPARE(after, content);
    }
}

void TestDigestCache::aCacheThatIsNoFileIsLeftAlone_data() {
    QTest::addColumn<NotRegular>("kind");
    QTest::newRow("a folder") << NotRegular::Folder;
    QTest::newRow("a named pipe") << NotRegular::Pipe;
    QTest::newRow("a link to a named pipe") << NotRegular::LinkToPipe;
    QTest::newRow("a device") << NotRegular::Device;
}

void TestDigestCache::aCacheThatIsNoFileIsLeftAlone() {
    QFETCH(NotRegular, kind);
    settledExam();
    if (QTest::currentTestFailed())
        return;
    const QString path = dir_->filePath(QStringLiteral("cache"));
    if (!makeNotRegular(kind, path))
        QSKIP("cannot make it here (a device needs root)");
    const mode_t type = typeAt(path);
    const DigestCache cache(path);
    const PipeWatchdog watchdog(QFile::encodeName(path));
    QCOMPARE(cache.find(*stampAt(exam_)), QByteArray());
    QCOMPARE(digestOf(exam_, cache), sha256Of(Exam));
    QVERIFY(!cache.store(*stampAt(exam_), sha256Of(Exam), clockNs()));
    QVERIFY(!watchdog.rescued());
    QCOMPARE(typeAt(path), type);
    QCOMPARE(QFileInfo(path).isSymLink(), kind == NotRegular::LinkToPipe);
}

// Every file the program ever opened would otherwise pile up: the oldest go,
// and the file stays below the size that is read, even with the longest numbers
// (the time checked is now, as long as the longest number while it has 19 digits).
void TestDigestCache::theCacheStaysSmall() {
    const qint64 longest = std::numeric_limits<qint64>::max() - 2 * Second;
    const qint64 checked = clockNs();
    QCOMPARE(QByteArray::number(checked).size(), QByteArray::number(longest).size());
    const auto stamp = [&](int n) {
        return FileStamp{
            std::numeric_limits<quint64>::max(), quint64(n), longest, -longest, -longest, true};
    };
    for (int n = 0; n <= DigestCache::MaxEntries; ++n)
        QVERIFY(cache_->store(stamp(n), sha256Of(QByteArray::number(n)), checked));
    QVERIFY(QFileInfo(cache_->path()).size() <= DigestCache::MaxBytes);
    QCOMPARE(cache_->find(stamp(0)), QByteArray());
    QCOMPARE(cache_->find(stamp(1)), sha256Of("1"));
    QCOMPARE(cache_->find(stamp(DigestCache::MaxEntries)),
             sha256Of(QByteArray::number(DigestCache::MaxEntries)));
}

QTEST_GUILESS_MAIN(TestDigestCache)
#include "test_digestcache.moc"
