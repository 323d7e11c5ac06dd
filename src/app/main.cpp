#include "app/tentorform.h"
#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/translations.h"

#include <QApplication>
#include <QIcon>

// Start-up: the application object, Qt's own texts in Dutch, its title (the
// task-bar text, which the desktop entry repeats), the main window with its
// question book, and the event loop until the main window closes.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tentor::installQtTranslations(app);
    QApplication::setApplicationName(tentor::ApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("tentor"));
    tentor::QtDesktop desktop;
    tentor::TTentorForm form(desktop);
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    return app.exec();
}
