#include "appfixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QTest>

namespace tentor::test {

Window::Window() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the main window was not exposed");
}

QString Window::write(const QByteArray& bytes, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void Window::open(const QByteArray& bytes, const QString& name) {
    desktop.openAnswers.push_back(write(bytes, name));
    form.Open1Click();
}

void Window::showSlot(int i) {
    form.Vragen->show();
    form.Vragen->setActivePage(slot(i));
    form.LayoutActiveQuestion();
}

int linesHigh(const TTentorForm& form, int n) {
    const QFontMetrics fm(form.Vragen->font());
    return n *
           fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, QStringLiteral("Xg")).height();
}

QByteArray exam(int n, int answers) {
    QByteArray text;
    for (int i = 1; i <= n; ++i) {
        text += "Vraag " + QByteArray::number(i) + "\r\n";
        for (int j = 1; j <= answers; ++j)
            text += QByteArray(1, char('A' + j - 1)) + ". " + QByteArray::number(i) + "-" +
                    QByteArray(1, char('A' + j - 1)) + "\r\n";
        text += "*A\r\n";
    }
    return text;
}

} // namespace tentor::test
