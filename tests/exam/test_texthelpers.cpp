#include "exam/texthelpers.h"

#include <QTest>

#include <limits>

using namespace tentor;

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void upperAscii_data();
    void upperAscii();
    void intToText_data();
    void intToText();
    void textLength_data();
    void textLength();
    void fileNamePart_data();
    void fileNamePart();
};

void TestTextHelpers::upperAscii_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("upper");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("a full stop") << QByteArray("a.") << QByteArray("A.");
    QTest::newRow("a to z and the bytes around them")
        << QByteArray("`abcxyz{@AZ[") << QByteArray("`ABCXYZ{@AZ[");
    QTest::newRow("bytes above 127 unchanged")
        << QByteArray("\xe9\xe0\x82\xff") << QByteArray("\xe9\xe0\x82\xff");
    QTest::newRow("byte 0 inside keeps the length")
        << QByteArray("a\0b", 3) << QByteArray("A\0B", 3);
}

void TestTextHelpers::upperAscii() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, upper);
    const QByteArray before = text;
    QCOMPARE(UpperAscii(text), upper);
    QCOMPARE(text, before);
    for (qsizetype i = 0; i < text.size(); ++i)
        QCOMPARE(UpperAscii(text[i]), upper[i]);
}

void TestTextHelpers::intToText_data() {
    QTest::addColumn<qint32>("n");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("minus twelve") << -12 << QByteArray("-12");
    QTest::newRow("forty") << 40 << QByteArray("40");
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << QByteArray("2147483647");
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << QByteArray("-2147483648");
}

void TestTextHelpers::intToText() {
    QFETCH(qint32, n);
    QFETCH(QByteArray, text);
    QCOMPARE(IntToText(n), text);
}

void TestTextHelpers::textLength_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("length");
    QTest::newRow("empty") << QByteArray("", 1) << 0;
    QTest::newRow("plain") << QByteArray("Kanaal 16", 10) << 9;
    QTest::newRow("stops at the first byte 0") << QByteArray("ab\0cd", 6) << 2;
    QTest::newRow("high bytes count") << QByteArray("\xe9\xff", 3) << 2;
}

void TestTextHelpers::textLength() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, length);
    QCOMPARE(TextLength(bytes.constData()), length);
    QCOMPARE(TextLength(nullptr), 0);
}

void TestTextHelpers::fileNamePart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("folders") << "/home/leerling/examens/marifoon.tnr"
                             << "marifoon.tnr";
    QTest::newRow("no folder") << "marifoon.tnr"
                               << "marifoon.tnr";
    QTest::newRow("ends with a slash") << "/home/leerling/"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("colon is ordinary") << "c:examen.tnr"
                                       << "c:examen.tnr";
#ifdef Q_OS_WIN
    QTest::newRow("backslash") << "C:\\examens\\marifoon.tnr"
                               << "marifoon.tnr";
    QTest::newRow("mixed") << "C:/examens\\oud/marifoon.tnr"
                           << "marifoon.tnr";
#else
    QTest::newRow("backslash is ordinary here") << "/tmp/a\\b.tnr"
                                                << "a\\b.tnr";
#endif
}

void TestTextHelpers::fileNamePart() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNamePart(path), name);
}

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "test_texthelpers.moc"
