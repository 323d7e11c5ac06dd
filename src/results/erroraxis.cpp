#include "results/erroraxis.h"

#include <QValueAxis>

namespace tentor {

void showErrorsUpTo(QValueAxis& axis, double most) {
    const int step = (int(most) + 1 + 4) / 5;
    axis.setRange(-0.25 * step, 5 * step);
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
}

} // namespace tentor
