// The real Qt desktop: its file dialog and message box, closed by a polling
// timer as a person would close them.
#include "platform/desktop.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tentor;

namespace {

// Runs act on the first modal window that shows, then lets it close. A file
// dialog may still be listing its folder and refuse the first accept, so act
// runs again while the same window stays open, as a person clicks again. Any
// other modal window after it (a question the first one asked) is rejected
// and counted, so that a test fails instead of waiting for good.
class ModalCloser {
public:
    explicit ModalCloser(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal == done_) {
                act_(modal);
                return;
            }
            if (done_) {
                ++unexpected;
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            done_ = modal;
            act_(modal);
        });
        timer_.start();
    }

    int unexpected = 0;

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    QWidget* done_ = nullptr;
};

OpenDialogSettings examSettings() {
    OpenDialogSettings s;
    s.title = QStringLiteral("Kies een examen-bestand");
    s.filterName = QStringLiteral("Tentor Examens");
    s.filterPattern = QStringLiteral("*.tnr");
    s.defaultSuffix = QStringLiteral("tnr");
    return s;
}

} // namespace

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void fileDialogSettingsAndCancel();
    void fileDialogChoosesAFile();
    void saveDialogStartsWithTheGivenName();
    void messageBoxIsPlain();
    void messageBoxWithoutCaption();
    void ownerlessBoxLeavesOtherWindowsUsable();
    void printProgressWaitsASecond();
    void printProgressShowsPagesAndCancels();
};

void TestQtDesktop::fileDialogSettingsAndCancel() {
    QtDesktop desktop;
    QString title;
    QStringList filters;
    QString suffix;
    int mode = -1;
    ModalCloser closer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            mode = int(dialog->fileMode());
        }
        static_cast<QDialog*>(modal)->reject();
    });
    const std::optional<QString> chosen = desktop.openFileName(nullptr, examSettings());
    QVERIFY(!chosen);
    QCOMPARE(title, QStringLiteral("Kies een examen-bestand"));
    QCOMPARE(filters, QStringList{QStringLiteral("Tentor Examens (*.tnr)")});
    QCOMPARE(suffix, QStringLiteral("tnr"));
    QCOMPARE(mode, int(QFileDialog::ExistingFile));
}

void TestQtDesktop::fileDialogChoosesAFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("examen.tnr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QtDesktop desktop;
    ModalCloser closer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog) {
            dialog->setDirectory(dir.path());
            // Typed as a person types it; the default suffix completes the
            // name. (selectFile leaves the field alone while it has the focus.)
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(dir.filePath(QStringLiteral("examen")));
        }
        static_cast<QDialog*>(modal)->accept();
    });
    const std::optional<QString> chosen = desktop.openFileName(nullptr, examSettings());
    QCOMPARE(closer.unexpected, 0);
    QVERIFY(chosen);
    QCOMPARE(*chosen, path);
}

void TestQtDesktop::saveDialogStartsWithTheGivenName() {
    QTemporaryDir dir;
    SaveDialogSettings settings;
    settings.title = QStringLiteral("Examen opslaan als PDF");
    settings.filterName = QStringLiteral("PDF-bestanden");
    settings.filterPattern = QStringLiteral("*.pdf");
    settings.defaultSuffix = QStringLiteral("pdf");
    settings.initialPath = dir.filePath(QStringLiteral("radio 1.pdf"));
    QtDesktop desktop;
    QString title;
    QStringList filters;
    int mode = -1;
    QString folder;
    ModalCloser closer([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            mode = int(dialog->acceptMode());
            folder = dialog->directory().absolutePath();
            // The name as a person types it, without the suffix.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(dir.filePath(QStringLiteral("uit")));
        }
        static_cast<QDialog*>(modal)->accept();
    });
    const std::optional<QString> chosen = desktop.saveFileName(nullptr, settings);
    QCOMPARE(closer.unexpected, 0);
    QCOMPARE(title, settings.title);
    QCOMPARE(filters, QStringList{QStringLiteral("PDF-bestanden (*.pdf)")});
    QCOMPARE(mode, int(QFileDialog::AcceptSave));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QVERIFY(chosen);
    QCOMPARE(*chosen, dir.filePath(QStringLiteral("uit.pdf")));
}

void TestQtDesktop::messageBoxIsPlain() {
    QtDesktop desktop;
    QString text;
    QString caption;
    int icon = -1;
    int format = -1;
    ModalCloser closer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            caption = box->windowTitle();
            icon = int(box->icon());
            format = int(box->textFormat());
        }
        static_cast<QDialog*>(modal)->accept();
    });
    desktop.messageBox(nullptr, QStringLiteral("Fout <b>1</b> & meer"), QStringLiteral("Fout"),
                       MessageIcon::Error);
    QCOMPARE(text, QStringLiteral("Fout <b>1</b> & meer"));
    QCOMPARE(caption, QStringLiteral("Fout"));
    QCOMPARE(icon, int(QMessageBox::Critical));
    QCOMPARE(format, int(Qt::PlainText));
}

// A box is modal to the whole program, and an empty caption leaves the title
// bar blank instead of letting Qt put the program's name there.
void TestQtDesktop::messageBoxWithoutCaption() {
    QtDesktop desktop;
    QString caption = QStringLiteral("unset");
    int modality = -1;
    ModalCloser closer([&](QWidget* modal) {
        caption = modal->windowTitle();
        modality = int(modal->windowModality());
        static_cast<QDialog*>(modal)->accept();
    });
    QWidget owner;
    desktop.messageBox(&owner, QStringLiteral("Kon reklame-bestand niet openen"), QString(),
                       MessageIcon::None);
    QVERIFY(!caption.isEmpty());
    QCOMPARE(caption.trimmed().remove(QChar(0x200B)), QString());
    QCOMPARE(modality, int(Qt::ApplicationModal));
}

// A box without owner waits for OK but blocks no other window; it stays on
// top and, having no parent, cannot be hidden with a window that closes.
void TestQtDesktop::ownerlessBoxLeavesOtherWindowsUsable() {
    QtDesktop desktop;
    QString text;
    int modality = -1;
    QWidget placeholder;
    QWidget* modalMeanwhile = &placeholder;
    QWidget* parent = &placeholder;
    bool onTop = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            poll.stop();
            text = box->text();
            modality = int(box->windowModality());
            parent = box->parentWidget();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modalMeanwhile = QApplication::activeModalWidget();
            box->accept();
            return;
        }
    });
    poll.start();
    desktop.ownerlessMessageBox(QStringLiteral("U heeft het examen foutloos uitgevoerd!"),
                                QStringLiteral("Gefeliciteerd!"), MessageIcon::None);
    QCOMPARE(text, QStringLiteral("U heeft het examen foutloos uitgevoerd!"));
    QCOMPARE(modality, int(Qt::NonModal));
    QCOMPARE(modalMeanwhile, nullptr);
    QCOMPARE(parent, nullptr);
    QVERIFY(onTop);
}

namespace {

QProgressDialog* shownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// A print that is over quickly shows nothing.
void TestQtDesktop::printProgressWaitsASecond() {
    QtDesktop desktop;
    QCOMPARE(desktop.progressDelayMs, 1000);
    const std::unique_ptr<PrintProgress> progress = desktop.printProgress();
    QVERIFY(progress->pagesDone(1));
    QVERIFY(progress->pagesDone(2));
    QCOMPARE(shownProgress(), nullptr);
}

void TestQtDesktop::printProgressShowsPagesAndCancels() {
    QtDesktop desktop;
    desktop.progressDelayMs = 0; // as if the print had run for a second
    std::unique_ptr<PrintProgress> progress = desktop.printProgress();
    QCOMPARE(shownProgress(), nullptr); // only with the first finished page

    QVERIFY(progress->pagesDone(1));
    QProgressDialog* dialog = shownProgress();
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("Bezig met afdrukken...\n1 pagina klaar"));
    QCOMPARE(int(dialog->windowModality()), int(Qt::ApplicationModal));
    QVERIFY(progress->pagesDone(2));
    QCOMPARE(dialog->labelText(), QStringLiteral("Bezig met afdrukken...\n2 pagina's klaar"));

    QPushButton* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Annuleren"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!progress->pagesDone(3));

    progress.reset();
    QCOMPARE(shownProgress(), nullptr);
}

QTEST_MAIN(TestQtDesktop)
#include "test_qtdesktop.moc"
