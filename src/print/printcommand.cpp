#include "app/tentorform.h"

namespace tentor {

void TTentorForm::Afdrukken1Click() {}

} // namespace tentor
