#pragma once

#include <QStringList>

class QTextStream;

namespace tentor {

// Exit statuses of tentor-check.
inline constexpr int CheckClean = 0;      // no warnings
inline constexpr int CheckWarnings = 1;   // warnings
inline constexpr int CheckUnreadable = 2; // a file could not be read, or bad arguments

// tentor-check [--json] FILE...: the checker's command line, without the
// program name. Reports go to out, errors to err.
int runCheck(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace tentor
