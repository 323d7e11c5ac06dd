#include "app/tentorform.h"

namespace tentor {

void TTentorForm::DoorkijkenClick() {}
void TTentorForm::OverhorenClick() {}
void TTentorForm::ButtonKlaarClick() {}
void TTentorForm::TijdTimerTimer() {}
void TTentorForm::ShowFirstQuestion() {}
void TTentorForm::SetExamCommands(bool) {}

} // namespace tentor
