// The HTML reader as it was before it was made faster (kept unchanged apart
// from its name): the reference test_htmldifference holds htmlToPlain to.

#include "htmlreference.h"

#include <QStringList>

#include <array>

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

// The character an entity's name (between & and ;) stands for, or 0.
char32_t entity(QStringView name) {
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

bool isBlock(QStringView tag) {
    static const QStringList blocks = {"p",       "div",     "li",         "ul",     "ol", "tr",
                                       "table",   "h1",      "h2",         "h3",     "h4", "h5",
                                       "h6",      "pre",     "blockquote", "dl",     "dt", "dd",
                                       "section", "article", "header",     "footer", "hr", "tbody",
                                       "thead",   "figure",  "figcaption", "address"};
    return blocks.contains(tag.toString());
}

// Lines of text built from the fragment.
class Lines {
public:
    void text(QChar c) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            space_ = true;
            return;
        }
        if (space_ && !line_.isEmpty())
            line_ += u' ';
        space_ = false;
        line_ += c;
    }
    void text(char32_t c) {
        if (c == ' ') {
            space_ = true;
            return;
        }
        const char32_t one[] = {c};
        const QString s = QString::fromUcs4(one, 1);
        for (const QChar q : s) {
            if (space_ && !line_.isEmpty())
                line_ += u' ';
            space_ = false;
            line_ += q;
        }
    }
    // A run of characters that are neither white space nor markup.
    void word(QStringView w) {
        if (space_ && !line_.isEmpty())
            line_ += u' ';
        space_ = false;
        line_ += w;
    }
    void lineBreak() {
        // Straight into the text: empty lines at its start are left out,
        // those at its end only once a line with text follows.
        if (line_.isEmpty()) {
            if (started_)
                ++emptyLines_;
        } else {
            if (started_)
                out_ += QString(emptyLines_ + 1, u'\n');
            out_ += line_;
            started_ = true;
            emptyLines_ = 0;
        }
        line_.truncate(0);
        space_ = false;
    }
    void blockBreak() {
        if (!line_.isEmpty())
            lineBreak();
        space_ = false;
    }
    QString finish() {
        blockBreak();
        return out_;
    }

private:
    QString out_;
    bool started_ = false;
    qsizetype emptyLines_ = 0;
    QString line_;
    bool space_ = false;
};

} // namespace

QString htmlToPlainReference(const QString& html) {
    Lines out;
    const qsizetype n = html.size();
    qsizetype i = 0;
    const auto plain = [](QChar c) {
        return c != u'<' && c != u'&' && c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' &&
               c != u'\f';
    };
    while (i < n) {
        const QChar c = html[i];
        if (plain(c)) {
            // A single space between words is its own collapsed form: the
            // run goes on past it.
            qsizetype j = i + 1;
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
            else if (isBlock(tag))
                out.blockBreak();
            else if (tag == QLatin1String("td") || tag == QLatin1String("th"))
                out.text(QChar(u' '));
            continue;
        }
        if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            if (semicolon > i + 1 && semicolon - i <= 12) {
                if (const char32_t e = entity(QStringView(html).sliced(i + 1, semicolon - i - 1))) {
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

} // namespace tentor::convert
