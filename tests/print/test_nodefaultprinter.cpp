// The Qt desktop without a default printer, in a process of its own: libcups
// reads CUPS_SERVER once, when the process first talks to CUPS, so it is set
// here before anything else to a print server that is not there, and the
// system's printers (and its default) are never seen.
#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/printchannel.h"

#include <QApplication>

#include <QTemporaryDir>
#include <QtTest>

using namespace tentor;

class TestNoDefaultPrinter : public QObject {
    Q_OBJECT

private slots:
    void noDefaultPrinter();
};

void TestNoDefaultPrinter::noDefaultPrinter() {
    QtDesktop desktop;
    QString thrown;
    try {
        desktop.attachPrinter();
    } catch (const TentorError& e) {
        thrown = e.text();
    }
    QCOMPARE(thrown, QStringLiteral("There is no default printer currently selected"));
}

int main(int argc, char* argv[]) {
    // A socket in a folder of our own that nobody listens on; no user or
    // system settings of libcups (lpoptions, client.conf) are read either.
    QTemporaryDir dir;
    qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-cupsd.sock")).toLocal8Bit());
    qputenv("CUPS_SERVERROOT", dir.path().toLocal8Bit());
    qputenv("HOME", dir.path().toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    QApplication app(argc, argv);
    TestNoDefaultPrinter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_nodefaultprinter.moc"
