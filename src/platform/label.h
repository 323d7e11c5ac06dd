#pragma once

#include <QByteArray>
#include <QLabel>

#include "wrappedtext.h"

namespace tentor {

// A label whose caption is 8-bit exam text, always shown as plain text ("&"
// as it stands, markup never interpreted). With word wrap on, switching
// auto-size on measures the caption wrapped to the current width: a carriage
// return breaks a line, tabs expand, a word wider than the label is not broken
// (the label grows to it), an empty caption measures one line.
// Measuring and painting use the same lines (WrappedText), so they always
// agree, and measuring for a new width costs little.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    // Takes the caption as it is; it is converted for display only when it
    // is measured, painted or its text is asked for, so that filling many
    // labels with long texts costs next to nothing.
    void setCaption(const QByteArray& caption);
    QByteArray caption() const { return caption_; }
    // The caption as shown: Unicode, a carriage return as a line break.
    // (QLabel::text() holds the same once the label has been measured or
    // painted.)
    QString text() const;

    void setWordWrap(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setAutoSize(bool on); // on: measure now
    bool autoSize() const { return autoSize_; }

    int Left() const { return x(); }
    int Top() const { return y(); }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();
    void breakLines();
    void convertCaption();

    QByteArray caption_;
    bool converted_ = true; // QLabel's text and lines_ hold the caption
    bool wordWrap_ = false;
    bool autoSize_ = true;

    WrappedText lines_;
};

} // namespace tentor
