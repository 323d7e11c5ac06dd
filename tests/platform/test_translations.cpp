#include "platform/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace tentor;

// Qt's own windows speak Dutch once its translations are installed.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buttons_data();
    void buttons();
    void fileDialog();
    void contextMenu();
};

void TestTranslations::initTestCase() {
    QVERIFY(installQtTranslations(*qApp));
}

void TestTranslations::buttons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << "Annuleren";
    QTest::newRow("yes") << int(QDialogButtonBox::Yes) << "&Ja";
    QTest::newRow("close") << int(QDialogButtonBox::Close) << "Sluiten";
}

void TestTranslations::buttons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box{QDialogButtonBox::StandardButtons(which)};
    QCOMPARE(box.button(which)->text(), text);
}

void TestTranslations::fileDialog() {
    QFileDialog dialog(nullptr, QStringLiteral("Kies"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList texts;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        texts << b->text();
    QVERIFY2(texts.contains(QStringLiteral("&Openen")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(QStringLiteral("Annuleren")), qPrintable(texts.join(QLatin1Char('|'))));
}

void TestTranslations::contextMenu() {
    QLineEdit edit(QStringLiteral("tekst"));
    QMenu* menu = edit.createStandardContextMenu();
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    delete menu;
    QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("Kopi")),
             qPrintable(texts.join(QLatin1Char('|'))));
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
