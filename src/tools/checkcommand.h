#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class QTextStream;

namespace tentor {

// Exit statuses of tentor-check.
inline constexpr int CheckClean = 0;      // no warnings (with --verschil: the same)
inline constexpr int CheckWarnings = 1;   // warnings (with --verschil: they differ)
inline constexpr int CheckUnreadable = 2; // a file could not be read, or bad arguments

// tentor-check [--json] FILE... and tentor-check --verschil OLD NEW: the
// checker's command line, without the program name, as the system gives it
// (file names are bytes). Reports go to out, errors to err.
int runCheck(const QList<QByteArray>& arguments, QTextStream& out, QTextStream& err);

// The same with arguments in the local 8-bit encoding of file names.
int runCheck(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace tentor
