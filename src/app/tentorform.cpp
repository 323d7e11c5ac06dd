#include "app/tentorform.h"

namespace tentor {

TTentorForm::TTentorForm(Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), desktop_(desktop) {}
TTentorForm::~TTentorForm() = default;
void TTentorForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }
void TTentorForm::showEvent(QShowEvent* event) { QMainWindow::showEvent(event); }
void TTentorForm::buildResource() {}
void TTentorForm::connectHandlers() {}
void TTentorForm::FormCreate() {}
void TTentorForm::FormResize() {}
void TTentorForm::Afsluiten1Click() {}
void TTentorForm::LayoutActiveQuestion() {}
void TTentorForm::VtabChange() {}

} // namespace tentor
