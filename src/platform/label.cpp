#include "label.h"

#include "platform/ansi.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace tentor {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

// A carriage return of the caption is a line break ("\n") of the text.
void TLabel::setCaption(const QByteArray& caption) {
    caption_ = caption;
    QString text = fromAnsi(caption);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setText(text);
    lines_.setText(text);
    update();
}

void TLabel::setWordWrap(bool on) {
    wordWrap_ = on;
    QLabel::setWordWrap(on);
    update();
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

void TLabel::breakLines() {
    lines_.setFont(font());
    lines_.breakLines(width(), wordWrap_);
}

// The height of all lines at the current width, and the width of the widest
// line when that is wider; Left and Top stay.
void TLabel::measure() {
    breakLines();
    const int widest = lines_.widestLine();
    resize(wordWrap_ ? qMax(width(), widest) : widest, lines_.height());
}

void TLabel::paintEvent(QPaintEvent*) {
    breakLines();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    lines_.draw(painter);
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        lines_.setFont(font());
    QLabel::changeEvent(event);
}

} // namespace tentor
