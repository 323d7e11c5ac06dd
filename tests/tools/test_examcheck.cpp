#include "tools/checkcommand.h"
#include "tools/examcheck.h"
#include "workedexample.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tentor;

namespace {

CheckReport checkBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return checkExam(buffer);
}

QByteArray questions(int count) {
    QByteArray file;
    for (int i = 1; i <= count; ++i)
        file += "Vraag\r\nA. ja\r\nB. nee\r\n*" + QByteArray(i % 2 ? "a" : "b") + "\r\n";
    return file;
}

// Runs the checker's command line in this process.
struct Run {
    int status;
    QString out;
    QString err;
};
Run run(const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runCheck(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace

class TestExamCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void warnings_data();
    void warnings();
    void sampleExamIsClean();
    void keyCounts_data();
    void keyCounts();
    void workedExampleAsJson();
    void jsonKeepsTextsAsShown();
    void commandLine_data();
    void commandLine();
    void readErrorIsAnError();
    void executableExitStatus_data();
    void executableExitStatus();

private:
    QTemporaryDir dir_;
    QString clean_, warned_;
};

void TestExamCheck::initTestCase() {
    QVERIFY(dir_.isValid());
    clean_ = dir_.filePath("goed.tnr");
    warned_ = dir_.filePath("fout.tnr");
    QFile clean(clean_), warned(warned_);
    QVERIFY(clean.open(QIODevice::WriteOnly) && warned.open(QIODevice::WriteOnly));
    clean.write(workedExample());
    warned.write("Vraag\r\nA. een\r\n*c\r\n");
}

// Each row: the file, and per expected warning its line and a part of its text.
void TestExamCheck::warnings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char* name, const QByteArray& file, QStringList expected) {
        QTest::newRow(name) << file << expected;
    };
    row("worked example", workedExample(), {});
    row("empty lines after the last key line", questions(2) + "\r\n  \r\n", {});
    row("empty file", "", {});
    row("question without key line at the end", questions(1) + "\r\nVraag 2\r\nA. een\r\n",
        {"6|zonder sleutelregel"});
    row("key beyond the answers", "V\nA. a\nB. b\nC. c\n*d\n", {"5|noemt geen antwoord"});
    row("key outside A to E", "V\nA. a\n*x\n", {"3|\"X\" is geen antwoordletter"});
    row("key is a space", "V\nA. a\n* a\n", {"3|spatie"});
    row("question without answers", "V\n*a\n", {"2|geen antwoorden"});
    row("no space after the full stop", "V\nA.een\nB. twee\n*a\n", {"2|het teken \"e\" valt weg"});
    row("tab after the full stop is fine", "V\nA.\teen\n*a\n", {});
    row("answer start with only letter and full stop", "V\nA.\nKanaal 16\n*a\n",
        {"2|eerste drie tekens"});
    row("answer start with letter, full stop and space", "V\nA. \nKanaal 16\n*a\n",
        {"2|eerste drie tekens"});
    row("C. while answer A is read", "V\nA. a\nC. c\n*a\n",
        {"3|\"C.\" begint hier geen nieuw antwoord, want \"B.\" wordt verwacht: de regel hoort "
         "bij antwoord A"});
    row("B. in the question text", "V\nB. b\nA. a\n*a\n", {"2|hoort bij de vraag"});
    row("F. after E", "V\nA. a\nB. b\nC. c\nD. d\nE. e\nf. f\n*a\n", {"7|na antwoord E"});
    row("lone star", "V\nA. a\n*\n*a\n", {"3|losse \"*\""});
    row("more than forty questions", questions(41), {"161|meer dan 40 vragen"});
    row("forty questions and blank lines", questions(40) + "\r\n\r\n", {});
    row("what follows the forty-first question is not looked at",
        questions(41) + "caf\xC3\xA9\n" + QByteArray("\0", 1), {"161|meer dan 40 vragen"});
    row("shortened text, once per text",
        "V\n" + QByteArray(70000, 'x') + "\n" + QByteArray(10, 'y') + "\nA. a\n*a\n",
        {"2|de vraagtekst van vraag 1 is langer dan 65536 bytes"});
    row("byte 0", QByteArray("V\nA. a\0b\n*a\n", 11), {"2|byte 0"});
    row("byte 0 beyond the cap", QByteArray(70000, 'x') + QByteArray("y\0z\nA. a\n*a\n", 12),
        {"1|byte 0", "1|langer dan 65536 bytes"});
    row("UTF-8 byte-order mark", "\xEF\xBB\xBFV\nA. a\n*a\n", {"1|UTF-8-kenmerk"});
    row("UTF-8 letter", "V\nA. caf\xC3\xA9\n*a\n", {"2|lijkt UTF-8"});
    row("UTF-8 reported once", "V\xC3\xA9\nA. caf\xC3\xA9\n*a\n", {"1|lijkt UTF-8"});
    row("code page 437 letters are no UTF-8", "V\x82\x89\nA. caf\x82\n*a\n", {});
    row("Windows-1252 letters are no UTF-8", "V\xE9\xEB\nA. caf\xE9\n*a\n", {});
    row("several faults in line order", "V\nA.x\n*\n*z\n",
        {"2|valt weg", "2|eerste drie tekens", "3|losse", "4|geen antwoordletter"});
}

void TestExamCheck::warnings() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    const CheckReport report = checkBytes(file);
    QStringList actual;
    for (const CheckWarning& w : report.warnings)
        actual << QString::number(w.line) + u'|' + w.message;
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString line = expected[i].section(u'|', 0, 0) + u'|';
        QVERIFY2(actual[i].startsWith(line) && actual[i].contains(expected[i].section(u'|', 1)),
                 qPrintable(actual[i] + " <> " + expected[i]));
    }
}

void TestExamCheck::sampleExamIsClean() {
    const Run r = run({TENTOR_EXAMPLES_DIR "/voorbeeld.tnr"});
    QCOMPARE(r.status, CheckClean);
    QVERIFY2(r.out.contains("40 vragen ingelezen") && r.out.contains("geen waarschuwingen"),
             qPrintable(r.out));
    QFile file(TENTOR_EXAMPLES_DIR "/voorbeeld.tnr");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    QVERIFY(bytes.contains('\x82')); // an e with acute accent in code page 437
    const CheckReport report = checkBytes(bytes);
    QCOMPARE(report.result.loadedCount, 40);
    QVERIFY(!report.result.more);
    for (int i = 1; i <= 40; ++i) {
        const ReadSlot& s = report.result.questions[i];
        QVERIFY(s.answerCount >= 2 && s.answerCount <= 5);
        QVERIFY(s.correctLetter >= 'A' && s.correctLetter < 'A' + s.answerCount);
    }
}

void TestExamCheck::keyCounts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("counts");
    QTest::newRow("no questions") << QByteArray() << QString("A 0, B 0, C 0, D 0, E 0");
    QTest::newRow("lopsided") << QByteArray("V\nA. a\n*a\nV\nA. a\n*a\nV\nA. a\nB. b\n*b\n")
                              << QString("A 2, B 1, C 0, D 0, E 0");
    QTest::newRow("odd keys after A to E")
        << QByteArray("V\nA. a\n*x\nV\nA. a\n* a\nV\n*\xe9\n")
        << QString("A 0, B 0, C 0, D 0, E 0, spatie 1, X 1, \u00e9 1");
    QTest::newRow("unloaded question not counted")
        << QByteArray("V\nA. a\n*a\nV\nA. a\n") << QString("A 1, B 0, C 0, D 0, E 0");
}

void TestExamCheck::keyCounts() {
    QFETCH(QByteArray, file);
    QFETCH(QString, counts);
    QCOMPARE(tentor::keyCounts(checkBytes(file).result), counts);
}

void TestExamCheck::workedExampleAsJson() {
    const Run r = run({"--json", clean_});
    QCOMPARE(r.status, CheckClean);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject expected{
        {"file", clean_},
        {"slots",
         QJsonArray{
             QJsonObject{{"slot", 1},
                         {"question", "Welk woord is goed gespeld?"},
                         {"answers", QJsonArray{"reunie", "reunnie", "reuny"}},
                         {"key", "A"}},
             QJsonObject{{"slot", 2},
                         {"question", "Welke kleur heeft\rde zee?"},
                         {"answers", QJsonArray{"blauw", "groen of\rgrijs"}},
                         {"key", "B"}},
         }},
        {"more", false},
        {"shortened", false},
        {"warnings", QJsonArray{}},
    };
    QCOMPARE(doc.object(), expected);
    QCOMPARE(doc.object().keys(), expected.keys()); // no other members
}

void TestExamCheck::jsonKeepsTextsAsShown() {
    const QByteArray file = "Caf\xe9 \x80 \x81\x9d\nregel 2\nA. \x93"
                            "een\x94\n*x\n" +
                            questions(40) + "meer\n";
    const QJsonObject json = reportJson("x.tnr", checkBytes(file));
    const QJsonArray slotList = json["slots"].toArray();
    QCOMPARE(slotList.size(), 40);
    const QJsonObject first = slotList[0].toObject();
    // 81 folds to u on reading; 9D is undefined in Windows-1252 and stays a control character.
    QCOMPARE(first["question"].toString(),
             QString::fromUtf16(u"Caf\u00e9 \u20ac u\u009d\rregel 2"));
    QCOMPARE(first["answers"].toArray(), QJsonArray{"oeeno"});
    QCOMPARE(first["key"].toString(), "X");
    QCOMPARE(first["slot"].toInt(), 1);
    QCOMPARE(slotList[39].toObject()["slot"].toInt(), 40);
    QCOMPARE(json["more"].toBool(), true);
    QCOMPARE(json["shortened"].toBool(), false);
    const QJsonArray warnings = json["warnings"].toArray();
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings[0].toObject()["line"].toInt(), 4);
    QVERIFY(warnings[0].toObject()["message"].toString().contains("geen antwoordletter"));
    QCOMPARE(warnings[1].toObject()["line"].toInt(), 4 + 39 * 4 + 1); // the 41st question
}

void TestExamCheck::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const auto row = [](const char* name, const QStringList& arguments, int status,
                        const QString& out, const QString& err) {
        QTest::newRow(name) << arguments << status << out << err;
    };
    const QString missing = QDir::temp().filePath("bestaat-niet-8731.tnr");
    row("clean file", {"CLEAN"}, CheckClean,
        "CLEAN: 2 vragen ingelezen; sleutels: A 1, B 1, C 0, D 0, E 0; geen waarschuwingen\n", "");
    row("file with a warning", {"WARNED"}, CheckWarnings,
        "WARNED:3: waarschuwing: sleutel C noemt geen antwoord: vraag 1 heeft alleen de "
        "antwoorden A tot en met A\n"
        "WARNED: 1 vraag ingelezen; sleutels: A 0, B 0, C 1, D 0, E 0; 1 waarschuwing\n",
        "");
    row("missing file", {missing}, CheckUnreadable, "",
        "tentor-check: " + missing + ": kan niet geopend worden");
    row("missing file among good ones", {"CLEAN", missing, "WARNED"}, CheckUnreadable,
        "WARNED: 1 vraag", "kan niet geopend worden");
    row("no file", {}, CheckUnreadable, "", "Gebruik:");
    row("json with two files", {"--json", "CLEAN", "WARNED"}, CheckUnreadable, "", "Gebruik:");
    row("json of a missing file", {"--json", missing}, CheckUnreadable, "",
        "kan niet geopend worden");
    row("json with a warning", {"--json", "WARNED"}, CheckWarnings, "\"message\": \"sleutel C", "");
    row("unknown option", {"--snel", "CLEAN"}, CheckUnreadable, "", "onbekende optie --snel");
    row("help", {"--help"}, CheckClean, "Gebruik:", "");
    row("version", {"--version", "CLEAN"}, CheckClean, "tentor-check (Tentor) versie 1.1\n", "");
}

void TestExamCheck::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    for (QString& a : arguments)
        a.replace("CLEAN", clean_).replace("WARNED", warned_);
    out.replace("CLEAN", clean_).replace("WARNED", warned_);
    const Run r = run(arguments);
    QCOMPARE(r.status, status);
    if (out.endsWith('\n') && status != CheckUnreadable)
        QCOMPARE(r.out, out);
    else
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err));
}

void TestExamCheck::readErrorIsAnError() {
    // Reading this file fails at its first byte.
    if (!QFile::exists("/proc/self/mem"))
        QSKIP("no /proc/self/mem here");
    const Run r = run({"/proc/self/mem"});
    QCOMPARE(r.status, CheckUnreadable);
    QVERIFY2(r.err.contains("/proc/self/mem: leesfout"), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestExamCheck::executableExitStatus_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("clean") << QStringList{"CLEAN"} << 0;
    QTest::newRow("warnings") << QStringList{"WARNED", "CLEAN"} << 1;
    QTest::newRow("unreadable") << QStringList{"CLEAN", "/geen/bestand.tnr"} << 2;
    QTest::newRow("json clean") << QStringList{"--json", "CLEAN"} << 0;
}

void TestExamCheck::executableExitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    for (QString& a : arguments)
        a.replace("CLEAN", clean_).replace("WARNED", warned_);
    QProcess process;
    process.start(TENTOR_CHECK_EXE, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (arguments.first() == "--json") {
        QCOMPARE(QJsonDocument::fromJson(out.toUtf8()).object()["file"].toString(), clean_);
    } else {
        static const QRegularExpression warning("^.+:\\d+: waarschuwing: .+$");
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            QVERIFY2(warning.match(line).hasMatch() || line.contains(" ingelezen; sleutels: "),
                     qPrintable(line));
        if (status == 1)
            QVERIFY(out.startsWith(warned_ + ":3: waarschuwing: sleutel C"));
    }
}

QTEST_GUILESS_MAIN(TestExamCheck)
#include "test_examcheck.moc"
