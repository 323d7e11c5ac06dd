#include "desktop.h"
#include "errors.h"
#include "printchannel.h"

namespace tentor {

std::unique_ptr<PrintChannel> QtDesktop::attachPrinter() {
    throw TentorError(QStringLiteral("There is no default printer currently selected"));
}

} // namespace tentor
