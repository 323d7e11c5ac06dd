#include "label.h"

#include "exam/texthelpers.h"

#include <QFontMetrics>

namespace tentor {

namespace {

// Exam text for display: a carriage return breaks the line.
QString displayText(const QByteArray& caption) {
    QString text = fromAnsi(caption);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

constexpr int Unbounded = 1 << 24;

} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TLabel::setCaption(const QByteArray& caption) {
    caption_ = caption;
    setText(displayText(caption));
}

void TLabel::setWordWrap(bool on) {
    wordWrap_ = on;
    QLabel::setWordWrap(on);
}

void TLabel::setAutoSize(bool on) {
    autoSize_ = on;
    if (on)
        measure();
}

void TLabel::setLeft(int left) {
    move(left, y());
}
void TLabel::setTop(int top) {
    move(x(), top);
}
void TLabel::setWidth(int width) {
    resize(qMax(0, width), height());
}
void TLabel::setHeight(int height) {
    resize(width(), qMax(0, height));
}

// The caption broken at word boundaries to the current width (or on one line
// without word wrap), carriage returns breaking lines and tabs expanded. An
// empty caption measures as one blank. A word wider than the label is not
// broken, so the label grows to it; Left and Top stay.
void TLabel::measure() {
    const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    const int boxWidth = wordWrap_ ? width() : Unbounded;
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, boxWidth, Unbounded), flags, shown);
    resize(wordWrap_ ? qMax(width(), r.width()) : r.width(), r.height());
}

} // namespace tentor
