#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

namespace tentor {

// Plain text broken into lines for a width: at a line break ("\n") always,
// and between words when it is wrapped. A word wider than the width keeps a
// line to itself, unbroken. Tabs advance to the next multiple of eight average
// character widths. The words are measured once per text and font (and a word
// met before in the same font is not measured again), so breaking the text for
// another width is plain arithmetic; painting draws exactly the lines that
// measuring found, and only those in the exposed part.
class WrappedText {
public:
    void setText(const QString& text);
    void setFont(const QFont& font);

    // Breaks the text for width (ignored without wrap); cheap when nothing changed.
    void breakLines(int width, bool wrap);
    int lineCount() const { return int(lines_.size()); }
    int height() const { return int(lines_.size()) * lineHeight_; }
    int widestLine() const; // rounded up
    int lineHeight() const { return lineHeight_; }

    // Draws the lines that reach into exposed (all lines when it is null);
    // what lies outside it is left for the painter's clipping.
    void draw(QPainter& painter, const QRect& exposed = QRect()) const;

    // The widths of words are kept for every text in the same font (on this
    // thread); this forgets them, as at start-up, so that the cost of a first
    // measurement can be seen again.
    static void forgetWidths();

private:
    enum class Kind { Word, Space, Tab, Break };
    struct Token {
        Kind kind;
        QString text;
        qreal width;
    };
    struct Run { // tokens first to last, drawn from x
        qreal x;
        int first;
        int last;
    };
    struct Line {
        QList<Run> runs;
        qreal width = 0;
    };

    void prepare();
    qreal tabStop(qreal x) const;

    QString text_;
    QFont font_;
    bool prepared_ = false;
    QList<Token> tokens_;
    qreal tabDistance_ = 0;
    qreal ascent_ = 0;
    int lineHeight_ = 0;

    int brokenWidth_ = -1;
    bool brokenWrap_ = false;
    bool broken_ = false;
    QList<Line> lines_;
};

} // namespace tentor
