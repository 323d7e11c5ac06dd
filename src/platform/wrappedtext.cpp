#include "wrappedtext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRect>

#include <cmath>

namespace tentor {

namespace {

// The widths of the words and blanks measured so far, for each font: texts
// repeat their words, and every label of the question book shares a font,
// so most words are shaped once for all labels. A width is the font's
// horizontal advance of the piece alone, the same however it was found.
// Bounded: a few fonts, and a font's widths are forgotten when it has very
// many.
class WidthCache {
public:
    QHash<QString, qreal>& forFont(const QFont& font) {
        const QString key = font.key();
        if (!fonts_.contains(key) && fonts_.size() >= MaxFonts)
            fonts_.clear();
        QHash<QString, qreal>& widths = fonts_[key];
        if (widths.size() > MaxPieces)
            widths.clear();
        return widths;
    }

    void clear() { fonts_.clear(); }

private:
    static constexpr qsizetype MaxFonts = 8;
    static constexpr qsizetype MaxPieces = 1 << 17;
    QHash<QString, QHash<QString, qreal>> fonts_;
};

thread_local WidthCache widthCache;

} // namespace

void WrappedText::forgetWidths() {
    widthCache.clear();
}

void WrappedText::setText(const QString& text) {
    if (text == text_ && prepared_)
        return;
    text_ = text;
    prepared_ = false;
    broken_ = false;
}

void WrappedText::setFont(const QFont& font) {
    if (font == font_ && prepared_)
        return;
    font_ = font;
    prepared_ = false;
    broken_ = false;
}

// Cuts the text into words, runs of blanks, tabs and line breaks, each word
// and run measured in the font.
void WrappedText::prepare() {
    if (prepared_)
        return;
    const QFontMetricsF fm(font_);
    tabDistance_ = 8 * fm.averageCharWidth();
    ascent_ = fm.ascent();
    lineHeight_ = int(std::ceil(fm.ascent() + fm.descent()));
    tokens_.clear();
    QHash<QString, qreal>& widths = widthCache.forFont(font_);
    const auto kindOf = [](QChar c) {
        if (c == QLatin1Char('\n'))
            return Kind::Break;
        if (c == QLatin1Char('\t'))
            return Kind::Tab;
        if (c == QLatin1Char(' '))
            return Kind::Space;
        return Kind::Word;
    };
    qsizetype i = 0;
    while (i < text_.size()) {
        const Kind kind = kindOf(text_.at(i));
        qsizetype end = i + 1;
        if (kind == Kind::Word || kind == Kind::Space)
            while (end < text_.size() && kindOf(text_.at(end)) == kind)
                ++end;
        const QString piece = text_.mid(i, end - i);
        qreal width = 0;
        if (kind == Kind::Word || kind == Kind::Space) {
            const auto known = widths.constFind(piece);
            if (known != widths.cend()) {
                width = *known;
            } else {
                width = fm.horizontalAdvance(piece);
                widths.insert(piece, width);
            }
        }
        tokens_.append({kind, piece, width});
        i = end;
    }
    prepared_ = true;
}

qreal WrappedText::tabStop(qreal x) const {
    if (tabDistance_ <= 0)
        return x;
    return (std::floor(x / tabDistance_) + 1) * tabDistance_;
}

void WrappedText::breakLines(int width, bool wrap) {
    prepare();
    if (broken_ && brokenWrap_ == wrap && (!wrap || brokenWidth_ == width))
        return;
    lines_.clear();
    Line line;
    qreal x = 0;
    int blanks = 0; // blanks and tabs just before the current token, not placed yet
    const auto finish = [&] {
        lines_.append(line);
        line = Line();
        x = 0;
    };
    for (int i = 0; i < tokens_.size(); ++i) {
        const Token& token = tokens_.at(i);
        if (token.kind == Kind::Break) {
            finish();
            blanks = 0;
            continue;
        }
        if (token.kind != Kind::Word) {
            ++blanks;
            continue;
        }
        qreal start = x;
        bool newRun = line.runs.isEmpty();
        for (int b = i - blanks; b < i; ++b) {
            const bool tab = tokens_.at(b).kind == Kind::Tab;
            newRun = newRun || tab;
            start = tab ? tabStop(start) : start + tokens_.at(b).width;
        }
        blanks = 0;
        if (wrap && !line.runs.isEmpty() && start + token.width > width) {
            finish(); // the blanks at the break go with it
            start = 0;
            newRun = true;
        }
        // Words with only spaces between them are drawn as one run.
        if (newRun)
            line.runs.append({start, i, i});
        else
            line.runs.last().last = i;
        x = start + token.width;
        line.width = x;
    }
    lines_.append(line);
    broken_ = true;
    brokenWrap_ = wrap;
    brokenWidth_ = width;
}

int WrappedText::widestLine() const {
    qreal widest = 0;
    for (const Line& line : lines_)
        widest = qMax(widest, line.width);
    return int(std::ceil(widest));
}

void WrappedText::draw(QPainter& painter, const QRect& exposed) const {
    painter.setFont(font_);
    qsizetype first = 0;
    qsizetype last = lines_.size() - 1;
    if (!exposed.isNull() && lineHeight_ > 0) {
        // A line more on either side, for glyphs that reach beyond their line.
        first = qMax(qsizetype(0), qsizetype(exposed.top() / lineHeight_) - 1);
        last = qMin(last, qsizetype(exposed.bottom() / lineHeight_) + 1);
    }
    for (qsizetype n = first; n <= last; ++n) {
        const qreal top = qreal(n) * lineHeight_;
        for (const Run& run : lines_.at(n).runs) {
            QString text;
            for (int i = run.first; i <= run.last; ++i)
                text += tokens_.at(i).text;
            painter.drawText(QPointF(run.x, top + ascent_), text);
        }
    }
}

} // namespace tentor
