#include "gauge.h"

#include "accessible.h"

#include <QAccessible>
#include <QPainter>

namespace tentor {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    installAccessibleInterfaces();
}

void TGauge::setMinValue(int v) {
    min_ = v;
    update();
}

void TGauge::setMaxValue(int v) {
    max_ = v;
    update();
}

void TGauge::setProgress(int v) {
    if (v == progress_)
        return;
    const int before = unitsDone();
    progress_ = v;
    update();
    if (unitsDone() != before) {
        QAccessibleValueChangeEvent event(this, unitsDone());
        QAccessible::updateAccessibility(&event);
    }
}

void TGauge::setValueUnit(int steps) {
    unit_ = qMax(1, steps);
}

void TGauge::setForeColor(TColor c) {
    fore_ = c;
    update();
}

void TGauge::setBackColor(TColor c) {
    back_ = c;
    update();
}

int TGauge::percentDone() const {
    const qint64 range = qint64(max_) - min_;
    if (range <= 0)
        return 0;
    return int(qint64(100) * (qint64(progress_) - min_) / range);
}

QString TGauge::percentText() const {
    return QString::number(percentDone()) + QLatin1Char('%');
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect();
    p.setPen(Qt::black);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    p.fillRect(inner, toQColor(back_, palette()));

    const qint64 range = qint64(max_) - min_;
    qint64 done = range > 0 ? (qint64(progress_) - min_) : 0;
    done = qBound<qint64>(0, done, range > 0 ? range : 0);
    const int filled = range > 0 ? int(inner.width() * done / range) : 0;
    const QRect bar(inner.left(), inner.top(), filled, inner.height());
    p.fillRect(bar, toQColor(fore_, palette()));

    // The percentage reads black on the background and white on the bar.
    const QString text = percentText();
    p.setPen(Qt::black);
    p.setClipRect(inner.adjusted(filled, 0, 0, 0));
    p.drawText(inner, Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.setClipRect(bar);
    p.drawText(inner, Qt::AlignCenter, text);
}

} // namespace tentor
