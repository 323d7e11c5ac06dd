// The "Extra" menu: commands that go beyond reading, browsing, quizzing and
// printing an exam. Each item is enabled by the same mode rules as the
// commands beside it.
#include "app/tentorform.h"

#include <QMenu>

namespace tentor {

void TTentorForm::buildExtraMenu() {
    // --- "Opslaan als PDF...": pdfcommand.cpp ---
    buildPdfCommand();
    // --- end of "Opslaan als PDF..." ---
}

} // namespace tentor
