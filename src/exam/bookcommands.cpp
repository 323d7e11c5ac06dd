#include "app/tentorform.h"

namespace tentor {

void TTentorForm::ClearExam() {}
int TTentorForm::ActiveQuestion() const { return -1; }
void TTentorForm::UpdateExamCommands() {}

} // namespace tentor
