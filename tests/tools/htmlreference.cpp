// The HTML reader as it was before it was made faster, kept unchanged apart
// from its name (the entities and the block tags are the reader's own): the
// reference test_htmldifference holds htmlToPlain to.

#include "htmlreference.h"

#include "tools/convert/htmltext.h"

namespace tentor::convert {

namespace {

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

} // namespace tentor::convert
