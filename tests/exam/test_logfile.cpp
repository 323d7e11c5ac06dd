// The results log's file side: concurrent writers, what a cut or overlong
// line costs, something else than a regular file in the place of the log,
// its index or the settings, and the index beside the log against reading
// the whole log.
#include "exam/logfile.h"
#include "exam/logindex.h"
#include "exam/resultslog.h"
#include "exam/settingsfile.h"
#include "pipewatchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tentor;

namespace {

Attempt attempt(const QString& time, char sha = 'a', int errors = 1) {
    Attempt a;
    a.time = QDateTime::fromString(time, Qt::ISODate);
    a.file = QStringLiteral("examen.tnr");
    a.sha256 = QByteArray(64, sha);
    a.kind = KindExam;
    a.answered = {{1, 'A', 'A'}, {2, 'B', 'C'}};
    a.errors = errors;
    a.verdict = QStringLiteral("Geslaagd met %1 fouten").arg(errors);
    a.seconds = 60;
    return a;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile f(path);
    QVERIFY(f.open(mode));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Makes something that is not a regular file at path: "pipe", "folder",
// "device" (a character device node like the null device) or "link to
// device". False when this system does not let the test make it.
bool makeNode(const QString& kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("device"))
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const QString device = path + QStringLiteral(".apparaat");
    return makeNode(QStringLiteral("device"), device) && QFile::link(device, path);
}

bool stillThere(const QString& kind, const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (kind == QLatin1String("pipe"))
        return S_ISFIFO(info.st_mode);
    if (kind == QLatin1String("folder"))
        return S_ISDIR(info.st_mode);
    if (kind == QLatin1String("device"))
        return S_ISCHR(info.st_mode);
    return S_ISLNK(info.st_mode);
}

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT

private slots:
    void concurrentWriters_data();
    void concurrentWriters();
    void cutAndOverlongLines();
    void writeCutShort();
    void notRegularLog_data();
    void notRegularLog();
    void notRegularSettings_data();
    void notRegularSettings();
    void indexFindsWhatTheLogSays_data();
    void indexFindsWhatTheLogSays();
    void hashedOnlyWhenARecordMayBeOfTheExam_data();
    void hashedOnlyWhenARecordMayBeOfTheExam();
};

void TestLogFile::concurrentWriters_data() {
    QTest::addColumn<int>("writers");
    QTest::addColumn<bool>("onShare");
    QTest::newRow("two processes") << 2 << false;
    QTest::newRow("eight processes") << 8 << false;
    QTest::newRow("eight processes on a network share") << 8 << true;
}

// Processes appending at once to one log: every line a whole record, none
// lost, no blank line, each writer's records in its own order.
void TestLogFile::concurrentWriters() {
    QFETCH(int, writers);
    QFETCH(bool, onShare);
    constexpr int PerWriter = 300;
    // A mounted NFS or CIFS folder, where the machine has one: this kernel
    // may have neither file system (see /proc/filesystems).
    const QString share = qEnvironmentVariable("TENTOR_TEST_SHARE");
    if (onShare && share.isEmpty())
        QSKIP("no network share mounted (TENTOR_TEST_SHARE names one)");
    QTemporaryDir dir(onShare ? share + QStringLiteral("/tentor-XXXXXX") : QString());
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("Klas Gedeeld.jsonl");
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int id = 0; id < writers; ++id) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(LOGWRITER),
                 {dir.path(), name, QString::number(id), QString::number(PerWriter)});
        processes.push_back(std::move(p));
    }
    for (auto& p : processes) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    const ResultsLog log(dir.path(), name);
    const QByteArray bytes = fileBytes(log.path());
    QCOMPARE(bytes.count('\n'), writers * PerWriter);
    QVERIFY(!bytes.contains("\n\n"));
    const LogContents contents = log.read();
    QCOMPARE(contents.skipped, 0);
    QCOMPARE(contents.attempts.size(), writers * PerWriter);
    QHash<QString, int> next;
    for (const Attempt& a : contents.attempts) {
        QCOMPARE(a.seconds, next.value(a.file));
        next[a.file] = a.seconds + 1;
    }
    QCOMPARE(next.size(), writers);
}

// A cut line (no line feed at the end) and a line too long to be a record
// are counted as skipped, blank lines not at all; the records around them
// stay, and the next append starts a line of its own.
void TestLogFile::cutAndOverlongLines() {
    QTemporaryDir dir;
    const ResultsLog log(dir.path());
    QVERIFY(log.append(attempt(QStringLiteral("2026-12-18T10:00:00Z"))));
    writeRaw(log.path(), "\n   \n" + QByteArray(MaxLineBytes + 10, 'x') + '\n', QIODevice::Append);
    QVERIFY(log.append(attempt(QStringLiteral("2026-12-18T11:00:00Z"))));
    writeRaw(log.path(), encodeAttempt(attempt(QStringLiteral("2026-12-18T12:00:00Z"))).chopped(9),
             QIODevice::Append);
    LogContents contents = log.read();
    QCOMPARE(contents.skipped, 2);
    QCOMPARE(contents.attempts.size(), 2);
    QVERIFY(log.append(attempt(QStringLiteral("2026-12-18T13:00:00Z"))));
    contents = log.read();
    QCOMPARE(contents.skipped, 2);
    QCOMPARE(contents.attempts.size(), 3);
    QCOMPARE(contents.attempts.last().time.toString(Qt::ISODate),
             QStringLiteral("2026-12-18T13:00:00Z"));
    QCOMPARE(lastAttemptOn(log, QByteArray(64, 'a'))->time, contents.attempts.last().time);
}

// A write that the system cuts short (here: the file-size limit, as a full
// disk would) fails the append; the next record starts a line of its own.
void TestLogFile::writeCutShort() {
    QTemporaryDir dir;
    const ResultsLog log(dir.path());
    QVERIFY(log.append(attempt(QStringLiteral("2026-12-18T10:00:00Z"))));
    const qint64 size = QFile(log.path()).size();
    struct rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(size + 50);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status appended = log.append(attempt(QStringLiteral("2026-12-18T11:00:00Z")));
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldSignal);
    QVERIFY(!appended);
    QVERIFY(appended.errorString().startsWith(
        QStringLiteral("De uitslag kon niet worden bewaard in ")));
    QCOMPARE(QFile(log.path()).size(), size + 50);
    QVERIFY(log.append(attempt(QStringLiteral("2026-12-18T12:00:00Z"))));
    const LogContents contents = log.read();
    QCOMPARE(contents.skipped, 1);
    QCOMPARE(contents.attempts.size(), 2);
    QCOMPARE(contents.attempts.last().time.toString(Qt::ISODate),
             QStringLiteral("2026-12-18T12:00:00Z"));
}

void TestLogFile::notRegularLog_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asIndex"); // in the place of the index, not of the log
    for (const char* kind : {"pipe", "folder", "device", "link to device"}) {
        QTest::addRow("%s as the log", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s as the index", kind) << QString::fromLatin1(kind) << true;
    }
}

// Refused at once, never waited on, and left as it was.
void TestLogFile::notRegularLog() {
    QFETCH(QString, kind);
    QFETCH(bool, asIndex);
    QTemporaryDir dir;
    const ResultsLog log(dir.path());
    const QString node = asIndex ? indexPathOf(log) : log.path();
    if (!makeNode(kind, node))
        QSKIP("this system does not let the test make a device node");
    if (asIndex)
        QVERIFY(log.append(attempt(QStringLiteral("2026-12-18T10:00:00Z"))));
    const test::PipeWatchdog watchdog(QFile::encodeName(node));
    if (asIndex) {
        QVERIFY(lastAttemptOn(log, QByteArray(64, 'a')));
    } else {
        const LogContents contents = log.read();
        QVERIFY(contents.refused);
        QCOMPARE(contents.attempts.size(), 0);
        QVERIFY(!log.append(attempt(QStringLiteral("2026-12-18T10:00:00Z"))));
        QVERIFY(!lastAttemptOn(log, QByteArray(64, 'a')));
    }
    QVERIFY(!watchdog.rescued());
    QVERIFY(stillThere(kind, node));
}

void TestLogFile::notRegularSettings_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("where");
    QTest::newRow("a pipe as the settings")
        << QStringLiteral("pipe") << QStringLiteral("Tentor/proef.conf");
    QTest::newRow("a folder as the settings")
        << QStringLiteral("folder") << QStringLiteral("Tentor/proef.conf");
    QTest::newRow("a pipe as the lock")
        << QStringLiteral("pipe") << QStringLiteral("Tentor/proef.conf.lock");
    QTest::newRow("a pipe as the shared settings")
        << QStringLiteral("pipe") << QStringLiteral("Tentor.conf");
}

// The settings are kept in memory for the run; the thing in their place stays.
void TestLogFile::notRegularSettings() {
    QFETCH(QString, kind);
    QFETCH(QString, where);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Tentor")));
    const QString node = dir.filePath(where);
    QVERIFY(makeNode(kind, node));
    const test::PipeWatchdog watchdog(QFile::encodeName(node));
    {
        const OpenedSettings opened =
            openUserSettings(QStringLiteral("Tentor"), QStringLiteral("proef"));
        QVERIFY(opened.refused);
        QCOMPARE(opened.path, dir.filePath(QStringLiteral("Tentor/proef.conf")));
        opened.settings->setValue(QStringLiteral("a/b"), 7);
        QCOMPARE(opened.settings->value(QStringLiteral("a/b")).toInt(), 7);
    }
    QVERIFY(!watchdog.rescued());
    QVERIFY(stillThere(kind, node));
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Tentor")} +
                 (where == QLatin1String("Tentor.conf") ? QStringList{where} : QStringList{}));
}

void TestLogFile::indexFindsWhatTheLogSays_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("no index yet") << QString();
    QTest::newRow("index up to date") << QStringLiteral("twice");
    QTest::newRow("log grown by another writer") << QStringLiteral("grown");
    QTest::newRow("an older record appended last") << QStringLiteral("older");
    QTest::newRow("two records of one second") << QStringLiteral("tie");
    QTest::newRow("index spoiled") << QStringLiteral("spoiled");
    QTest::newRow("index of a longer log") << QStringLiteral("shortened");
    QTest::newRow("log replaced by another") << QStringLiteral("replaced");
    QTest::newRow("index points at the wrong line") << QStringLiteral("shifted");
}

// Whatever happened to the log or the index since, the last attempt found
// through the index is the one that reading the whole log gives.
void TestLogFile::indexFindsWhatTheLogSays() {
    QFETCH(QString, change);
    QTemporaryDir dir;
    const ResultsLog log(dir.path());
    for (int i = 0; i < 6; ++i)
        QVERIFY(log.append(
            attempt(QStringLiteral("2026-12-18T1%1:00:00Z").arg(i), i % 2 ? 'b' : 'a', i)));
    const QByteArray a(64, 'a');
    const QByteArray b(64, 'b');
    const QByteArray c(64, 'c');
    QVERIFY(lastAttemptOn(log, a)); // writes the index
    QVERIFY(QFile::exists(indexPathOf(log)));
    if (change == QLatin1String("grown") || change == QLatin1String("older") ||
        change == QLatin1String("tie")) {
        const QString time =
            change == QLatin1String("older") ? QStringLiteral("2026-12-17T09:00:00Z")
            : change == QLatin1String("tie") ? QStringLiteral("2026-12-18T14:00:00Z")
                                             : QStringLiteral("2026-12-19T09:00:00Z");
        writeRaw(log.path(), encodeAttempt(attempt(time, 'a', 9)), QIODevice::Append);
        writeRaw(log.path(), encodeAttempt(attempt(time, 'c', 3)), QIODevice::Append);
    } else if (change == QLatin1String("spoiled")) {
        writeRaw(indexPathOf(log), "tentor-resultaten-index 1\nzomaar wat\n",
                 QIODevice::WriteOnly | QIODevice::Truncate);
    } else if (change == QLatin1String("shortened") || change == QLatin1String("replaced")) {
        QByteArray bytes;
        for (int i = 0; i < 3; ++i)
            bytes += encodeAttempt(
                attempt(QStringLiteral("2026-11-0%1T10:00:00Z").arg(i + 1), 'a', 20 + i));
        if (change == QLatin1String("replaced")) // a new file, longer than the old one
            for (int i = 0; i < 6; ++i)
                bytes += encodeAttempt(attempt(QStringLiteral("2026-10-01T10:00:00Z"), 'c', i));
        QVERIFY(QFile::remove(log.path()));
        writeRaw(log.path(), bytes, QIODevice::WriteOnly);
    } else if (change == QLatin1String("shifted")) {
        // The same size and file, other lines: the index's offsets point amiss.
        QByteArray bytes = fileBytes(log.path());
        const qsizetype first = bytes.indexOf('\n') + 1;
        bytes = bytes.mid(first) + bytes.left(first);
        writeRaw(log.path(), bytes, QIODevice::ReadWrite);
    }
    const QList<Attempt> all = log.read().attempts;
    for (const QByteArray& sha : {a, b, c}) {
        const std::optional<Attempt> expected = lastAttemptOn(all, sha);
        const std::optional<Attempt> found = lastAttemptOn(log, sha);
        QCOMPARE(found.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*found, *expected);
    }
}

// The log's records as letters: the exam's digest ('e' is the exam opened)
// and its size ('.' none, as before sizes were logged; 'S' the opened exam's
// size, 'T' another), each letter pair one record.
void appendRecords(const ResultsLog& log, const QString& records, int from = 0) {
    for (qsizetype i = 0; i + 1 < records.size(); i += 2) {
        Attempt a = attempt(
            QStringLiteral("2026-12-18T10:%1:00Z").arg(from + i / 2, 2, 10, QLatin1Char('0')),
            records[i].toLatin1(), int(from + i / 2));
        const QChar size = records[i + 1];
        a.bytes = size == u'S' ? 150 : size == u'T' ? 151 : -1;
        QVERIFY(log.append(a));
    }
}

void TestLogFile::hashedOnlyWhenARecordMayBeOfTheExam_data() {
    QTest::addColumn<QString>("records");  // as appendRecords takes them
    QTest::addColumn<QString>("change");   // after a first look-up (of another exam): see below
    QTest::addColumn<QString>("appended"); // records appended after that look-up
    QTest::addColumn<qint64>("bytes");     // the opened exam's size as known (-1: not known)
    QTest::addColumn<bool>("hashed");
    QTest::newRow("log empty") << QString() << QString() << QString() << qint64(150) << false;
    QTest::newRow("only other sizes") << "aTbT" << QString() << QString() << qint64(150) << false;
    QTest::newRow("a record of the same size, other bytes")
        << "aTbS" << QString() << QString() << qint64(150) << true;
    QTest::newRow("a record of this exam")
        << "aTeSbT" << QString() << QString() << qint64(150) << true;
    QTest::newRow("an old record without size, of another exam")
        << "aTb." << QString() << QString() << qint64(150) << true;
    QTest::newRow("an old record of this exam")
        << "e.aT" << QString() << QString() << qint64(150) << true;
    QTest::newRow("the exam's size not known")
        << "aTbT" << QString() << QString() << qint64(-1) << true;
    QTest::newRow("the index kept, other sizes appended")
        << "aT" << QStringLiteral("kept") << "bT" << qint64(150) << false;
    QTest::newRow("the index kept, this exam in it")
        << "aTeS" << QStringLiteral("kept") << QString() << qint64(150) << true;
    QTest::newRow("the index kept, an old record in it")
        << "aTb." << QStringLiteral("kept") << QString() << qint64(150) << true;
    QTest::newRow("the index kept, this exam appended by another writer")
        << "aT" << QStringLiteral("kept") << "eS" << qint64(150) << true;
    QTest::newRow("an index of the first form, over other sizes")
        << "aTbT" << QStringLiteral("first form") << QString() << qint64(150) << false;
    QTest::newRow("an index of the first form, over this exam")
        << "eSbT" << QStringLiteral("first form") << QString() << qint64(150) << true;
    QTest::newRow("log replaced by a shorter one with this exam")
        << "aTbTaTbT" << QStringLiteral("replaced") << "eS" << qint64(150) << true;
    // As when a longer log is copied over it: the same file, other lines.
    QTest::newRow("log emptied in place, then longer with this exam")
        << "aTbT" << QStringLiteral("emptied") << "eSaTbTaT" << qint64(150) << true;
    QTest::newRow("log emptied in place, then longer with other sizes")
        << "eSbT" << QStringLiteral("emptied") << "aTbTaTbT" << qint64(150) << false;
    QTest::newRow("index spoiled, the log of other sizes")
        << "aTbT" << QStringLiteral("spoiled") << QString() << qint64(150) << false;
}

// The exam (digest 'e', 150 bytes) is hashed only when a record of its size,
// or one that does not give a size, is in the log; the attempt found is the
// one that reading the whole log by digest gives, and so is that of every
// exam after it, through the index saved on the way.
void TestLogFile::hashedOnlyWhenARecordMayBeOfTheExam() {
    QFETCH(QString, records);
    QFETCH(QString, change);
    QFETCH(QString, appended);
    QFETCH(qint64, bytes);
    QFETCH(bool, hashed);
    QTemporaryDir dir;
    const ResultsLog log(dir.path());
    writeRaw(log.path(), QByteArray(), QIODevice::WriteOnly);
    appendRecords(log, records);
    if (!change.isEmpty()) {
        QVERIFY(!lastAttemptOn(log, QByteArray(64, 'f'))); // writes the index
        QVERIFY(QFile::exists(indexPathOf(log)));
    }
    if (change == QLatin1String("first form")) {
        // As the index was written before it kept sizes: the newest record per digest.
        // Here none: read as the first form was, it would say that no record is of the exam.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(log.path()).constData(), &info), 0);
        const QByteArray index = "tentor-resultaten-index 1\n" +
                                 QByteArray::number(qint64(info.st_size)) + ' ' +
                                 QByteArray::number(quint64(info.st_ino)) + '\n';
        writeRaw(indexPathOf(log), index, QIODevice::WriteOnly | QIODevice::Truncate);
    } else if (change == QLatin1String("replaced")) {
        QVERIFY(QFile::remove(log.path()));
        writeRaw(log.path(), QByteArray(), QIODevice::WriteOnly);
    } else if (change == QLatin1String("emptied")) {
        writeRaw(log.path(), QByteArray(), QIODevice::WriteOnly | QIODevice::Truncate);
    } else if (change == QLatin1String("spoiled")) {
        writeRaw(indexPathOf(log), "tentor-resultaten-index 3\n1 2 0\nbytes zomaar\nlast\n",
                 QIODevice::WriteOnly | QIODevice::Truncate);
    }
    appendRecords(log, appended, 30);

    const QByteArray e(64, 'e');
    int digests = 0;
    const std::optional<Attempt> found = lastAttemptOn(log, bytes, [&]() -> const QByteArray& {
        ++digests;
        return e;
    });
    const QList<Attempt> all = log.read().attempts;
    QCOMPARE(digests, hashed ? 1 : 0);
    QCOMPARE(found, lastAttemptOn(all, e));
    const bool recordsKept = change != QLatin1String("emptied");
    QCOMPARE(found.has_value(), (recordsKept && records.contains(u'e')) || appended.contains(u'e'));
    // The index saved on the way knows the others as the log does.
    for (const char other : {'a', 'b', 'e', 'f'})
        QCOMPARE(lastAttemptOn(log, QByteArray(64, other)),
                 lastAttemptOn(all, QByteArray(64, other)));
    if (QFileInfo(log.path()).size() > 0)
        QVERIFY(fileBytes(indexPathOf(log)).startsWith("tentor-resultaten-index 3\n"));
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "test_logfile.moc"
