#pragma once

#include "exam/examreader.h"

#include <QStringList>

namespace tentor {

// What changed from one version of an exam to the next, as Tentor shows them,
// one line per change and by question number: questions added or removed,
// question and answer texts changed, answers added or removed, keys changed
// ("vraag 12: sleutel B -> C"). Empty when both read the same.
QStringList examDifferences(const ReadResult& before, const ReadResult& after);

} // namespace tentor
