#pragma once

#include <QFont>
#include <QList>
#include <QString>

class QPainter;

namespace tentor {

// Plain text broken into lines for a width: at a line break ("\n") always,
// and between words when it is wrapped. A word wider than the width keeps a
// line to itself, unbroken. Tabs advance to the next multiple of eight average
// character widths. The words are measured once per text and font, so breaking
// the text for another width is plain arithmetic; painting draws exactly the
// lines that measuring found.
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

    void draw(QPainter& painter) const;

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
