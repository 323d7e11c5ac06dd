// tentor-convert: converts exams between Tentor's .tnr and Moodle's formats.

#include "tools/convert/convertcommand.h"
#include "tools/fileaccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return tentor::convert::ConvertFailed;
    QTextStream err(stderr);
    const int status = tentor::convert::runConvert(tentor::commandArguments(argc, argv), out, err);
    out.flush();
    return status;
}
