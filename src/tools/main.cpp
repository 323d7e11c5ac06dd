// tentor-check: checks exam files for authors, as the program reads them.

#include "tools/checkcommand.h"
#include "tools/fileaccess.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tentor::runCheck(tentor::commandArguments(argc, argv), out, err);
}
