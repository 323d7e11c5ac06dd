// Fuzzes the results log reader: any bytes, written as the log in the
// fuzzer's own folder, must read without a crash. Every line that is not
// blank is either one record or counted as skipped, never fatal; every
// record read is well formed and writes back as a line that reads as itself.
// A line too long to be a record is skipped too, also where it and the
// lines after it cross the pieces in which the reader takes the file.

#include "exam/resultslog.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tentor;

namespace {

void check(bool ok, int line) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_resultslog.cpp:%d: requirement failed\n", line);
        std::abort();
    }
}
#define require(ok) check(ok, __LINE__)

// The fuzzer's own folder, made once; removed when the fuzzer ends.
const QTemporaryDir& folder() {
    static const QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

bool isSha256(const QByteArray& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void requireWellFormed(const Attempt& a) {
    require(a.time.isValid() && a.time.timeSpec() == Qt::UTC);
    require(!a.file.isEmpty() && isSha256(a.sha256));
    require(a.kind == KindExam || a.kind == KindDrill || a.kind == KindPractice);
    require(a.errors >= 0 && a.seconds >= 0);
    // The exam's size: not given (-1), or a whole number of bytes up to the largest.
    require(a.bytes >= -1 && a.bytes <= MaxLoggedBytes);
    // The lists beside the slots: empty, or one for each slot.
    require(a.questionHashes.isEmpty() || a.questionHashes.size() == a.answered.size());
    require(a.sources.isEmpty() || a.sources.size() == a.answered.size());
    for (qsizetype i = 0; i < a.answered.size(); ++i) {
        const QByteArray sha = a.questionSha256(i);
        const SlotSource source = a.sourceOf(i);
        require(a.answered.at(i).slot >= 1 && a.answered.at(i).slot <= 40 &&
                (sha.isEmpty() || isSha256(sha)));
        require(source.isEmpty() ? source.sha256.isEmpty() && source.slot == 0
                                 : isSha256(source.sha256) && source.slot >= 0);
    }
    require(a.profileSha256.isEmpty() ? a.topics.isEmpty() : isSha256(a.profileSha256));
    for (const TopicScore& t : a.topics)
        require(t.points >= 0 && t.total >= 0);
    // Written back, the record reads as itself.
    const QByteArray line = encodeAttempt(a);
    require(line.endsWith('\n') && line.count('\n') == 1);
    const std::optional<Attempt> again = decodeAttempt(line);
    require(again && encodeAttempt(*again) == line);
}

// The reader takes the file in pieces of a megabyte.
constexpr qsizetype ReadPiece = qsizetype(1) << 20;

} // namespace

// An input that starts with 0xFF is a log after a line too long to be a
// record (more than a reader's piece): its second byte says how many of the
// log's bytes still fall in the reader's first piece, so that its lines
// straddle the pieces. Any other input is the log itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray prefix;
    if (size >= 2 && data[0] == 0xFF) {
        bytes.remove(0, 2);
        prefix = QByteArray(ReadPiece - 1 - data[1], 'x') + '\n';
    }
    const ResultsLog log(folder().path());
    {
        // Written over the last input and then cut to size: a megabyte
        // freed and taken again for every input would make the run slow.
        QFile file(log.path());
        require(file.open(QIODevice::ReadWrite) && file.write(prefix) == prefix.size() &&
                file.write(bytes) == bytes.size() && file.resize(prefix.size() + bytes.size()));
    }
    const LogContents contents = log.read();
    require(!contents.refused);

    // Line by line: a record for each line that is one, the others counted.
    QList<Attempt> records;
    int damaged = prefix.isEmpty() ? 0 : 1;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (std::optional<Attempt> a = decodeAttempt(line))
            records.append(*a);
        else
            ++damaged;
    }
    require(contents.skipped == damaged && contents.attempts == records);
    for (const Attempt& a : contents.attempts)
        requireWellFormed(a);
    return 0;
}
