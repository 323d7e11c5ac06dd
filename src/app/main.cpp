#include "app/tentorform.h"
#include "platform/desktop.h"
#include "platform/errors.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(tentor::ApplicationTitle);
    tentor::QtDesktop desktop;
    tentor::TTentorForm form(desktop);
    form.show();
    return app.exec();
}
