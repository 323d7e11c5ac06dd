#include "app/tentorform.h"

namespace tentor {

void TTentorForm::Open1Click() {}
void TTentorForm::loadFile(const QString&) {}

} // namespace tentor
