#include "app/tentorform.h"

namespace tentor {

void TTentorForm::ButtonResetClick() {}
void TTentorForm::VorigButtonClick() {}
void TTentorForm::VolgendeButtonClick() {}
void TTentorForm::AnswerClick() {}

} // namespace tentor
