#pragma once

class QValueAxis;

namespace tentor {

// The errors axis of the results and the class overview charts: whole
// numbers on at most six lines, from 0 to above most (so that the pass line
// and the highest point are inside), with a little room below 0, so that a
// faultless point is drawn whole instead of cut in half by the plot's edge.
void showErrorsUpTo(QValueAxis& axis, double most);

} // namespace tentor
