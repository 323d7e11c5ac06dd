// Prints an exam the way the program does, on the real Qt desktop and so on
// the system's default printer: reads the exam given on the command line into
// the main window, then runs the print command from its menu. Any message box
// is written to stderr instead of waiting for a person, and makes the exit
// status 1.
#include "app/tentorform.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

class ConsoleDesktop : public tentor::QtDesktop {
public:
    void messageBox(QWidget*, const QString& text, const QString& caption,
                    tentor::MessageIcon) override {
        std::fprintf(stderr, "message box \"%s\": %s\n", qPrintable(caption), qPrintable(text));
        ++messages;
    }
    int messages = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2 || !QFileInfo(QString::fromLocal8Bit(argv[1])).isFile()) {
        std::fprintf(stderr, "usage: %s EXAM.tnr\n", argv[0]);
        return 2;
    }
    ConsoleDesktop desktop;
    tentor::TTentorForm form(desktop);
    form.loadFile(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    if (!form.Afdrukken1->isEnabled()) {
        std::fprintf(stderr, "the exam was not read\n");
        return 1;
    }
    form.Afdrukken1->trigger();
    return desktop.messages == 0 ? 0 : 1;
}
