#include "app/tentorform.h"

namespace tentor {

void TTentorForm::GradeExam() {}
void TTentorForm::ButtonVolgendeClick() {}

} // namespace tentor
