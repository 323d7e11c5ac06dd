#pragma once

#include "system/filestamp.h"
#include "system/sha256.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;

// The digests of files hashed before, so that opening the same file again
// does not read all of it through SHA-256 once more: a small file in the
// user's cache folder, one line per file, keyed by what the system tells of
// the file (system/filestamp.h: device, file number, size, modification and
// change times). Qt Core only.
//
// An entry is trusted only when the file's change time lies further before
// the moment its stamp was taken than the file system's times can be coarse
// (the racy case: a file changed twice within one step of the clock keeps
// its times, so a digest taken in that step could be of the bytes before the
// second change). Such a file is hashed again on every opening until it is
// older, and only then remembered. An entry checked later than the clock's
// now (the clock was set back since) is not trusted either. Files on a network share or a file
// system in user space are never remembered: their times come from another clock.
//
// The cache is only a shortcut: a file that is missing, damaged, no regular
// file, too large or not made by the program reads as empty and costs only
// the shortcut; one not made by the program (it does not start with the
// program's first line) is never replaced.

namespace tentor {

// A digest to remember: of the file of this stamp, made at checkedNs (clockNs()).
struct RememberedDigest {
    FileStamp stamp;
    QByteArray hex; // 64 lower-case hex digits
    qint64 checkedNs = 0;
};

class DigestCache {
public:
    static constexpr int MaxEntries = 256;
    static constexpr qint64 MaxBytes = 64 * 1024; // read at most this much

    // The cache at path; by default the program's own in the user's cache
    // folder (QStandardPaths::CacheLocation).
    explicit DigestCache(QString path = defaultPath());
    static QString defaultPath();
    const QString& path() const { return path_; }

    // The digest (64 lower-case hex digits) remembered for the file of this
    // stamp, when it can be trusted; empty otherwise.
    QByteArray find(const FileStamp& stamp) const;
    // Remembers hex as the digest of the file of this stamp, taken at
    // checkedNs (clockNs()): only when it can be trusted later (settled), in
    // place of what was remembered of the same file before. The oldest
    // entries go beyond MaxEntries. False when nothing was written.
    bool store(const FileStamp& stamp, const QByteArray& hex, qint64 checkedNs) const;
    // The same for several files at once, written once.
    bool store(const QList<RememberedDigest>& digests) const;

private:
    QString path_;
};

// How long after a change a file's times can still be those of the next
// change: one step of the system's file clock plus the steps of its file
// system's times, as far as the stamp shows them (whole seconds: two).
qint64 timestampMarginNs(const FileStamp& stamp);
// Whether a digest made of the file of this stamp at checkedNs is of the
// bytes every later opening with the same stamp reads (the file is local and
// its change time lies more than timestampMarginNs before checkedNs).
bool settledBy(const FileStamp& stamp, qint64 checkedNs);
// Whether a digest made of `bytesRead` bytes of the file stamped `before` it
// was read is that file's: it was read to its end without an error, and its
// stamp `after` the reading is the same.
bool readWhole(const FileStamp& before, const std::optional<FileStamp>& after, qint64 bytesRead,
               bool readError);

// The SHA-256 of an exam file's bytes as they are read: kept and hashed only
// when first asked for (LazySha256), or, when the cache remembers this very
// file, taken from there without hashing. A digest made is remembered when
// the file was not changed while it was read and the reading did not fail.
//
//     digest.begin(file); ...; digest.addData(bytes); ...; digest.end(file, readError);
//     digest.hexResult();   // when a record needs it
class FileDigest {
public:
    explicit FileDigest(DigestCache cache = DigestCache());

    // Forgets everything; not pending.
    void reset();
    // Starts over for the bytes of source; a QFile's file is stamped.
    void begin(QIODevice& source);
    void addData(QByteArrayView bytes) {
        bytes_.addData(bytes);
        size_ += bytes.size();
    }
    // After the last byte, before source is closed.
    void end(QIODevice& source, bool readError);
    bool pending() const { return pending_; }
    // How many bytes the digest is of (known without hashing them).
    qint64 size() const { return size_; }
    // 64 lower-case hex digits; empty when not pending.
    const QByteArray& hexResult();

private:
    DigestCache cache_;
    LazySha256 bytes_;
    std::optional<FileStamp> stamp_; // of the file being read, when it can be remembered
    qint64 checkedNs_ = 0;           // when stamp_ was taken
    QByteArray hex_;
    qint64 size_ = 0;
    bool pending_ = false;
};

} // namespace tentor
