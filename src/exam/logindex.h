#pragma once

#include "exam/resultslog.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

// A small index beside a results log ("NAAM.jsonl.index"), so that opening
// an exam finds its last attempt without reading the log: per exam version
// (by digest) the offset and time of its newest record, the exam sizes the
// records give ("bytes") and whether a record gives none, and the log's size
// and file number that it covers, with the last line it covers. The JSON
// lines stay the record of truth: the index is only a shortcut, extended over
// what was appended since it was written, rebuilt when the log is shorter or
// another file or its last covered line is no longer there, and checked
// against the line it points at. A folder that cannot be written only costs
// the shortcut.

namespace tentor {

struct LogIndex {
    struct Entry {
        qint64 offset = 0; // of the newest record's line
        qint64 msecs = 0;  // its time, milliseconds since 1970 (UTC)
    };
    qint64 covered = 0;              // the log's bytes that the entries stand for, whole lines
    quint64 inode = 0;               // the log's file number
    QHash<QByteArray, Entry> newest; // by the exam's digest
    QSet<qint64> sizes;              // of the exams of the records
    bool unsized = false;            // whether a record does not give its exam's size
    // The last line covered (not blank): its offset (-1: none) and the
    // SHA-256 of its bytes, so that a log written anew in the same file (a
    // copy put over it, emptied and written again) is known by that line.
    qint64 last = -1;
    QByteArray lastSha256;

    // Whether a record may be of an exam of this size (bytes < 0: not known).
    bool mayHold(qint64 bytes) const { return bytes < 0 || unsized || sizes.contains(bytes); }

    QByteArray encode() const;
    // Nothing when the bytes are not an index.
    static std::optional<LogIndex> decode(QByteArrayView bytes);
};

// The index file of a log.
QString indexPathOf(const ResultsLog& log);

// The newest attempt on an exam version in the log (as lastAttemptOn on the
// read log gives it), through the index: its cost does not grow with the log.
// The index is brought up to date and saved on the way.
std::optional<Attempt> lastAttemptOn(const ResultsLog& log, const QByteArray& sha256);
// The same for an exam of `bytes` bytes (-1: not known) whose digest
// sha256() gives: it is asked for only when the log may hold a record of the
// exam, one of its size or one that does not give a size. Files of other
// sizes have other bytes, so the answer is the same as with the digest, and
// opening an exam with a log of other exams only does not hash it.
std::optional<Attempt> lastAttemptOn(const ResultsLog& log, qint64 bytes,
                                     const std::function<QByteArray()>& sha256);

} // namespace tentor
