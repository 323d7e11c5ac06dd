#include "exam/examreader.h"

#include "exam/accentfold.h"
#include "exam/bytesource.h"
#include "exam/texthelpers.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tentor {

namespace {

// A line is kept only as far as it can be stored: a text of MaxTextBytes
// plus the three characters an answer's first line loses.
constexpr qsizetype LineCap = MaxTextBytes + 3;
// Room to store a whole block of the fast copy past the last kept byte.
constexpr qsizetype Block = 16;

} // namespace

// Builds each line as its bytes arrive, in one of four modes: collecting the
// line's bytes; skipping the rest of a line that cannot be stored any further;
// after the fortieth key line, looking for anything more than blank lines;
// done. A line is classified as soon as its first two characters are known,
// which fixes how much of it can be stored, so no buffer grows past that.
class ExamReader::Machine {
public:
    explicit Machine(ReadObserver* observer)
        : observer_(observer), line_(new char[LineCap + Block]) {}

    bool feed(const char* p, const char* end);
    ReadResult finish(bool readError);

private:
    enum class Mode { Collect, Skip, SeekMore, Done };

    const char* collect(const char* p, const char* end);
    const char* skip(const char* p, const char* end);
    const char* seekMore(const char* p, const char* end);
    void classify();
    void endLine(bool byLineFeed);
    bool store(QByteArray& text, const char* bytes, qsizetype n);
    ReadSlot& slot() { return result_.questions[slot_]; }
    QByteArray& partText() {
        return part_ == QuestionPart ? slot().question : slot().answers[part_];
    }

    ReadObserver* observer_;
    ReadResult result_;
    Mode mode_ = Mode::Collect;
    int slot_ = 1;
    int part_ = QuestionPart;
    qint64 lineNumber_ = 1;

    // The current line.
    std::unique_ptr<char[]> line_;
    qsizetype length_ = 0; // bytes kept in line_
    qsizetype room_ = 2;   // bytes that may be kept; 2 until classified
    bool classified_ = false;
    LineKind kind_ = LineKind::Text;
    bool truncated_ = false; // a byte beyond room_ arrived
    bool droppedZero_ = false;
};

bool ExamReader::Machine::feed(const char* p, const char* end) {
    if (observer_ && mode_ != Mode::Done && p < end)
        observer_->rawBytes(QByteArrayView(p, end - p));
    while (p < end) {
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
            return false;
        }
    }
    return mode_ != Mode::Done;
}

const char* ExamReader::Machine::collect(const char* p, const char* end) {
    char* const line = line_.get();
    while (p < end) {
        // Fast path: a classified line, copied a block at a time as long as no
        // byte in the block is below a space or above 127.
        while (classified_ && end - p >= Block && room_ - length_ >= Block) {
#if defined(__SSE2__)
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + length_), bytes);
            const unsigned special =
                unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))));
            const qsizetype plain = special ? qsizetype(__builtin_ctz(special)) : Block;
#else
            std::memcpy(line + length_, p, Block);
            qsizetype plain = 0;
            while (plain < Block && static_cast<unsigned char>(p[plain]) - 0x20u < 0x60u)
                ++plain;
#endif
            length_ += plain;
            p += plain;
            if (plain < Block)
                break;
        }
        if (p == end)
            break;

        const auto b = static_cast<unsigned char>(*p++);
        if (b == '\n') {
            endLine(true);
            return p;
        }
        if (b == '\r')
            continue;
        if (b == 0) {
            droppedZero_ = true;
            continue;
        }
        if (b == ' ' && length_ == 0)
            continue;
        if (length_ == room_) {
            truncated_ = true;
            mode_ = Mode::Skip;
            return p;
        }
        line[length_++] = static_cast<char>(AccentFold[b]);
        if (length_ == 2)
            classify();
    }
    return p;
}

const char* ExamReader::Machine::skip(const char* p, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* stop = lf ? lf : end;
    if (observer_ && !droppedZero_)
        droppedZero_ = std::memchr(p, 0, std::size_t(stop - p)) != nullptr;
    if (!lf)
        return end;
    endLine(true);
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
            return end;
        }
    }
    return p;
}

// The line's first two characters are known: decide its kind, and with it
// how much of the line can still be stored.
void ExamReader::Machine::classify() {
    classified_ = true;
    const char* line = line_.get();
    if (part_ < MaxAnswers && UpperAscii(line[0]) == char('A' + part_) && line[1] == '.') {
        kind_ = LineKind::AnswerStart;
        room_ = LineCap;
    } else if (line[0] == '*') {
        kind_ = LineKind::Key; // only the key letter counts
        room_ = 2;
    } else {
        kind_ = LineKind::Text;
        const QByteArray& text = partText();
        if (text.isEmpty())
            room_ = part_ == QuestionPart ? MaxTextBytes : LineCap;
        else
            room_ = std::max<qsizetype>(2, MaxTextBytes - text.size() - 1);
    }
}

// Joins n bytes to text, or makes them the text when it is empty, within
// MaxTextBytes. Returns whether anything was dropped.
bool ExamReader::Machine::store(QByteArray& text, const char* bytes, qsizetype n) {
    qsizetype room = MaxTextBytes - text.size();
    if (!text.isEmpty()) {
        if (room == 0)
            return true;
        text.append('\r');
        --room;
    }
    const qsizetype taken = std::min(n, room);
    text.append(bytes, taken);
    return taken < n;
}

void ExamReader::Machine::endLine(bool byLineFeed) {
    const LineKind kind = classified_ ? kind_ : LineKind::Text;
    const char* line = line_.get();
    bool shortened = false;
    if (kind == LineKind::Key) {
        slot().correctLetter = UpperAscii(line[1]);
        slot().loaded = true;
        result_.loadedCount = slot_;
    } else {
        if (kind == LineKind::AnswerStart)
            ++part_;
        QByteArray& text = partText();
        if (part_ != QuestionPart && text.isEmpty()) {
            // An answer's first line loses its first three characters (the
            // letter, the full stop and the space of "A. ").
            if (length_ > 3)
                shortened = store(text, line + 3, length_ - 3);
        } else {
            shortened = store(text, line, length_);
        }
        shortened = shortened || truncated_;
        result_.shortened = result_.shortened || shortened;
        if (part_ != QuestionPart && slot().answerCount < part_)
            slot().answerCount = quint8(part_);
    }

    if (observer_) {
        ReadLine info;
        info.number = lineNumber_;
        info.kind = kind;
        info.slot = slot_;
        info.part = part_;
        info.text = QByteArrayView(line, length_);
        info.complete = !truncated_;
        info.droppedZero = droppedZero_;
        info.shortened = shortened;
        info.endedByLineFeed = byLineFeed;
        info.state = &slot();
        observer_->line(info);
    }

    ++lineNumber_;
    length_ = 0;
    room_ = 2;
    classified_ = false;
    truncated_ = false;
    droppedZero_ = false;
    mode_ = Mode::Collect;
    if (kind == LineKind::Key) {
        part_ = QuestionPart;
        if (++slot_ > SlotCount)
            mode_ = Mode::SeekMore;
    }
}

ReadResult ExamReader::Machine::finish(bool readError) {
    if (mode_ == Mode::Collect || mode_ == Mode::Skip)
        endLine(false);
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

} // namespace tentor
