#include "desktop.h"
#include "errors.h"
#include "printerchannel.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tentor {

// Qt quietly prints to a PDF file when there is no printer, and takes the
// first printer when none is the default, so the default is looked up here.
std::unique_ptr<PrintChannel> QtDesktop::attachPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw TentorError(QStringLiteral("There is no default printer currently selected"));
    return std::make_unique<PrinterChannel>(
        std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

} // namespace tentor
