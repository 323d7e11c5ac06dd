#pragma once

#include <QChart>
#include <QString>
#include <QXYSeries>

namespace tentor::test {

// The first point of series that the chart does not draw whole, its marker
// cut by the edge of the plot, as text for a failure message; empty when
// every point is drawn whole. The chart has to be laid out (shown).
inline QString pointNotDrawnWhole(QChart& chart, QXYSeries& series) {
    const QRectF plot = chart.plotArea().adjusted(-0.01, -0.01, 0.01, 0.01);
    const qreal room = series.markerSize() / 2;
    for (const QPointF& p : series.points()) {
        const QPointF at = chart.mapToPosition(p, &series);
        if (!plot.contains(QRectF(at.x() - room, at.y() - room, 2 * room, 2 * room)))
            return QStringLiteral("(%1, %2) drawn at (%3, %4), plot (%5, %6) to (%7, %8)")
                .arg(p.x())
                .arg(p.y())
                .arg(at.x())
                .arg(at.y())
                .arg(plot.left())
                .arg(plot.top())
                .arg(plot.right())
                .arg(plot.bottom());
    }
    return {};
}

} // namespace tentor::test
