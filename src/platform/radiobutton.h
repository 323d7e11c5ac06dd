#pragma once

#include "color.h"

#include <QPointer>
#include <QRadioButton>

namespace tentor {

// An answer button. The buttons with one parent form one group:
//  1. at most one is checked;
//  2. a user's click on an unchecked button checks it, unchecks the others, then emits onClick;
//     a click on the checked one does nothing;
//  3. setCheckedState(true) from code on an unchecked button does the same as such a click;
//     on a checked one it does nothing;
//  4. setCheckedState(false) unchecks and emits nothing, also when it leaves the group with none
//     checked;
//  5. isChecked() gives the current state.
// onClick may re-enter through setCheckedState(true) once (the handler checks the key).
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(const QString& caption, QWidget* parent = nullptr);

    // The group rules above; QAbstractButton::setChecked stays Qt's own.
    void setCheckedState(bool checked);
    void setColor(TColor color); // background; a system colour gives the page colour back
    TColor color() const { return color_; }

    // The widget that shows this answer's text: a click on it is a click on
    // this button.
    void setTextLabel(QWidget* label);
    // What a person's click does: the focus comes here, then a click.
    void clickAsUser();

signals:
    void onClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggledOn(bool on);

    TColor color_ = clBtnFace;
    QPointer<QWidget> label_;
    bool labelPressed_ = false;
};

// A frame drawn as an etched rectangle whose top edge lies half a text line
// below its top; it has no caption and no items of its own. To assistive
// technology it is a grouping, named and labelled by its label().
class TRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setLabel(QWidget* label) { label_ = label; }
    QWidget* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> label_;
};

} // namespace tentor
