#include "exam/logindex.h"

#include "exam/logfile.h"
#include "exam/regularfile.h"
#include "exam/safesave.h"
#include "system/appendfile.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

namespace tentor {

namespace {

// 2: with the exams' sizes; 3: with the last line covered. An index of an
// earlier form is made anew.
const QByteArray Magic = QByteArrayLiteral("tentor-resultaten-index 3");
const QByteArray SizesWord = QByteArrayLiteral("bytes");
const QByteArray LastWord = QByteArrayLiteral("last");

QByteArray lineSha256(QByteArrayView line) {
    return QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex();
}

// Whether the log still holds the last line the index covers, where it was.
bool stillCovers(const LogIndex& index, const QByteArray& path) {
    if (index.last < 0)
        return true;
    const std::optional<QByteArray> line = lineAt(path, index.last);
    return line && index.last + line->size() < index.covered &&
           lineSha256(*line) == index.lastSha256;
}
// An index is a line per exam version: far below this.
constexpr qint64 MaxIndexBytes = qint64(16) << 20;

// An index of nothing yet, of the log with this file number.
LogIndex emptyIndex(quint64 inode) {
    LogIndex index;
    index.inode = inode;
    return index;
}

bool digits(QByteArrayView text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 0 && !text.isEmpty() && text.front() != '+';
}

// The log's size and file number, when it is a regular file.
std::optional<std::pair<qint64, quint64>> logFacts(const QByteArray& path) {
    const RegularFile opened = openRegularFile(path);
    if (!opened)
        return std::nullopt;
    const std::optional<FileIdentity> identity = identityOf(opened.file->handle());
    if (!identity)
        return std::nullopt;
    return std::pair<qint64, quint64>(identity->size, identity->inode);
}

// Takes the records of the log from index.covered on into the index.
void extend(LogIndex& index, const QByteArray& path) {
    qint64 last = -1;
    const LineScan scan =
        scanLines(path, index.covered, [&](QByteArrayView line, qint64 offset, bool ended) {
            if (!ended)
                return;
            last = offset;
            const std::optional<Attempt> a = decodeAttempt(line);
            if (!a)
                return;
            if (a->bytes < 0)
                index.unsized = true;
            else
                index.sizes.insert(a->bytes);
            const qint64 msecs = a->time.toMSecsSinceEpoch();
            auto it = index.newest.find(a->sha256);
            // A later line of the same time is the newer, as in newestFirst.
            if (it == index.newest.end() || msecs >= it->msecs)
                index.newest.insert(a->sha256, {offset, msecs});
        });
    if (!scan.opened)
        return;
    index.covered = scan.end;
    if (last < 0)
        return;
    if (const std::optional<QByteArray> line = lineAt(path, last)) {
        index.last = last;
        index.lastSha256 = lineSha256(*line);
    } else {
        // Cut short while it was read: an index of nothing, read anew next time.
        index = emptyIndex(index.inode);
    }
}

std::optional<Attempt> lookUp(const LogIndex& index, const QByteArray& path,
                              const QByteArray& sha256) {
    const auto it = index.newest.constFind(sha256);
    if (it == index.newest.cend())
        return std::nullopt;
    const std::optional<QByteArray> line = lineAt(path, it->offset);
    if (!line)
        return std::nullopt;
    return decodeAttempt(*line);
}

bool matches(const std::optional<Attempt>& found, const LogIndex& index, const QByteArray& sha256) {
    const auto it = index.newest.constFind(sha256);
    if (it == index.newest.cend())
        return !found; // not in the index, nothing looked up
    return found && found->sha256 == sha256 && found->time.toMSecsSinceEpoch() == it->msecs;
}

} // namespace

QByteArray LogIndex::encode() const {
    QByteArray bytes = Magic + '\n' + QByteArray::number(covered) + ' ' +
                       QByteArray::number(inode) + ' ' + (unsized ? '1' : '0') + '\n';
    QList<qint64> sorted(sizes.cbegin(), sizes.cend());
    std::sort(sorted.begin(), sorted.end());
    bytes += SizesWord;
    for (const qint64 size : sorted)
        bytes += ' ' + QByteArray::number(size);
    bytes += '\n' + LastWord;
    if (last >= 0)
        bytes += ' ' + QByteArray::number(last) + ' ' + lastSha256;
    bytes += '\n';
    for (auto it = newest.cbegin(); it != newest.cend(); ++it)
        bytes += it.key() + ' ' + QByteArray::number(it->offset) + ' ' +
                 QByteArray::number(it->msecs) + '\n';
    return bytes;
}

std::optional<LogIndex> LogIndex::decode(QByteArrayView bytes) {
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    if (lines.size() < 5 || lines[0] != Magic || !lines.last().isEmpty())
        return std::nullopt;
    LogIndex index;
    const QList<QByteArray> head = lines[1].split(' ');
    qint64 inode = 0;
    if (head.size() != 3 || !digits(head[0], index.covered) || !digits(head[1], inode) ||
        (head[2] != "0" && head[2] != "1"))
        return std::nullopt;
    index.inode = quint64(inode);
    index.unsized = head[2] == "1";
    const QList<QByteArray> sizes = lines[2].split(' ');
    if (sizes[0] != SizesWord)
        return std::nullopt;
    for (qsizetype i = 1; i < sizes.size(); ++i) {
        qint64 size = 0;
        if (!digits(sizes[i], size))
            return std::nullopt;
        index.sizes.insert(size);
    }
    const QList<QByteArray> last = lines[3].split(' ');
    if (last[0] != LastWord)
        return std::nullopt;
    if (last.size() == 3) {
        if (!digits(last[1], index.last) || index.last >= index.covered || last[2].size() != 64)
            return std::nullopt;
        index.lastSha256 = last[2];
    } else if (last.size() != 1) {
        return std::nullopt;
    }
    for (qsizetype i = 4; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        Entry e;
        if (fields.size() != 3 || fields[0].size() != 64 || !digits(fields[1], e.offset) ||
            !digits(fields[2], e.msecs) || e.offset >= index.covered)
            return std::nullopt;
        index.newest.insert(fields[0], e);
    }
    return index;
}

QString indexPathOf(const ResultsLog& log) {
    return log.path() + QStringLiteral(".index");
}

std::optional<Attempt> lastAttemptOn(const ResultsLog& log, const QByteArray& sha256) {
    return lastAttemptOn(log, -1, [&sha256] { return sha256; });
}

std::optional<Attempt> lastAttemptOn(const ResultsLog& log, qint64 bytes,
                                     const std::function<QByteArray()>& digest) {
    const QByteArray path = QFile::encodeName(log.path());
    const std::optional<std::pair<qint64, quint64>> facts = logFacts(path);
    if (!facts)
        return std::nullopt;
    const auto [size, inode] = *facts;

    const QString indexPath = indexPathOf(log);
    LogIndex index;
    bool stored = false;
    if (const RegularFile file = openRegularFile(indexPath);
        file && file.file->size() <= MaxIndexBytes)
        if (std::optional<LogIndex> read = LogIndex::decode(file.file->readAll())) {
            stored = true;
            index = std::move(*read);
        }
    if (!stored || index.inode != inode || index.covered > size || !stillCovers(index, path))
        index = emptyIndex(inode);

    const LogIndex before = index;
    extend(index, path);
    std::optional<Attempt> found;
    // No record of an exam of this size: no record of this exam, without
    // hashing it. The index is trusted here as it is for a digest it lacks.
    if (index.mayHold(bytes)) {
        const QByteArray sha256 = digest();
        found = lookUp(index, path, sha256);
        if (!matches(found, index, sha256)) {
            // The index does not fit the log (it was edited or replaced): start over.
            index = emptyIndex(inode);
            extend(index, path);
            found = lookUp(index, path, sha256);
            if (!matches(found, index, sha256))
                found.reset();
        }
    }
    if (!stored || index.covered != before.covered || index.inode != before.inode ||
        index.newest.size() != before.newest.size() || index.sizes != before.sizes ||
        index.unsized != before.unsized || index.last != before.last)
        saveFile(indexPath, index.encode()); // a folder that cannot be written: no shortcut
    return found;
}

} // namespace tentor
