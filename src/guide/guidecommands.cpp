#include "app/tentorform.h"

namespace tentor {

void TTentorForm::Help2Click() {}
void TTentorForm::OMVAinformatie1Click() {}

} // namespace tentor
