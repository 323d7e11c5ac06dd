#include "exam/examreader.h"

#include "exam/accentfold.h"
#include "exam/bytesource.h"
#include "exam/texthelpers.h"

#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tentor {

namespace {

// A byte that no line rule changes: no control byte, no accent.
bool isPlain(char c) {
    return static_cast<unsigned char>(c) - 0x20u < 0x60u;
}

// A line is kept only as far as it can be stored: a text of MaxTextBytes
// plus the three characters an answer's first line loses.
constexpr qsizetype LineCap = MaxTextBytes + 3;

// The first byte from p on that any line rule looks at (below a space or
// above 127), or limit. Signed bytes: those above 127 compare below a space.
const char* findSpecialPortable(const char* p, const char* limit) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    while (limit - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int special = _mm_movemask_epi8(_mm_cmplt_epi8(bytes, space)))
            return p + __builtin_ctz(unsigned(special));
        p += 16;
    }
#endif
    while (p < limit && static_cast<unsigned char>(*p) - 0x20u < 0x60u)
        ++p;
    return p;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) const char* findSpecialAvx2(const char* p, const char* limit) {
    const __m256i space = _mm256_set1_epi8(0x20);
    while (limit - p >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (const int special = _mm256_movemask_epi8(_mm256_cmpgt_epi8(space, bytes)))
            return p + __builtin_ctz(unsigned(special));
        p += 32;
    }
    return findSpecialPortable(p, limit);
}

// Picked on first use, so that no order of static initialisation matters.
const char* findSpecial(const char* p, const char* limit) {
    using Find = const char* (*)(const char*, const char*);
    static const Find find = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? findSpecialAvx2 : findSpecialPortable;
    }();
    return find(p, limit);
}
#else
const char* findSpecial(const char* p, const char* limit) {
    return findSpecialPortable(p, limit);
}
#endif

// Copies the plain bytes from p on to out until the first byte that a line
// rule looks at (or limit), storing nothing at or beyond outLimit; out may
// take up to 32 bytes past outLimit. Returns that byte's place and sets out
// to where the copy would have ended with room enough.
const char* scanCopyPortable(const char* p, const char* limit, char*& out, char* outLimit) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    while (limit - p >= 16 && out < outLimit) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        if (const int special = _mm_movemask_epi8(_mm_cmplt_epi8(bytes, space))) {
            const int n = __builtin_ctz(unsigned(special));
            out += n;
            return p + n;
        }
        p += 16;
        out += 16;
    }
#endif
    const char* stop = findSpecialPortable(p, limit);
    if (out < outLimit)
        std::memcpy(out, p, std::size_t(std::min(stop - p, outLimit - out)));
    out += stop - p;
    return stop;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) const char* scanCopyAvx2(const char* p, const char* limit,
                                                         char*& out, char* outLimit) {
    const __m256i space = _mm256_set1_epi8(0x20);
    while (limit - p >= 32 && out < outLimit) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        if (const int special = _mm256_movemask_epi8(_mm256_cmpgt_epi8(space, bytes))) {
            const int n = __builtin_ctz(unsigned(special));
            out += n;
            return p + n;
        }
        p += 32;
        out += 32;
    }
    if (out >= outLimit) {
        const char* stop = findSpecialAvx2(p, limit);
        out += stop - p;
        return stop;
    }
    return scanCopyPortable(p, limit, out, outLimit);
}
#endif

using ScanCopy = const char* (*)(const char*, const char*, char*&, char*);

ScanCopy pickScanCopy() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return scanCopyAvx2;
#endif
    return scanCopyPortable;
}

// Room past MaxTextBytes for the stores of scanCopy.
constexpr qsizetype CopySlack = 64;

// The text of one part of the slot being filled. Its buffer is a byte array
// allocated at full size (with room for the stores of scanCopy) on first use;
// when the slot's key line is read (or at the end) a long text goes into the
// slot in that very array, a short one as a copy, so that no text is copied
// at length and none holds more than twice its size.
class TextBuffer {
public:
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool isFull() const { return size_ == MaxTextBytes; }

    // The text as read; the buffer starts over empty.
    QByteArray take() {
        QByteArray text;
        if (size_ > MaxTextBytes / 2) {
            text = std::move(data_);
            data_ = QByteArray();
            text.truncate(size_);
        } else if (size_ > 0) {
            text = QByteArray(data_.constData(), size_);
        }
        size_ = 0;
        return text;
    }

    // Where the text ends; bytes written from there up to MaxTextBytes +
    // CopySlack are kept by resize().
    char* end() {
        if (data_.isNull())
            data_ = QByteArray(MaxTextBytes + CopySlack, Qt::Uninitialized);
        return data_.data() + size_;
    }
    char* limit() { return data_.data() + MaxTextBytes; }
    void resize(qsizetype size) { size_ = size; }

    // Joins n bytes, or makes them the text when it is empty, within
    // MaxTextBytes. Returns whether anything was dropped.
    bool join(const char* bytes, qsizetype n) {
        const bool breakFirst = size_ > 0;
        const qsizetype wanted = n + breakFirst;
        const qsizetype taken = std::min(wanted, MaxTextBytes - size_);
        if (taken <= 0)
            return wanted > 0;
        char* out = end();
        if (breakFirst)
            *out++ = '\r';
        std::memcpy(out, bytes, std::size_t(taken - breakFirst));
        size_ += taken;
        return taken < wanted;
    }

private:
    QByteArray data_;
    qsizetype size_ = 0;
};

} // namespace

// Builds each line as its bytes arrive, in one of four modes: collecting the
// line's bytes; skipping the rest of a line that cannot be stored any further;
// after the fortieth key line, looking for anything more than blank lines;
// done. A line is classified as soon as its first two characters are known,
// which fixes how much of it can be stored, so no buffer grows past that.
// A whole line of plain bytes within one piece is stored straight from the
// piece (without an observer, copied into its text in the same pass that
// finds its end, line after line); every other line goes byte by byte
// through the line buffer.
class ExamReader::Machine {
public:
    explicit Machine(ReadObserver* observer)
        : observer_(observer), scanCopy_(pickScanCopy()), line_(new char[LineCap]) {}

    bool feed(const char* p, const char* end);
    ReadResult finish(bool readError);

private:
    enum class Mode { Collect, Skip, SeekMore, Done };

    const char* fastLines(const char* p, const char* end);
    const char* plainLine(const char* p, const char* end);
    const char* collect(const char* p, const char* end);
    const char* skip(const char* p, const char* end);
    const char* seekMore(const char* p, const char* end);
    LineKind kindOf(char first, char second) const {
        if (part_ < MaxAnswers && UpperAscii(first) == char('A' + part_) && second == '.')
            return LineKind::AnswerStart;
        return first == '*' ? LineKind::Key : LineKind::Text;
    }
    void classify(const char* line);
    void endLine(const char* line, qsizetype length, bool byLineFeed);
    void endSlot();
    ReadSlot& slot() { return result_.questions[slot_]; }

    ReadObserver* observer_;
    ScanCopy scanCopy_;
    ReadResult result_;
    Mode mode_ = Mode::Collect;
    int slot_ = 1;
    int part_ = QuestionPart;
    qint64 lineNumber_ = 1;
    std::array<TextBuffer, MaxAnswers + 1> texts_; // by part

    // The current line.
    std::unique_ptr<char[]> line_;
    bool started_ = false; // some of its bytes went the byte-by-byte way
    qsizetype length_ = 0; // bytes kept in line_
    qsizetype room_ = 2;   // bytes that may be kept; 2 until classified
    bool classified_ = false;
    LineKind kind_ = LineKind::Text;
    bool truncated_ = false; // a byte beyond room_ arrived
    bool droppedZero_ = false;
};

bool ExamReader::Machine::feed(const char* p, const char* end) {
    const char* const start = p;
    while (p < end && mode_ != Mode::Done) {
        switch (mode_) {
        case Mode::Collect:
            p = collect(p, end);
            break;
        case Mode::Skip:
            p = skip(p, end);
            break;
        case Mode::SeekMore:
            p = seekMore(p, end);
            break;
        case Mode::Done:
            break;
        }
    }
    if (observer_ && p > start)
        observer_->rawBytes(QByteArrayView(start, p - start));
    return mode_ != Mode::Done;
}

// A line that ends within [p, end) and holds nothing but leading spaces,
// plain bytes and a carriage return before its line feed is stored as it
// stands. Returns where the next line begins, or nullptr for any other line.
const char* ExamReader::Machine::plainLine(const char* p, const char* end) {
    while (p < end && *p == ' ')
        ++p;
    const char* stop = findSpecial(p, end);
    const char* lf = stop;
    if (lf < end && *lf == '\r')
        ++lf;
    if (lf == end || *lf != '\n')
        return nullptr;
    if (stop - p >= 2)
        classify(p);
    endLine(p, stop - p, true);
    return lf + 1;
}

// Without an observer, lines are stored here while they are plain: a text or
// answer start line that ends within [p, end) and holds nothing but leading
// spaces, plain bytes and a carriage return before its line feed is copied
// into its text while it is scanned. Returns where the first other line
// begins (the texts stay as they were for that line), or end.
const char* ExamReader::Machine::fastLines(const char* p, const char* end) {
    while (p < end) {
        const char* q = p;
        while (q < end && *q == ' ')
            ++q;
        if (end - q < 3 || !isPlain(q[0]) || !isPlain(q[1]))
            return p;
        const LineKind kind = kindOf(q[0], q[1]);
        if (kind == LineKind::Key)
            return p;
        const int part = kind == LineKind::AnswerStart ? part_ + 1 : part_;
        TextBuffer& text = texts_[std::size_t(part)];
        if (kind == LineKind::Text && text.isFull()) {
            // Nothing of the line fits any more: only its end matters.
            const auto* lf = static_cast<const char*>(std::memchr(q, '\n', std::size_t(end - q)));
            if (!lf)
                return p;
            result_.shortened = true;
            ++lineNumber_;
            p = lf + 1;
            continue;
        }
        const char* from = q;
        if (part != QuestionPart && text.isEmpty()) {
            if (!isPlain(q[2]))
                return p;
            from += 3; // the letter, the full stop and the space of "A. "
        }
        const bool breakFirst = !text.isEmpty();
        if (text.size() + breakFirst >= MaxTextBytes)
            return p;

        char* const start = text.end();
        *start = '\r';
        char* out = start + breakFirst;
        char* const limit = text.limit();
        const char* stop = scanCopy_(from, end, out, limit);
        const char* lf = stop;
        if (lf < end && *lf == '\r')
            ++lf;
        if (lf == end || *lf != '\n')
            return p;

        text.resize(MaxTextBytes - (limit - std::min(out, limit)));
        if (out > limit)
            result_.shortened = true;
        part_ = part;
        if (part != QuestionPart && slot().answerCount < part)
            slot().answerCount = quint8(part);
        ++lineNumber_;
        p = lf + 1;
    }
    return p;
}

const char* ExamReader::Machine::collect(const char* p, const char* end) {
    if (!started_) {
        if (!observer_) {
            p = fastLines(p, end);
            if (p == end)
                return p;
        }
        if (const char* next = plainLine(p, end))
            return next;
        started_ = true;
    }
    char* const line = line_.get();
    qsizetype length = length_;
    while (p < end) {
        if (classified_) {
            // Copy the run of plain bytes that still fits.
            const char* limit = end - p > room_ - length ? p + (room_ - length) : end;
            const char* stop = findSpecial(p, limit);
            std::memcpy(line + length, p, std::size_t(stop - p));
            length += stop - p;
            p = stop;
            if (p == end)
                break;
        }
        const auto b = static_cast<unsigned char>(*p++);
        if (b == '\n') {
            endLine(line, length, true);
            return p;
        }
        if (b == '\r')
            continue;
        if (b == 0) {
            droppedZero_ = true;
            continue;
        }
        if (b == ' ' && length == 0)
            continue;
        if (length == room_) {
            truncated_ = true;
            mode_ = Mode::Skip;
            break;
        }
        line[length++] = static_cast<char>(AccentFold[b]);
        if (length == 2)
            classify(line);
    }
    length_ = length;
    return p;
}

const char* ExamReader::Machine::skip(const char* p, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* stop = lf ? lf : end;
    if (observer_ && !droppedZero_)
        droppedZero_ = std::memchr(p, 0, std::size_t(stop - p)) != nullptr;
    if (!lf)
        return end;
    endLine(line_.get(), length_, true);
    return lf + 1;
}

const char* ExamReader::Machine::seekMore(const char* p, const char* end) {
    for (; p < end; ++p) {
        const char b = *p;
        if (b == '\n') {
            ++lineNumber_;
        } else if (b != '\r' && b != 0 && b != ' ') {
            result_.more = true;
            mode_ = Mode::Done;
            if (observer_)
                observer_->moreFollows(lineNumber_);
            return p + 1;
        }
    }
    return p;
}

// The line's first two characters are known: decide its kind, and with it
// how much of the line can still be stored.
void ExamReader::Machine::classify(const char* line) {
    classified_ = true;
    kind_ = kindOf(line[0], line[1]);
    if (kind_ == LineKind::AnswerStart) {
        room_ = LineCap;
    } else if (kind_ == LineKind::Key) {
        room_ = 2; // only the key letter counts
    } else {
        const TextBuffer& text = texts_[std::size_t(part_)];
        if (text.isEmpty())
            room_ = part_ == QuestionPart ? MaxTextBytes : LineCap;
        else
            room_ = std::max<qsizetype>(2, MaxTextBytes - text.size() - 1);
    }
}

void ExamReader::Machine::endLine(const char* line, qsizetype length, bool byLineFeed) {
    const LineKind kind = classified_ ? kind_ : LineKind::Text;
    bool shortened = false;
    if (kind == LineKind::Key) {
        slot().correctLetter = UpperAscii(line[1]);
        slot().loaded = true;
        result_.loadedCount = slot_;
    } else {
        if (kind == LineKind::AnswerStart)
            ++part_;
        TextBuffer& text = texts_[std::size_t(part_)];
        if (part_ != QuestionPart && text.isEmpty()) {
            // An answer's first line loses its first three characters (the
            // letter, the full stop and the space of "A. ").
            if (length > 3)
                shortened = text.join(line + 3, length - 3);
        } else {
            shortened = text.join(line, length);
        }
        if (truncated_ || shortened)
            shortened = result_.shortened = true;
        if (part_ != QuestionPart && slot().answerCount < part_)
            slot().answerCount = quint8(part_);
    }

    if (observer_) {
        ReadLine info;
        info.number = lineNumber_;
        info.kind = kind;
        info.slot = slot_;
        info.part = part_;
        info.text = QByteArrayView(line, length);
        info.complete = !truncated_;
        info.droppedZero = droppedZero_;
        info.shortened = shortened;
        info.endedByLineFeed = byLineFeed;
        info.partEmpty = texts_[std::size_t(part_)].isEmpty();
        info.answerCount = slot().answerCount;
        info.keyLetter = kind == LineKind::Key ? slot().correctLetter : char(0);
        observer_->line(info);
    }

    ++lineNumber_;
    started_ = false;
    length_ = 0;
    room_ = 2;
    classified_ = false;
    truncated_ = false;
    droppedZero_ = false;
    mode_ = Mode::Collect;
    if (kind == LineKind::Key) {
        endSlot();
        part_ = QuestionPart;
        if (++slot_ > SlotCount)
            mode_ = Mode::SeekMore;
    }
}

// The texts read for the slot being filled go into it.
void ExamReader::Machine::endSlot() {
    ReadSlot& s = slot();
    s.question = texts_[QuestionPart].take();
    for (int n = 1; n <= MaxAnswers; ++n)
        s.answers[std::size_t(n)] = texts_[std::size_t(n)].take();
}

ReadResult ExamReader::Machine::finish(bool readError) {
    if (mode_ == Mode::Collect || mode_ == Mode::Skip) {
        endLine(line_.get(), length_, false);
        if (slot_ <= SlotCount)
            endSlot();
    }
    mode_ = Mode::Done;
    result_.readError = readError;
    return std::move(result_);
}

ExamReader::ExamReader(ReadObserver* observer) : m_(std::make_unique<Machine>(observer)) {}

ExamReader::~ExamReader() = default;

bool ExamReader::feed(QByteArrayView bytes) {
    return m_->feed(bytes.data(), bytes.data() + bytes.size());
}

ReadResult ExamReader::finish(bool readError) {
    return m_->finish(readError);
}

ReadResult readExam(QIODevice& source) {
    return readExam(source, nullptr);
}

ReadResult readExam(QIODevice& source, ReadObserver* observer) {
    ChunkedSource chunks(source);
    ExamReader reader(observer);
    for (QByteArrayView chunk = chunks.next(); !chunk.isEmpty(); chunk = chunks.next()) {
        if (!reader.feed(chunk))
            break;
    }
    return reader.finish(chunks.failed());
}

ReadResult readExam(QIODevice& source, QCryptographicHash& hash) {
    ChunkedSource chunks(source);
    ExamReader reader;
    bool reading = true;
    for (QByteArrayView chunk = chunks.next(); !chunk.isEmpty(); chunk = chunks.next()) {
        hash.addData(chunk);
        if (reading && !reader.feed(chunk))
            reading = false;
    }
    // A failure past the point where reading stopped spoils nothing read.
    return reader.finish(reading && chunks.failed());
}

} // namespace tentor
