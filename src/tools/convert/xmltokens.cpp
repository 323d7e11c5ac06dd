#include "tools/convert/xmltokens.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <expat.h>

#include <cstring>

namespace tentor::convert {

namespace {

// A name the walk can tell apart exactly as Qt's reader does: no prefix (a
// namespace would need Qt's rules of prefixes), ASCII only (expat's and Qt's
// name characters differ past it), and far below Qt's limit of 4,096
// characters.
bool plainName(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n >= 1024)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (name[i] == ':' || static_cast<unsigned char>(name[i]) >= 0x80)
            return false;
    return true;
}

// The text of UTF-8 bytes (that expat has checked), a U+FEFF at its start
// kept as the character it is (QString::fromUtf8 would take it for a
// byte-order mark and drop it, where Qt's reader keeps it).
QString utf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

bool isUtf8Name(const char* encoding) {
    return qstricmp(encoding, "UTF-8") == 0;
}

void putNumber(QByteArray& to, quint64 n) {
    while (n >= 0x80) {
        to.append(char(0x80 | (n & 0x7F)));
        n >>= 7;
    }
    to.append(char(n));
}

quint64 takeNumber(const QByteArray& from, qsizetype& at) {
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto c = static_cast<unsigned char>(from[at++]);
        n |= quint64(c & 0x7F) << shift;
        if (c < 0x80)
            return n;
    }
}

void putString(QByteArray& to, const char* s, std::size_t n) {
    putNumber(to, n);
    to.append(s, qsizetype(n));
}

QByteArrayView takeString(const QByteArray& from, qsizetype& at) {
    const auto n = qsizetype(takeNumber(from, at));
    const QByteArrayView s(from.constData() + at, n);
    at += n;
    return s;
}

} // namespace

// Gathers the tokens while expat parses (its handlers are the static members).
class ExpatCollector {
public:
    explicit ExpatCollector(const QByteArray& bytes, ExpatXmlTokens& tokens)
        : bytes_(bytes), tokens_(tokens),
          hasCarriageReturn_(std::memchr(bytes.constData(), '\r', std::size_t(bytes.size()))) {}

    ExpatRefusal run() {
        // expat would take a byte-order mark of UTF-16 over the encoding
        // it is given, and a NUL byte is in no UTF-8 XML document.
        const QByteArrayView start = QByteArrayView(bytes_).first(qMin(bytes_.size(), 4));
        if (start.startsWith("\xFE\xFF") || start.startsWith("\xFF\xFE") || start.contains('\0'))
            return ExpatRefusal::NotUtf8;
        XML_Parser parser = XML_ParserCreate("UTF-8");
        if (!parser)
            return ExpatRefusal::NotWellFormed;
        parser_ = parser;
        XML_SetUserData(parser, this);
        XML_SetXmlDeclHandler(parser, &ExpatCollector::declaration);
        XML_SetStartDoctypeDeclHandler(parser, &ExpatCollector::doctype);
        XML_SetProcessingInstructionHandler(parser, &ExpatCollector::instruction);
        XML_SetElementHandler(parser, &ExpatCollector::start, &ExpatCollector::end);
        XML_SetCharacterDataHandler(parser, &ExpatCollector::characters);
        // In pieces, so that expat's own buffer stays small.
        constexpr qsizetype Piece = 256 * 1024;
        const qsizetype n = bytes_.size();
        for (qsizetype at = 0; refusal_ == ExpatRefusal::None;) {
            const qsizetype size = qMin(Piece, n - at);
            const bool last = at + size == n;
            if (XML_Parse(parser, bytes_.constData() + at, int(size), last) != XML_STATUS_OK) {
                if (refusal_ == ExpatRefusal::None)
                    refusal_ = ExpatRefusal::NotWellFormed;
                break;
            }
            at += size;
            if (last)
                break;
        }
        XML_ParserFree(parser);
        return refusal_;
    }

private:
    static ExpatCollector& of(void* data) { return *static_cast<ExpatCollector*>(data); }

    void refuse(ExpatRefusal why) {
        if (refusal_ == ExpatRefusal::None)
            refusal_ = why;
        XML_StopParser(parser_, XML_FALSE);
    }

    static void declaration(void* data, const XML_Char* version, const XML_Char* encoding, int) {
        ExpatCollector& c = of(data);
        if (!version || std::strcmp(version, "1.0") != 0)
            c.refuse(ExpatRefusal::Version);
        else if (encoding && !isUtf8Name(encoding))
            c.refuse(ExpatRefusal::NotUtf8);
    }
    static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        of(data).refuse(ExpatRefusal::Doctype);
    }
    static void instruction(void* data, const XML_Char*, const XML_Char*) {
        of(data).refuse(ExpatRefusal::Instruction);
    }
    static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
        ExpatCollector& c = of(data);
        if (!plainName(name))
            return c.refuse(ExpatRefusal::Name);
        qsizetype count = 0;
        for (const XML_Char** a = attributes; *a; a += 2, ++count)
            if (!plainName(*a) || std::strcmp(*a, "xmlns") == 0)
                return c.refuse(ExpatRefusal::Name);
        // expat holds about twice Qt's memory for each open element.
        if (++c.depth_ > MaxDepth)
            return c.refuse(ExpatRefusal::Depth);
        c.flushText();
        QByteArray& e = c.tokens_.events_;
        e.append('S');
        putNumber(e, quint64(c.lineAtEndOfToken()));
        putString(e, name, std::strlen(name));
        putNumber(e, quint64(count));
        for (const XML_Char** a = attributes; *a; ++a)
            putString(e, *a, std::strlen(*a));
    }
    static void end(void* data, const XML_Char*) {
        ExpatCollector& c = of(data);
        --c.depth_;
        c.flushText();
        c.tokens_.events_.append('E');
    }
    static void characters(void* data, const XML_Char* s, int length) {
        of(data).text_.append(s, length);
    }

    void flushText() {
        if (text_.isEmpty())
            return;
        QByteArray& e = tokens_.events_;
        e.append('T');
        putString(e, text_.constData(), std::size_t(text_.size()));
        text_.truncate(0);
    }

    // Qt's line of the current token: one more than the line breaks before
    // its end (CR LF, CR and LF each one).
    qint64 lineAtEndOfToken() {
        const qsizetype end = qBound<qsizetype>(counted_,
                                                qsizetype(XML_GetCurrentByteIndex(parser_)) +
                                                    XML_GetCurrentByteCount(parser_),
                                                bytes_.size());
        const char* d = bytes_.constData();
        if (!hasCarriageReturn_) {
            for (const char* p = d + counted_;
                 (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(d + end - p))));
                 ++p)
                ++breaks_;
        } else {
            for (qsizetype i = counted_; i < end; ++i)
                if (d[i] == '\n' || (d[i] == '\r' && (i + 1 >= bytes_.size() || d[i + 1] != '\n')))
                    ++breaks_;
        }
        counted_ = end;
        return breaks_ + 1;
    }

    const QByteArray& bytes_;
    ExpatXmlTokens& tokens_;
    const bool hasCarriageReturn_;
    XML_Parser parser_ = nullptr;
    ExpatRefusal refusal_ = ExpatRefusal::None;
    QByteArray text_;
    qsizetype counted_ = 0;
    qint64 breaks_ = 0;
    qint64 depth_ = 0;
    static constexpr qint64 MaxDepth = MaxXmlDepth;
};

namespace {

// The characters of bytes in their encoding's code units: an ASCII character
// as itself, anything else as 0x80 (never markup).
class Units {
public:
    explicit Units(QByteArrayView bytes) : b_(bytes) {
        const auto at = [&](qsizetype i) {
            return i < b_.size() ? static_cast<unsigned char>(b_[i]) : 0x100;
        };
        if ((at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) ||
            (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<'))
            width_ = 4, low_ = 3;
        else if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
                 (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0))
            width_ = 4, low_ = 0;
        else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<'))
            width_ = 2, low_ = 1;
        else if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0))
            width_ = 2, low_ = 0;
    }
    qsizetype size() const { return b_.size() / width_; }
    char operator[](qsizetype k) const {
        const qsizetype first = k * width_;
        for (qsizetype j = 0; j < width_; ++j)
            if (j != low_ && b_[first + j] != 0)
                return char(0x80);
        return b_[first + low_];
    }
    qsizetype width() const { return width_; }
    // The next '<' from k on, or size().
    qsizetype nextOpen(qsizetype k) const {
        if (k >= size())
            return size();
        if (width_ == 1) {
            const void* p = std::memchr(b_.data() + k, '<', std::size_t(b_.size() - k));
            return p ? static_cast<const char*>(p) - b_.data() : b_.size();
        }
        while (k < size() && (*this)[k] != '<')
            ++k;
        return k;
    }
    bool startsWith(qsizetype k, const char* text) const {
        for (; *text; ++text, ++k)
            if (k >= size() || (*this)[k] != *text)
                return false;
        return true;
    }
    // The first unit past the next text from k on, or size().
    qsizetype past(qsizetype k, const char* text) const {
        for (; k < size(); ++k)
            if (startsWith(k, text))
                return k + qsizetype(std::strlen(text));
        return size();
    }

private:
    QByteArrayView b_;
    qsizetype width_ = 1;
    qsizetype low_ = 0;
};

} // namespace

qsizetype firstTooDeepElement(QByteArrayView bytes) {
    const Units u(bytes);
    const qsizetype n = u.size();
    qint64 depth = 0;
    for (qsizetype k = u.nextOpen(0); k + 1 < n; k = u.nextOpen(k)) {
        const char next = u[k + 1];
        if (u.startsWith(k, "<!--")) {
            k = u.past(k + 4, "-->");
        } else if (u.startsWith(k, "<![CDATA[")) {
            k = u.past(k + 9, "]]>");
        } else if (next == '?') {
            k = u.past(k + 2, "?>");
        } else {
            // A tag or a declaration: to its '>' outside quotes (and, for a
            // declaration, outside its internal subset in brackets).
            qsizetype j = k + 1;
            char quote = 0;
            int brackets = 0;
            for (; j < n; ++j) {
                const char c = u[j];
                if (quote)
                    quote = c == quote ? char(0) : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (next == '!' && c == '[')
                    ++brackets;
                else if (next == '!' && c == ']')
                    --brackets;
                else if (c == '>' && brackets <= 0)
                    break;
            }
            if (j >= n)
                return -1;
            if (next == '/')
                --depth;
            else if (next != '!' && u[j - 1] != '/' && ++depth > MaxXmlDepth)
                return k * u.width();
            k = j + 1;
        }
    }
    return -1;
}

QString tooDeepError() {
    return QStringLiteral("de elementen zijn dieper dan %1 niveaus in elkaar genest")
        .arg(MaxXmlDepth);
}

ExpatRefusal ExpatXmlTokens::read(const QByteArray& bytes, std::optional<ExpatXmlTokens>& tokens) {
    tokens.emplace();
    const ExpatRefusal refusal = ExpatCollector(bytes, *tokens).run();
    if (refusal != ExpatRefusal::None)
        tokens.reset();
    return refusal;
}

QXmlStreamReader::TokenType ExpatXmlTokens::readNext() {
    if (type_ == QXmlStreamReader::Invalid || type_ == QXmlStreamReader::EndDocument)
        return type_;
    if (at_ >= events_.size())
        return type_ = QXmlStreamReader::EndDocument;
    switch (events_[at_++]) {
    case 'S':
        line_ = qint64(takeNumber(events_, at_));
        name_ = takeString(events_, at_);
        attributeCount_ = qsizetype(takeNumber(events_, at_));
        {
            const qsizetype from = at_;
            for (qsizetype i = 0; i < 2 * attributeCount_; ++i)
                takeString(events_, at_);
            attributes_ = QByteArrayView(events_.constData() + from, at_ - from);
        }
        return type_ = QXmlStreamReader::StartElement;
    case 'E':
        return type_ = QXmlStreamReader::EndElement;
    default:
        text_ = takeString(events_, at_);
        return type_ = QXmlStreamReader::Characters;
    }
}

// As Qt's.
bool ExpatXmlTokens::readNextStartElement() {
    while (readNext() != QXmlStreamReader::Invalid) {
        if (type_ == QXmlStreamReader::EndElement || type_ == QXmlStreamReader::EndDocument)
            return false;
        if (type_ == QXmlStreamReader::StartElement)
            return true;
    }
    return false;
}

// As Qt's.
void ExpatXmlTokens::skipCurrentElement() {
    int depth = 1;
    while (depth && readNext() != QXmlStreamReader::Invalid) {
        if (type_ == QXmlStreamReader::EndElement)
            --depth;
        else if (type_ == QXmlStreamReader::StartElement)
            ++depth;
    }
}

// As Qt's readElementText(ErrorOnUnexpectedElement).
QString ExpatXmlTokens::readElementText() {
    if (type_ != QXmlStreamReader::StartElement)
        return QString();
    QString result;
    for (;;) {
        switch (readNext()) {
        case QXmlStreamReader::Characters:
            appendText(result);
            break;
        case QXmlStreamReader::EndElement:
            return result;
        default:
            if (!hasError()) {
                error_ = QCoreApplication::translate("QXmlStream", "Expected character data.");
                type_ = QXmlStreamReader::Invalid;
            }
            return result;
        }
    }
}

QString ExpatXmlTokens::attribute(QLatin1StringView name) const {
    const QByteArray& e = events_;
    qsizetype at = attributes_.data() - e.constData();
    for (qsizetype i = 0; i < attributeCount_; ++i) {
        const QByteArrayView key = takeString(e, at);
        const QByteArrayView value = takeString(e, at);
        if (key == QByteArrayView(name))
            return utf8Text(value);
    }
    return QString();
}

void ExpatXmlTokens::appendText(QString& to) const {
    if (to.isEmpty())
        to = utf8Text(text_);
    else
        to += utf8Text(text_);
}

} // namespace tentor::convert
