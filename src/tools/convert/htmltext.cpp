#include "tools/convert/htmltext.h"

#include <QStringList>

#include <array>

#include <emmintrin.h>

namespace tentor::convert {

namespace {

// Latin-1 letters from U+00C0 to U+00FF by their entity names.
constexpr std::array<const char*, 64> Latin1Letters = {
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",  "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig", "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc", "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",  "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn", "yuml",
};

struct Named {
    const char* name;
    char32_t c;
};
constexpr Named OtherEntities[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},
    {"apos", '\''},     {"nbsp", ' '},      {"euro", 0x20AC},   {"copy", 0xA9},
    {"reg", 0xAE},      {"trade", 0x2122},  {"hellip", 0x2026}, {"ndash", 0x2013},
    {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"sbquo", 0x201A},  {"bdquo", 0x201E},  {"laquo", 0xAB},
    {"raquo", 0xBB},    {"bull", 0x2022},   {"middot", 0xB7},   {"deg", 0xB0},
    {"plusmn", 0xB1},   {"micro", 0xB5},    {"para", 0xB6},     {"sect", 0xA7},
    {"shy", 0xAD},      {"iexcl", 0xA1},    {"iquest", 0xBF},   {"cent", 0xA2},
    {"pound", 0xA3},    {"yen", 0xA5},      {"ordf", 0xAA},     {"ordm", 0xBA},
    {"sup1", 0xB9},     {"sup2", 0xB2},     {"sup3", 0xB3},     {"frac14", 0xBC},
    {"frac12", 0xBD},   {"frac34", 0xBE},   {"acute", 0xB4},    {"uml", 0xA8},
    {"cedil", 0xB8},    {"macr", 0xAF},     {"not", 0xAC},      {"brvbar", 0xA6},
    {"curren", 0xA4},   {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},
    {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},    {"circ", 0x2C6},
    {"tilde", 0x2DC},   {"ensp", ' '},      {"emsp", ' '},      {"thinsp", ' '},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"permil", 0x2030}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"minus", 0x2212},  {"rarr", 0x2192},   {"larr", 0x2190},
};

} // namespace

char32_t htmlEntity(QStringView name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint value = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                               ? name.sliced(2).toUInt(&ok, 16)
                               : name.sliced(1).toUInt(&ok, 10);
        if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return value;
    }
    for (std::size_t i = 0; i < Latin1Letters.size(); ++i)
        if (name == QLatin1String(Latin1Letters[i]))
            return char32_t(0xC0 + i);
    for (const Named& n : OtherEntities)
        if (name == QLatin1String(n.name))
            return n.c;
    return 0;
}

bool isBlockTag(QStringView tag) {
    static const QStringList blocks = {"p",       "div",     "li",         "ul",     "ol", "tr",
                                       "table",   "h1",      "h2",         "h3",     "h4", "h5",
                                       "h6",      "pre",     "blockquote", "dl",     "dt", "dd",
                                       "section", "article", "header",     "footer", "hr", "tbody",
                                       "thead",   "figure",  "figcaption", "address"};
    return blocks.contains(tag.toString());
}

namespace {

// Lines of text built from the fragment, straight into the text: empty lines
// at its start are left out, those at its end only once a line with text
// follows.
class Lines {
public:
    explicit Lines(qsizetype room) { out_.reserve(room); }

    void text(QChar c) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')
            space_ = true;
        else
            word(QStringView(&c, 1));
    }
    void text(char32_t c) {
        if (c == ' ') {
            space_ = true;
            return;
        }
        const char32_t one[] = {c};
        const QString s = QString::fromUcs4(one, 1);
        word(s);
    }
    // A run of characters that are neither white space nor markup.
    void word(QStringView w) {
        if (!open_) {
            if (started_)
                out_.append(QString(emptyLines_ + 1, u'\n'));
            emptyLines_ = 0;
            open_ = true;
        } else if (space_) {
            out_ += u' ';
        }
        space_ = false;
        out_ += w;
    }
    void lineBreak() {
        if (open_) {
            started_ = true;
            emptyLines_ = 0;
            open_ = false;
        } else if (started_) {
            ++emptyLines_;
        }
        space_ = false;
    }
    void blockBreak() {
        if (open_)
            lineBreak();
        space_ = false;
    }
    QString finish() {
        blockBreak();
        if (out_.capacity() > 2 * out_.size() + 64)
            out_.squeeze();
        return out_;
    }

private:
    QString out_;
    bool started_ = false; // a line with text is written
    bool open_ = false;    // the last line written takes more text
    qsizetype emptyLines_ = 0;
    bool space_ = false;
};

// Where, from from on, a run of plain characters (neither markup nor white
// space, with single spaces between them) may end: eight characters at a time
// past those that go on the run; the caller steps on from there one by one.
qsizetype runEnd(const QString& html, qsizetype from) {
    const qsizetype n = html.size();
    const auto is = [](__m128i v, char16_t c) {
        return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c)));
    };
    const auto special = [&](__m128i v) {
        return _mm_or_si128(_mm_or_si128(_mm_or_si128(is(v, u'<'), is(v, u'&')),
                                         _mm_or_si128(is(v, u'\t'), is(v, u'\n'))),
                            _mm_or_si128(is(v, u'\r'), is(v, u'\f')));
    };
    qsizetype j = from;
    // Eight characters and the one after them.
    while (j + 9 <= n) {
        const ushort* at = html.utf16() + j;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        // A character ends the run when it is markup or white space other
        // than a space, or a space before one of those or another space.
        const __m128i ends = _mm_or_si128(
            special(v), _mm_and_si128(is(v, u' '), _mm_or_si128(special(next), is(next, u' '))));
        const int mask = _mm_movemask_epi8(ends);
        if (mask != 0)
            return j + qCountTrailingZeroBits(uint(mask)) / 2;
        j += 8;
    }
    return j;
}

} // namespace

QString htmlToPlain(const QString& html) {
    Lines out(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    // Neither markup nor white space: all but < & space, tab, line feed,
    // carriage return and form feed (all below 64, so one bit each).
    constexpr quint64 NotPlain = (quint64(1) << '<') | (quint64(1) << '&') | (quint64(1) << ' ') |
                                 (quint64(1) << '\t') | (quint64(1) << '\n') |
                                 (quint64(1) << '\r') | (quint64(1) << '\f');
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 64 || !((NotPlain >> u) & 1);
    };
    while (i < n) {
        const QChar c = html[i];
        if (plain(c)) {
            // A single space between words is its own collapsed form: the
            // run goes on past it.
            qsizetype j = runEnd(html, i + 1);
            while (j < n &&
                   (plain(html[j]) || (html[j] == u' ' && j + 1 < n && plain(html[j + 1]))))
                ++j;
            out.word(QStringView(html).sliced(i, j - i));
            i = j;
            continue;
        }
        if (c == u'<') {
            if (QStringView(html).sliced(i).startsWith(QLatin1String("<!--"))) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            qsizetype j = i + 1;
            const bool closing = j < n && html[j] == u'/';
            if (closing)
                ++j;
            const qsizetype nameStart = j;
            while (j < n && (html[j].isLetterOrNumber()))
                ++j;
            if (j == nameStart && !(j < n && html[j] == u'!') && !(j < n && html[j] == u'?')) {
                out.text(c); // a lone "<" is text
                ++i;
                continue;
            }
            const QString tag = html.sliced(nameStart, j - nameStart).toLower();
            // The end of the tag, past quoted attribute values.
            QChar quote;
            while (j < n && (quote != QChar() || html[j] != u'>')) {
                if (quote != QChar() && html[j] == quote)
                    quote = QChar();
                else if (quote == QChar() && (html[j] == u'"' || html[j] == u'\''))
                    quote = html[j];
                ++j;
            }
            i = j < n ? j + 1 : n;
            if (!closing && (tag == QLatin1String("script") || tag == QLatin1String("style"))) {
                const qsizetype end =
                    html.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
                i = end < 0 ? n : end;
                continue;
            }
            if (tag == QLatin1String("br"))
                out.lineBreak();
            else if (isBlockTag(tag))
                out.blockBreak();
            else if (tag == QLatin1String("td") || tag == QLatin1String("th"))
                out.text(QChar(u' '));
            continue;
        }
        if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            if (semicolon > i + 1 && semicolon - i <= 12) {
                if (const char32_t e =
                        htmlEntity(QStringView(html).sliced(i + 1, semicolon - i - 1))) {
                    out.text(e);
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        out.text(c);
        ++i;
    }
    return out.finish();
}

QString plainToHtml(const QString& text) {
    QString html;
    html.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            html += QLatin1String("&amp;");
            break;
        case u'<':
            html += QLatin1String("&lt;");
            break;
        case u'>':
            html += QLatin1String("&gt;");
            break;
        case u'"':
            html += QLatin1String("&quot;");
            break;
        case u'\n':
            html += QLatin1String("<br>");
            break;
        default:
            html += c;
        }
    }
    return html;
}

} // namespace tentor::convert
