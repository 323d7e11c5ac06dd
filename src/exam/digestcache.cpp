#include "exam/digestcache.h"

#include "exam/regularfile.h"
#include "exam/safesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

namespace tentor {

namespace {

const QByteArray Magic = QByteArrayLiteral("tentor-sha256-cache 1");
const QString CacheFileName = QStringLiteral("sha256-cache");

struct Entry {
    FileStamp stamp;
    qint64 checkedNs = 0;
    QByteArray hex;
};

struct CacheFile {
    QList<Entry> entries; // oldest first
    bool ours = true;     // missing, or made by the program: it may be written
};

bool isHexDigest(QByteArrayView text) {
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A whole number as the program writes it: digits, a minus sign first only when allowed.
bool number(QByteArrayView text, qint64& value, bool mayBeNegative) {
    if (text.isEmpty() || text.front() == '+' || (!mayBeNegative && text.front() == '-'))
        return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool unsignedNumber(QByteArrayView text, quint64& value) {
    if (text.isEmpty() || text.front() == '+' || text.front() == '-')
        return false;
    bool ok = false;
    value = text.toULongLong(&ok);
    return ok;
}

std::optional<Entry> decodeEntry(QByteArrayView line) {
    const QList<QByteArray> f = line.toByteArray().split(' ');
    Entry e;
    if (f.size() != 7 || !unsignedNumber(f[0], e.stamp.device) ||
        !unsignedNumber(f[1], e.stamp.inode) || !number(f[2], e.stamp.size, false) ||
        !number(f[3], e.stamp.mtimeNs, true) || !number(f[4], e.stamp.ctimeNs, true) ||
        !number(f[5], e.checkedNs, true) || !isHexDigest(f[6]))
        return std::nullopt;
    e.hex = f[6];
    return e;
}

QByteArray encodeEntry(const Entry& e) {
    const FileStamp& s = e.stamp;
    return QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) + ' ' +
           QByteArray::number(s.size) + ' ' + QByteArray::number(s.mtimeNs) + ' ' +
           QByteArray::number(s.ctimeNs) + ' ' + QByteArray::number(e.checkedNs) + ' ' + e.hex +
           '\n';
}

// The cache as it is on disk. Lines that are no entry are left out.
CacheFile readCache(const QString& path) {
    CacheFile cache;
    const RegularFile opened = openRegularFile(path);
    if (!opened) {
        // Missing: an empty cache that may be made. Anything else is left alone.
        cache.ours = !opened.notRegular && !QFileInfo::exists(path);
        return cache;
    }
    const QByteArray bytes = opened.file->read(DigestCache::MaxBytes + 1);
    if (bytes.size() > DigestCache::MaxBytes || !bytes.startsWith(Magic + '\n')) {
        cache.ours = false;
        return cache;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    // The last piece follows the last line feed: empty, or a line cut short.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        if (std::optional<Entry> e = decodeEntry(lines[i]))
            cache.entries.append(std::move(*e));
    return cache;
}

} // namespace

qint64 timestampMarginNs(const FileStamp& stamp) {
    constexpr qint64 second = 1000000000;
    const auto fraction = [](qint64 ns) { return ((ns % second) + second) % second; };
    const qint64 m = fraction(stamp.mtimeNs);
    const qint64 c = fraction(stamp.ctimeNs);
    // Times of whole seconds: a file system that keeps seconds, or two of them.
    qint64 step = 2 * second;
    if (m != 0 || c != 0) {
        // The coarsest power of ten that both times are multiples of.
        step = 1;
        while (step < second / 10 && m % (step * 10) == 0 && c % (step * 10) == 0)
            step *= 10;
    }
    return step + fileClockStepNs();
}

bool settledBy(const FileStamp& stamp, qint64 checkedNs) {
    return stamp.local && stamp.ctimeNs < checkedNs - timestampMarginNs(stamp);
}

bool readWhole(const FileStamp& before, const std::optional<FileStamp>& after, qint64 bytesRead,
               bool readError) {
    return !readError && after == before && bytesRead == before.size;
}

DigestCache::DigestCache(QString path) : path_(std::move(path)) {}

QString DigestCache::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/' + CacheFileName;
}

QByteArray DigestCache::find(const FileStamp& stamp) const {
    if (!stamp.local || path_.isEmpty())
        return {};
    const CacheFile cache = readCache(path_);
    const qint64 now = clockNs();
    for (qsizetype i = cache.entries.size() - 1; i >= 0; --i) {
        const Entry& e = cache.entries.at(i);
        // Checked later than now: the clock was set back since, so the
        // file's times may have come again for other bytes.
        if (e.stamp.device == stamp.device && e.stamp.inode == stamp.inode)
            return e.stamp == stamp && settledBy(e.stamp, e.checkedNs) && e.checkedNs <= now
                       ? e.hex
                       : QByteArray();
    }
    return {};
}

bool DigestCache::store(const FileStamp& stamp, const QByteArray& hex, qint64 checkedNs) const {
    return store(QList<RememberedDigest>{{stamp, hex, checkedNs}});
}

bool DigestCache::store(const QList<RememberedDigest>& digests) const {
    QList<RememberedDigest> kept;
    for (const RememberedDigest& d : digests)
        if (isHexDigest(d.hex) && settledBy(d.stamp, d.checkedNs))
            kept.append(d);
    if (path_.isEmpty() || kept.isEmpty())
        return false;
    CacheFile cache = readCache(path_);
    if (!cache.ours)
        return false;
    for (const RememberedDigest& d : kept) {
        cache.entries.removeIf([&](const Entry& e) {
            return e.stamp.device == d.stamp.device && e.stamp.inode == d.stamp.inode;
        });
        cache.entries.append({d.stamp, d.checkedNs, d.hex});
    }
    if (cache.entries.size() > MaxEntries)
        cache.entries.remove(0, cache.entries.size() - MaxEntries);
    QByteArray bytes = Magic + '\n';
    for (const Entry& e : cache.entries)
        bytes += encodeEntry(e);
    QDir().mkpath(QFileInfo(path_).path());
    return saveFile(path_, bytes); // a folder that cannot be written: no shortcut
}

FileDigest::FileDigest(DigestCache cache) : cache_(std::move(cache)) {}

void FileDigest::reset() {
    bytes_.reset();
    stamp_.reset();
    checkedNs_ = 0;
    hex_ = QByteArray();
    size_ = 0;
    pending_ = false;
}

void FileDigest::begin(QIODevice& source) {
    reset();
    pending_ = true;
    bytes_.begin(source.isSequential() ? 0 : source.size());
    const auto* file = qobject_cast<QFile*>(&source);
    if (!file || file->handle() < 0 || source.isSequential() || source.pos() != 0)
        return;
    // The clock first: a change after it gives the file a change time that
    // settledBy() does not trust.
    checkedNs_ = clockNs();
    stamp_ = stampOf(file->handle());
    if (stamp_ && !stamp_->local)
        stamp_.reset();
}

void FileDigest::end(QIODevice& source, bool readError) {
    if (!stamp_)
        return;
    const auto* file = qobject_cast<QFile*>(&source);
    const std::optional<FileStamp> after = file ? stampOf(file->handle()) : std::nullopt;
    // Changed while it was read, or not read whole (a read error, or bytes
    // left unread as the reader leaves them when a read after its fortieth
    // question fails): never remembered.
    if (!readWhole(*stamp_, after, size_, readError))
        stamp_.reset();
}

const QByteArray& FileDigest::hexResult() {
    if (!pending_ || !hex_.isEmpty())
        return hex_;
    if (stamp_)
        hex_ = cache_.find(*stamp_);
    if (!hex_.isEmpty()) {
        bytes_.reset(); // known without them
    } else {
        hex_ = bytes_.hexResult();
        if (stamp_)
            cache_.store(*stamp_, hex_, checkedNs_);
    }
    return hex_;
}

} // namespace tentor
