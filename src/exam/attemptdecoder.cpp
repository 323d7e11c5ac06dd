// The reading of one results-log line into an Attempt, without building a
// JSON tree: a JSON reader that keeps only the fields of a record and steps
// over any other member. It accepts and refuses exactly what QJsonDocument
// does for these records (UTF-8 checked, nothing after the object but
// blanks, and Qt's leniencies too: raw control characters in a string, any
// escaped byte, "1." as a number; tests/exam/test_attemptdecoder.cpp holds
// the two side by side), but some twenty times faster, which is what makes a
// log of 100,000 records open in well under a second (bench/bench_results.cpp).
#include "exam/examreader.h"
#include "exam/resultslog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string_view>

namespace tentor {

namespace {

// Qt's own reader gives up beyond this depth of arrays and objects.
constexpr int MaxDepth = 1024;

struct Cursor {
    const char* p;
    const char* end;

    bool atEnd() const { return p >= end; }
    char peek() const { return p < end ? *p : '\0'; }
    void skipBlanks() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }
    bool take(char c) {
        skipBlanks();
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One UTF-8 sequence at p (strict: no overlong forms, no encoded surrogates,
// nothing above U+10FFFF), appended as UTF-16.
bool decodeUtf8(const char*& p, const char* end, QString& out) {
    const auto b0 = static_cast<unsigned char>(*p);
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (end - p < length)
        return false;
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    p += length;
    if (code >= 0x10000) {
        out.append(QChar::highSurrogate(code));
        out.append(QChar::lowSurrogate(code));
    } else {
        out.append(QChar(char16_t(code)));
    }
    return true;
}

// A string at the cursor (on its opening quote). raw is the text between the
// quotes; simple when it is plain ASCII without escapes, so that raw is the
// text. Otherwise, and only when decoded is given, the text goes there.
bool parseString(Cursor& c, std::string_view& raw, bool& simple, QString* decoded) {
    if (c.peek() != '"')
        return false;
    const char* start = ++c.p;
    simple = true;
    while (c.p < c.end) {
        const auto b = static_cast<unsigned char>(*c.p);
        if (b == '"')
            break;
        if (b == '\\' || b >= 0x80)
            simple = false;
        if (b == '\\') {
            if (c.end - c.p < 2)
                return false;
            c.p += 2; // checked below, when the text is decoded
            continue;
        }
        ++c.p;
    }
    if (c.p >= c.end)
        return false;
    raw = std::string_view(start, size_t(c.p - start));
    ++c.p; // the closing quote
    if (simple)
        return true;

    // Decode, checking every escape and UTF-8 sequence.
    QString text;
    text.reserve(qsizetype(raw.size()));
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0x80) {
            if (!decodeUtf8(p, end, text))
                return false;
            continue;
        }
        if (b != '\\') {
            text.append(QChar(char16_t(b)));
            ++p;
            continue;
        }
        if (end - p < 2)
            return false;
        const char e = p[1];
        p += 2;
        switch (e) {
        case '"':
            text.append(u'"');
            break;
        case '\\':
            text.append(u'\\');
            break;
        case '/':
            text.append(u'/');
            break;
        case 'b':
            text.append(u'\b');
            break;
        case 'f':
            text.append(u'\f');
            break;
        case 'n':
            text.append(u'\n');
            break;
        case 'r':
            text.append(u'\r');
            break;
        case 't':
            text.append(u'\t');
            break;
        case 'u': {
            if (end - p < 4)
                return false;
            int unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hexValue(p[i]);
                if (h < 0)
                    return false;
                unit = unit * 16 + h;
            }
            p += 4;
            text.append(QChar(char16_t(unit)));
            break;
        }
        default:
            // Qt's reader takes any other escaped byte for itself.
            text.append(QChar(char16_t(static_cast<unsigned char>(e))));
            break;
        }
    }
    if (decoded)
        *decoded = std::move(text);
    return true;
}

// A number as the grammar has it; its value when it is within a double's range.
bool parseNumber(Cursor& c, double& value) {
    const char* start = c.p;
    const char* p = c.p;
    const auto digit = [&](const char* q) { return q < c.end && *q >= '0' && *q <= '9'; };
    if (p < c.end && *p == '-')
        ++p;
    // As Qt's reader: digits after the point and in the exponent may be
    // missing ("1.", "-.5"), as long as what is there reads as a number.
    if (p < c.end && *p == '0')
        ++p;
    else
        while (digit(p))
            ++p;
    if (p < c.end && *p == '.') {
        ++p;
        while (digit(p))
            ++p;
    }
    if (p < c.end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < c.end && (*p == '+' || *p == '-'))
            ++p;
        while (digit(p))
            ++p;
    }
    const std::from_chars_result r = std::from_chars(start, p, value);
    if (r.ec != std::errc() || r.ptr != p)
        return false;
    c.p = p;
    return true;
}

bool skipValue(Cursor& c, int depth);

bool skipLiteral(Cursor& c, std::string_view word) {
    if (size_t(c.end - c.p) < word.size() || std::string_view(c.p, word.size()) != word)
        return false;
    c.p += word.size();
    return true;
}

// Any value, checked and dropped.
bool skipValue(Cursor& c, int depth) {
    if (depth > MaxDepth)
        return false;
    c.skipBlanks();
    std::string_view raw;
    bool simple = true;
    double number = 0;
    switch (c.peek()) {
    case '"':
        return parseString(c, raw, simple, nullptr);
    case 't':
        return skipLiteral(c, "true");
    case 'f':
        return skipLiteral(c, "false");
    case 'n':
        return skipLiteral(c, "null");
    case '[':
        ++c.p;
        if (c.take(']'))
            return true;
        do {
            if (!skipValue(c, depth + 1))
                return false;
        } while (c.take(','));
        return c.take(']');
    case '{':
        ++c.p;
        if (c.take('}'))
            return true;
        do {
            c.skipBlanks();
            if (!parseString(c, raw, simple, nullptr) || !c.take(':') || !skipValue(c, depth + 1))
                return false;
        } while (c.take(','));
        return c.take('}');
    default:
        return parseNumber(c, number);
    }
}

// A member's name, as UTF-8 for comparing with the fields' names.
bool parseName(Cursor& c, std::string_view& name, QByteArray& scratch) {
    c.skipBlanks();
    bool simple = true;
    QString decoded;
    if (!parseString(c, name, simple, &decoded))
        return false;
    if (!simple) {
        scratch = decoded.toUtf8();
        name = std::string_view(scratch.constData(), size_t(scratch.size()));
    }
    return c.take(':');
}

// The last value of a member wins, as in QJsonObject; a value of the wrong
// type spoils the member until a later one of the right type.
template <typename T> struct Field {
    bool present = false;
    bool ok = false;
    T value{};
    void set(bool good, T v) {
        present = true;
        ok = good;
        value = std::move(v);
    }
    bool valid() const { return present && ok; }
};

// A string member; wrong when the value is of another type.
bool stringMember(Cursor& c, Field<QString>& field) {
    c.skipBlanks();
    if (c.peek() != '"') {
        field.set(false, {});
        return skipValue(c, 1);
    }
    std::string_view raw;
    bool simple = true;
    QString decoded;
    if (!parseString(c, raw, simple, &decoded))
        return false;
    field.set(true, simple ? QString::fromLatin1(raw.data(), qsizetype(raw.size())) : decoded);
    return true;
}

// A count: a whole number from 0 to 1e9.
bool countMember(Cursor& c, Field<int>& field, int depth) {
    c.skipBlanks();
    const char first = c.peek();
    if (first != '-' && (first < '0' || first > '9')) {
        field.set(false, 0);
        return skipValue(c, depth);
    }
    double d = 0;
    if (!parseNumber(c, d))
        return false;
    const bool whole = d >= 0 && d <= 1e9 && d == double(qint64(d));
    field.set(whole, whole ? int(d) : 0);
    return true;
}

// A size in bytes: a whole number from 0 to MaxLoggedBytes.
bool sizeMember(Cursor& c, Field<qint64>& field) {
    c.skipBlanks();
    const char first = c.peek();
    if (first != '-' && (first < '0' || first > '9')) {
        field.set(false, -1);
        return skipValue(c, 1);
    }
    double d = 0;
    if (!parseNumber(c, d))
        return false;
    const bool whole = d >= 0 && d <= double(MaxLoggedBytes) && d == double(qint64(d));
    field.set(whole, whole ? qint64(d) : -1);
    return true;
}

// A letter: a string of one character of the first 256.
bool letterMember(Cursor& c, Field<char>& field) {
    c.skipBlanks();
    if (c.peek() != '"') {
        field.set(false, '?');
        return skipValue(c, 2);
    }
    std::string_view raw;
    bool simple = true;
    QString decoded;
    if (!parseString(c, raw, simple, &decoded))
        return false;
    if (simple)
        field.set(raw.size() == 1, raw.size() == 1 ? raw[0] : '?');
    else
        field.set(decoded.size() == 1 && decoded.at(0).unicode() <= 0xFF,
                  decoded.isEmpty() ? '?' : char(decoded.at(0).unicode()));
    return true;
}

bool isSha256(const QString& text) {
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f');
    });
}

// A question's hash: 64 lower-case hex digits in quotes, read straight from
// the bytes (and the same bytes as `known` shared with it rather than
// copied); any other form (escapes, another type) is read as a string is.
bool hashMember(Cursor& c, Field<QByteArray>& field, QByteArray& known) {
    c.skipBlanks();
    if (c.end - c.p >= 66 && c.p[0] == '"' && c.p[65] == '"') {
        const char* hex = c.p + 1;
        // `known` holds only hashes checked before.
        const bool same = known.size() == 64 && std::memcmp(known.constData(), hex, 64) == 0;
        if (same || std::all_of(hex, hex + 64, [](char ch) {
                return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
            })) {
            if (!same)
                known = QByteArray(hex, 64);
            field.set(true, known);
            c.p += 66;
            return true;
        }
    }
    Field<QString> text;
    if (!stringMember(c, text))
        return false;
    const bool good = text.valid() && isSha256(text.value);
    field.set(good, good ? text.value.toLatin1() : QByteArray());
    return true;
}

// An object member, read by `member` for each of its members' names; any
// other value is wrong (an empty object as QJsonValue::toObject() reads it,
// which lacks what its readers need).
template <typename Member> bool objectMember(Cursor& c, bool& isObject, int depth, Member member) {
    c.skipBlanks();
    if (c.peek() != '{') {
        isObject = false;
        return skipValue(c, depth);
    }
    isObject = true;
    ++c.p;
    if (c.take('}'))
        return true;
    QByteArray scratch;
    do {
        std::string_view name;
        if (!parseName(c, name, scratch) || !member(name))
            return false;
    } while (c.take(','));
    return c.take('}');
}

// Where a drawn exam's question came from: {"file", "slot", "sha256"}.
bool sourceMember(Cursor& c, SlotSource& into, bool& good) {
    Field<QString> file, sha;
    Field<int> slot;
    bool isObject = false;
    if (!objectMember(c, isObject, 3, [&](std::string_view name) {
            if (name == "file")
                return stringMember(c, file);
            if (name == "sha256")
                return stringMember(c, sha);
            if (name == "slot")
                return countMember(c, slot, 4);
            return skipValue(c, 4);
        }))
        return false;
    good = isObject && file.valid() && !file.value.isEmpty() && slot.valid() && sha.valid() &&
           isSha256(sha.value);
    if (good) {
        into.file = std::move(file.value);
        into.slot = slot.value;
        into.sha256 = sha.value.toLatin1();
    }
    return true;
}

// A text that may be of another type, read as empty then (as
// QJsonValue::toString() reads it).
bool textMember(Cursor& c, QString& text, int depth) {
    c.skipBlanks();
    if (c.peek() != '"') {
        text.clear();
        return skipValue(c, depth);
    }
    Field<QString> field;
    if (!stringMember(c, field))
        return false;
    text = std::move(field.value);
    return true;
}

// The elements of "slots" as they are read, with the hash and source of each.
struct SlotLists {
    QList<AnsweredSlot> answered;
    QList<QByteArray> hashes;  // one for each element
    QList<SlotSource> sources; // one for each element
    bool anyHash = false;
    bool anySource = false;
    void clear() {
        answered.clear();
        hashes.clear();
        sources.clear();
        anyHash = anySource = false;
    }
};

// One element of "slots": {"slot": 1..40, "given": letter, "key": letter}.
bool slotElement(Cursor& c, SlotLists& lists, bool& good, QByteArray& knownHash) {
    c.skipBlanks();
    if (c.peek() != '{') {
        good = false;
        return skipValue(c, 2);
    }
    ++c.p;
    Field<int> slot;
    Field<char> given;
    Field<char> key;
    Field<QByteArray> question; // the question's own hash; records before it lack it
    SlotSource source;
    bool hasSource = false;
    bool sourceGood = true;
    QByteArray scratch;
    if (!c.take('}')) {
        do {
            std::string_view name;
            if (!parseName(c, name, scratch))
                return false;
            bool parsed = false;
            if (name == "slot")
                parsed = countMember(c, slot, 3);
            else if (name == "given")
                parsed = letterMember(c, given);
            else if (name == "key")
                parsed = letterMember(c, key);
            else if (name == "sha256")
                parsed = hashMember(c, question, knownHash);
            else if (name == "source") {
                hasSource = true;
                source = {};
                parsed = sourceMember(c, source, sourceGood);
            } else
                parsed = skipValue(c, 3);
            if (!parsed)
                return false;
        } while (c.take(','));
        if (!c.take('}'))
            return false;
    }
    if (!slot.valid() || slot.value < 1 || slot.value > 40 || !given.valid() || !key.valid() ||
        (hasSource && !sourceGood) || (question.present && !question.valid())) {
        good = false;
    } else {
        lists.answered.append({slot.value, given.value, key.value});
        lists.hashes.append(question.valid() ? question.value : QByteArray());
        lists.anyHash = lists.anyHash || question.valid();
        lists.anySource = lists.anySource || hasSource;
        lists.sources.append(hasSource ? std::move(source) : SlotSource());
    }
    return true;
}

// Kept as tight as the log allows: the list of slots in exactly the room it
// needs, and the lists of hashes and sources only when a slot has one.
struct Slots {
    QList<AnsweredSlot> answered;
    QList<QByteArray> hashes;
    QList<SlotSource> sources;
};

template <typename T> QList<T> tightCopy(QList<T>& from) {
    QList<T> list;
    list.reserve(from.size());
    std::move(from.begin(), from.end(), std::back_inserter(list));
    return list;
}

bool slotsMember(Cursor& c, Field<Slots>& field) {
    c.skipBlanks();
    if (c.peek() != '[') {
        field.set(false, {});
        return skipValue(c, 1);
    }
    ++c.p;
    // Read into a list that keeps its room from record to record, then kept
    // in one of exactly the right size: a growing list would hold up to
    // twice the room, and the slots are most of a record's memory.
    thread_local SlotLists scratch;
    scratch.clear();
    bool good = true;
    // The questions' hashes of the record before, by their place: a log of
    // one exam names the same questions in the same order, record after
    // record, and each is then kept once.
    thread_local std::array<QByteArray, SlotCount> known;
    if (!c.take(']')) {
        do {
            QByteArray spare;
            QByteArray& knownHash = scratch.answered.size() < SlotCount
                                        ? known[std::size_t(scratch.answered.size())]
                                        : spare;
            if (!slotElement(c, scratch, good, knownHash))
                return false;
        } while (c.take(','));
        if (!c.take(']'))
            return false;
    }
    Slots list;
    if (good) {
        list.answered = tightCopy(scratch.answered);
        if (scratch.anyHash)
            list.hashes = tightCopy(scratch.hashes);
        if (scratch.anySource)
            list.sources = tightCopy(scratch.sources);
    }
    field.set(good, std::move(list));
    return true;
}

// The time as the log writes it, "2026-12-18T17:30:01Z", read directly;
// any other form (or a date that does not exist) as Qt reads ISO 8601.
QDateTime timeOf(const QString& text) {
    const auto digits = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + int(c - u'0');
        }
        return value;
    };
    if (text.size() == 20 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' &&
        text.at(13) == u':' && text.at(16) == u':' && text.at(19) == u'Z') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
        if (date.isValid() && time.isValid() && digits(0, 4) > 0)
            return QDateTime(date, time, Qt::UTC);
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

// A drawn exam's profile: {"name", "sha256", "topics": [{"name", "points", "total"}]}.
struct Profile {
    QString name;
    QByteArray sha256;
    QList<TopicScore> topics;
};
bool profileMember(Cursor& c, Profile& into, bool& good) {
    Field<QString> sha;
    bool topicsArray = false;
    bool topicsGood = true;
    into = {};
    bool isObject = false;
    if (!objectMember(c, isObject, 1, [&](std::string_view name) {
            if (name == "name")
                return textMember(c, into.name, 2);
            if (name == "sha256")
                return stringMember(c, sha);
            if (name != "topics")
                return skipValue(c, 2);
            c.skipBlanks();
            into.topics.clear();
            topicsGood = true;
            topicsArray = c.peek() == '[';
            if (!topicsArray)
                return skipValue(c, 2);
            ++c.p;
            if (c.take(']'))
                return true;
            do {
                TopicScore topic;
                Field<int> points, total;
                bool topicObject = false;
                if (!objectMember(c, topicObject, 3, [&](std::string_view field) {
                        if (field == "name")
                            return textMember(c, topic.name, 4);
                        if (field == "points")
                            return countMember(c, points, 4);
                        if (field == "total")
                            return countMember(c, total, 4);
                        return skipValue(c, 4);
                    }))
                    return false;
                if (!topicObject || !points.valid() || !total.valid()) {
                    topicsGood = false;
                } else {
                    topic.points = points.value;
                    topic.total = total.value;
                    into.topics.append(std::move(topic));
                }
            } while (c.take(','));
            return c.take(']');
        }))
        return false;
    good = isObject && sha.valid() && isSha256(sha.value) && topicsArray && topicsGood;
    into.sha256 = sha.valid() ? sha.value.toLatin1() : QByteArray();
    return true;
}

} // namespace

std::optional<Attempt> decodeAttempt(QByteArrayView line) {
    Cursor c{line.data(), line.data() + line.size()};
    // Qt's reader steps over a byte-order mark at the start.
    if (line.startsWith("\xEF\xBB\xBF"))
        c.p += 3;
    if (!c.take('{'))
        return std::nullopt;
    Field<QString> time, file, sha, kind, verdict;
    Field<int> errors, seconds;
    Field<qint64> bytes; // records before it was logged lack it
    Field<Slots> answered;
    Profile profile;
    bool hasProfile = false;
    bool profileGood = true;
    QByteArray scratch;
    if (!c.take('}')) {
        do {
            std::string_view name;
            if (!parseName(c, name, scratch))
                return std::nullopt;
            bool parsed = false;
            if (name == "time")
                parsed = stringMember(c, time);
            else if (name == "file")
                parsed = stringMember(c, file);
            else if (name == "sha256")
                parsed = stringMember(c, sha);
            else if (name == "kind")
                parsed = stringMember(c, kind);
            else if (name == "verdict")
                parsed = stringMember(c, verdict);
            else if (name == "errors")
                parsed = countMember(c, errors, 1);
            else if (name == "seconds")
                parsed = countMember(c, seconds, 1);
            else if (name == "bytes")
                parsed = sizeMember(c, bytes);
            else if (name == "slots")
                parsed = slotsMember(c, answered);
            else if (name == "profile") {
                hasProfile = true;
                parsed = profileMember(c, profile, profileGood);
            } else
                parsed = skipValue(c, 1);
            if (!parsed)
                return std::nullopt;
        } while (c.take(','));
        if (!c.take('}'))
            return std::nullopt;
    }
    c.skipBlanks();
    if (!c.atEnd())
        return std::nullopt;

    if (!time.valid() || !file.valid() || file.value.isEmpty() || !sha.valid() ||
        !isSha256(sha.value) || !kind.valid() ||
        (kind.value != KindExam && kind.value != KindDrill && kind.value != KindPractice) ||
        !verdict.valid() || !errors.valid() || !seconds.valid() || !answered.valid() ||
        (bytes.present && !bytes.valid()) || (hasProfile && !profileGood))
        return std::nullopt;
    Attempt a;
    a.time = timeOf(time.value);
    if (!a.time.isValid())
        return std::nullopt;
    a.time = a.time.toUTC();
    a.file = std::move(file.value);
    a.sha256 = sha.value.toLatin1();
    a.bytes = bytes.valid() ? bytes.value : -1;
    // Shared texts, not a copy a record.
    a.kind = kind.value == KindExam ? KindExam : kind.value == KindDrill ? KindDrill : KindPractice;
    a.verdict = std::move(verdict.value);
    a.errors = errors.value;
    a.seconds = seconds.value;
    a.answered = std::move(answered.value.answered);
    a.questionHashes = std::move(answered.value.hashes);
    a.sources = std::move(answered.value.sources);
    if (hasProfile) {
        a.profileName = std::move(profile.name);
        a.profileSha256 = std::move(profile.sha256);
        a.topics = std::move(profile.topics);
    }
    return a;
}

} // namespace tentor
