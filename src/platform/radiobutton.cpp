#include "radiobutton.h"

#include "accessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace tentor {

TRadioButton::TRadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    // Qt reports both checking by the user and from code as toggled(true);
    // unchecking (toggled(false)) and a click on the checked button run nothing.
    connect(this, &QAbstractButton::toggled, this, &TRadioButton::toggledOn);
}

void TRadioButton::toggledOn(bool on) {
    if (on)
        emit onClick();
}

void TRadioButton::setCheckedState(bool checked) {
    if (checked == isChecked())
        return;
    if (checked) {
        QRadioButton::setChecked(true);
        return;
    }
    // An auto-exclusive group refuses to uncheck its checked button.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    QRadioButton::setChecked(false);
    setAutoExclusive(exclusive);
}

void TRadioButton::setColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    if (isSystemColor(color)) {
        // The parent's colour shows through again.
        setAutoFillBackground(false);
        setPalette(QPalette());
        return;
    }
    QPalette pal = palette();
    const QColor c = toQColor(color, pal);
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    setPalette(pal);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void TRadioButton::setTextLabel(QWidget* label) {
    if (label_)
        label_->removeEventFilter(this);
    label_ = label;
    labelPressed_ = false;
    if (label)
        label->installEventFilter(this);
}

void TRadioButton::clickAsUser() {
    if (!isEnabled())
        return;
    setFocus(Qt::MouseFocusReason);
    click();
}

// A left click on the label, pressed and released over it, as on a button.
bool TRadioButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_ || !label_)
        return QRadioButton::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        const bool over = label_->rect().contains(mouse->position().toPoint());
        if (labelPressed_ && over)
            clickAsUser();
        labelPressed_ = false;
    } else {
        labelPressed_ = true;
    }
    return true;
}

TRadioGroup::TRadioGroup(QWidget* parent) : QWidget(parent) {
    installAccessibleInterfaces();
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int top = fontMetrics().height() / 2;
    const QRect frame(0, top, width() - 1, height() - top - 1);
    // An etched line: dark with a light line inside and below it.
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
}

} // namespace tentor
