#include "tools/convert/convertcommand.h"
#include "tools/convert/formats.h"
#include "tools/convert/htmltext.h"
#include "tools/examcheck.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tentor;
using namespace tentor::convert;

namespace {

QuizQuestion question(const QString& text, const QStringList& answers, int right = 0,
                      qint64 line = 1) {
    QuizQuestion q;
    q.line = line;
    q.text = text;
    q.answers = answers;
    q.right = right;
    return q;
}

ReadResult readBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readExam(buffer);
}

// The questions as Tentor shows them after reading bytes.
QList<QuizQuestion> readBack(const QByteArray& bytes) {
    ConvertWarnings warnings;
    return readAll(QuizFormat::Tnr, bytes, warnings);
}

QString messages(const ConvertWarnings& warnings) {
    QStringList list;
    for (const ConvertWarning& w : warnings.listed())
        list << QString::number(w.line) + u':' + w.message;
    return list.join(u'\n');
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Run {
    int status;
    QByteArray out;
    QString err;
};
Run runConverter(const QStringList& arguments) {
    QList<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes << QFile::encodeName(a);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString err;
    QTextStream errStream(&err);
    const int status = runConvert(bytes, out, errStream);
    errStream.flush();
    return {status, out.data(), err};
}

// What tentor-check --json gives as the slots of a file.
QJsonArray slotsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return reportJson(path, checkExam(file))["slots"].toArray();
}

const QString Sample = QStringLiteral(TENTOR_EXAMPLES_DIR "/voorbeeld.tnr");

// What the converter looks at in a picture: its first bytes.
constexpr char PngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR een plaatje";
const QByteArray Png(PngBytes, sizeof PngBytes - 1);
constexpr char JpegBytes[] = "\xff\xd8\xff\xe0\0\x10JFIF nog een";
const QByteArray Jpeg(JpegBytes, sizeof JpegBytes - 1);
const QByteArray Gif = QByteArray("GIF89a geen van beide");

} // namespace

class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void sampleRoundTrip_data();
    void sampleRoundTrip();
    void toTnr_data();
    void toTnr();
    void toTnrRefuses_data();
    void toTnrRefuses();
    void fromTnr();
    void importers_data();
    void importers();
    void formatsRoundTrip_data();
    void formatsRoundTrip();
    void feedbackIsTheExplanation_data();
    void feedbackIsTheExplanation();
    void explanationOnTheKeyLine();
    void aikenSaysOnceThatItHasNoExplanation();
    void moodleXmlPictures_data();
    void moodleXmlPictures();
    void picturesBesideTheTnr();
    void htmlToPlain_data();
    void htmlToPlain();
    void moodleXmlIsValid();
    void commandLine_data();
    void commandLine();
    void failedConversionLeavesFiles();
    void deeplyNestedXml();
    void warningsCapped();
    void formatTable();
    void failedWrite_data();
    void failedWrite();
    void failedWriteToStandardOutput();
    void outputThatIsNoFile_data();
    void outputThatIsNoFile();
    void executable();

private:
    QTemporaryDir dir_;
};

// The sample exam through each format and back reads as it did; Aiken has
// no line breaks inside a text, so those come back as spaces.
void TestConvert::sampleRoundTrip_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("status");
    QTest::newRow("aiken") << "aiken" << ConvertWarned;
    QTest::newRow("gift") << "gift" << ConvertClean;
    QTest::newRow("moodle-xml") << "moodle-xml" << ConvertClean;
    QTest::newRow("tnr") << "tnr" << ConvertClean;
}

void TestConvert::sampleRoundTrip() {
    QFETCH(QString, format);
    QFETCH(int, status);
    const QString middle = dir_.filePath("heen." + format);
    const QString back = dir_.filePath("terug-" + format + ".tnr");
    const Run there = runConverter({"--naar", format, Sample, middle});
    QCOMPARE(there.status, status);
    QVERIFY2(there.err.contains("40 vragen omgezet"), qPrintable(there.err));
    const Run again = runConverter({"--van", format, middle, back});
    QCOMPARE(again.status, ConvertClean);

    QJsonArray expected = slotsOf(Sample);
    QCOMPARE(expected.size(), 40);
    // The sample explains all but three of its questions.
    qsizetype explained = 0;
    for (const QJsonValue slot : expected)
        explained += slot.toObject().contains("explanation");
    QCOMPARE(explained, 37);
    if (format == "aiken") {
        for (auto&& slot : expected) {
            QJsonObject o = slot.toObject();
            o["question"] = o["question"].toString().replace('\r', ' ');
            QJsonArray answers;
            for (const QJsonValue a : o["answers"].toArray())
                answers.append(a.toString().replace('\r', ' '));
            o["answers"] = answers;
            o.remove("explanation");
            slot = o;
        }
        QVERIFY(there.err.contains("regelovergangen zijn spaties geworden"));
        QCOMPARE(there.err.count("Aiken kent geen toelichting"), 1);
    }
    QCOMPARE(slotsOf(back), expected);
    const QByteArray bytes = fileBytes(back);
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
}

// Each row: one question, the bytes written, and parts of the warnings.
void TestConvert::toTnr_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("warnings");
    const auto row = [](const char* name, const QString& text, const QStringList& answers,
                        const QByteArray& bytes, const QStringList& warnings) {
        QTest::newRow(name) << text << answers << bytes << warnings;
    };
    row("plain", "Vraag", {"een", "twee"}, "Vraag\r\nA. een\r\nB. twee\r\n*A\r\n", {});
    row("e acute, euro and single quotes stay", u"Caf\u00e9 \u20ac \u2018x\u2019"_qs, {"a"},
        "Caf\xE9 \x80 \x91x\x92\r\nA. a\r\n*A\r\n", {});
    row("curly quotes and dashes", u"\u201cJa\u201d \u2013 nee \u2014 ja"_qs, {"a"},
        "\"Ja\" - nee - ja\r\nA. a\r\n*A\r\n",
        {"U+201C \u201c door \"\"\"", "U+201D", "U+2013 \u2013 door \"-\"", "U+2014"});
    row("no-break space", u"10\u00a0km"_qs, {"a"}, "10 km\r\nA. a\r\n*A\r\n",
        {"U+00A0 door een spatie"});
    row("letters the folding would change", u"\u00a1Hola! \u00a3 5 \u0160"_qs, {"a"},
        "!Hola! GBP 5 S\r\nA. a\r\n*A\r\n", {"U+00A1 \u00a1 door \"!\"", "U+0160"});
    row("letter outside Windows-1252", u"Erd\u0151s \u2192 \U0001F600"_qs, {"a"},
        "Erdos -> ?\r\nA. a\r\n*A\r\n", {"U+0151", "U+2192", "U+1F600"});
    row("letter and symbol that would read as UTF-8",
        u"Caf\u00c3\u00a9 Fu\u00df\u00bb \u00e9\u00e9"_qs, {"a"},
        "Caf\xC3(c) Fu\xDF\" \xE9\xE9\r\nA. a\r\n*A\r\n", {"U+00A9 \u00a9 door \"(c)\"", "U+00BB"});
    row("control characters", "a\x1b[1mb\tc", {"a"}, "a[1mb\tc\r\nA. a\r\n*A\r\n",
        {"U+001B weggelaten"});
    row("line breaks and leading spaces", "  Een\n   twee\r\n\ndrie", {"x\n  y", "z"},
        "Een\r\ntwee\r\n\r\ndrie\r\nA. x\r\ny\r\nB. z\r\n*A\r\n", {});
    row("empty lines before a text", "\n\nVraag", {"\n a"}, "Vraag\r\nA. a\r\n*A\r\n", {});
    row("empty answer", "V", {"", "b"}, "V\r\nA. \r\nB. b\r\n*A\r\n", {});
    row("line that reads as a key", "Vraag\n*b is fout", {"a"},
        "Vraag\r\n\t*b is fout\r\nA. a\r\n*A\r\n", {"begint met *b", "tab"});
    row("question that starts like answer A", "a. Jansen zegt", {"a"},
        "\ta. Jansen zegt\r\nA. a\r\n*A\r\n", {"begint met a."});
    row("answer line that reads as the next answer", "V", {"een\nB. twee", "drie"},
        "V\r\nA. een\r\n\tB. twee\r\nB. drie\r\n*A\r\n", {"begint met B."});
    row("other letters are text", "V\nB. x", {"een\nC. x"}, "V\r\nB. x\r\nA. een\r\nC. x\r\n*A\r\n",
        {});
    row("five answers", "V", {"a", "b", "c", "d", "e"},
        "V\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\nE. e\r\n*A\r\n", {});
    row("after answer E only a key line reads otherwise", "V", {"a", "b", "c", "d", "e\nF. f\n*x"},
        "V\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\nE. e\r\nF. f\r\n\t*x\r\n*A\r\n", {"begint met *x"});
}

void TestConvert::toTnr() {
    QFETCH(QString, text);
    QFETCH(QStringList, answers);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, warnings);
    ConvertWarnings actual;
    const Written w = writeAll(QuizFormat::Tnr, {question(text, answers)}, actual);
    QCOMPARE(w.bytes, bytes);
    QCOMPARE(w.count, 1);
    if (warnings.isEmpty())
        QCOMPARE(actual.count(), 0);
    else
        QCOMPARE(actual.count(), 1); // one warning per kind and question
    for (const QString& part : warnings)
        QVERIFY2(messages(actual).contains(part), qPrintable(messages(actual) + " <> " + part));
    // The reader reads what the writer says it wrote, and the checker finds
    // nothing wrong with its bytes.
    QCOMPARE(readBack(w.bytes), w.asRead);
    QBuffer buffer;
    buffer.setData(w.bytes);
    buffer.open(QIODevice::ReadOnly);
    for (const CheckWarning& c : checkExam(buffer).warnings)
        QVERIFY2(!c.code.startsWith("utf8") && c.code != "windows-teken", qPrintable(c.message));
    QCOMPARE(w.asRead.first().answers.size(), answers.size());
}

void TestConvert::toTnrRefuses_data() {
    QTest::addColumn<QList<QuizQuestion>>("questions");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("warning");
    QList<QuizQuestion> many;
    for (int i = 1; i <= 42; ++i)
        many << question(QString("Vraag %1").arg(i), {"a", "b"}, 1, i * 10);
    QTest::newRow("six answers")
        << QList<QuizQuestion>{question("Zes", {"a", "b", "c", "d", "e", "f"}, 0, 7),
                               question("Twee", {"a", "b"}, 0, 20)}
        << 1 << "7:vraag \"Zes\" heeft 6 antwoorden; Tentor toont er hoogstens 5: niet omgezet";
    QTest::newRow("more than forty") << many << 40
                                     << "410:meer dan 40 vragen: Tentor leest alleen de eerste 40; "
                                        "vraag \"Vraag 41\" is niet omgezet\n"
                                        "420:meer dan 40 vragen";
    QTest::newRow("text too long")
        << QList<QuizQuestion>{question(QString(70000, u'x'), {"a"}, 0, 3)} << 0
        << "3:vraag \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" heeft een tekst van meer dan "
           "65536 tekens";
}

void TestConvert::toTnrRefuses() {
    QFETCH(QList<QuizQuestion>, questions);
    QFETCH(int, count);
    QFETCH(QString, warning);
    ConvertWarnings warnings;
    const Written w = writeAll(QuizFormat::Tnr, questions, warnings);
    QCOMPARE(w.count, count);
    QVERIFY2(messages(warnings).startsWith(warning), qPrintable(messages(warnings)));
    QCOMPARE(readBytes(w.bytes).loadedCount, count);
    QList<QuizQuestion> back = readBack(w.bytes);
    QCOMPARE(back.size(), w.asRead.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        back[i].line = w.asRead[i].line; // a line of the input, not of the output
        QCOMPARE(back[i], w.asRead[i]);
    }
}

void TestConvert::fromTnr() {
    // Texts as Tentor shows them: folded accents, Windows-1252, a carriage
    // return as a line break; questions Tentor cannot grade are left out.
    const QByteArray file = "Caf\x82 \x93"
                            "a\x94 \xE9\r\nregel 2\r\nA. \x80 1\r\nB. b\r\n*b\r\n"
                            "Geen antwoorden\r\n*a\r\n"
                            "Sleutel buiten\r\nA. a\r\n*c\r\n"
                            "Open\r\nA. a\r\n";
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    ConvertWarnings warnings;
    QList<QuizQuestion> questions;
    const QString readError =
        formatInfo(QuizFormat::Tnr).read(buffer, warnings, [&](QuizQuestion&& q) {
            questions << q;
        });
    QCOMPARE(readError, QString());
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].text, u"Cafe oao \u00e9\nregel 2"_qs);
    QCOMPARE(questions[0].answers, QStringList({u"\u20ac 1"_qs, "b"}));
    QCOMPARE(questions[0].right, 1);
    QCOMPARE(questions[0].line, 1);
    QCOMPARE(messages(warnings), "6:vraag 2 heeft geen antwoorden; niet omgezet\n"
                                 "8:de sleutel van vraag 3 (C) noemt geen van haar antwoorden; "
                                 "niet omgezet\n"
                                 "11:vraag zonder sleutelregel aan het einde van het bestand: "
                                 "Tentor leest haar niet; niet omgezet");
}

// Each row: an input in a format, the questions read (text|answers|right
// index, answers apart by "/"), and the warnings (line:part of the text).
void TestConvert::importers_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("warnings");
    const auto row = [](const char* name, const char* format, const QByteArray& input,
                        const QStringList& questions, const QStringList& warnings) {
        QTest::newRow(name) << QString(format) << input << questions << warnings;
    };
    // Aiken.
    row("aiken", "aiken",
        "Wat is 2+2?\nA. 3\nB) 4\n  C.\t5\nANSWER: B\n\nTweede\nvraag?\r\nA. ja\r\nB. nee\r\n"
        "ANSWER:A\n",
        {"Wat is 2+2?|3/4/5|1", "Tweede\nvraag?|ja/nee|0"}, {});
    row("aiken key beyond the answers", "aiken", "V?\nA. a\nB. b\nANSWER: C\n", {},
        {"4:\"ANSWER: C\" noemt geen van haar antwoorden"});
    row("aiken lower-case key", "aiken", "V?\nA. a\nB. b\nANSWER: b\n", {},
        {"4:noemt geen van haar antwoorden"});
    row("aiken without ANSWER", "aiken", "Een?\nA. a\nTwee?\nA. b\nANSWER: A\nDrie?\nA. c\n",
        {"Twee?|b|0"},
        {"1:vraag \"Een?\" heeft geen regel \"ANSWER:\"", "6:vraag \"Drie?\" heeft geen regel"});
    row("aiken in Windows-1252", "aiken", "Caf\xE9?\nA. \x93ja\x94\nANSWER: A\n",
        {u"Caf\u00e9?|\u201cja\u201d|0"_qs}, {"1:geen UTF-8"});
    row("aiken with byte-order mark", "aiken", "\xEF\xBB\xBFV\xC3\xA9?\nA. a\nANSWER: A\n",
        {u"V\u00e9?|a|0"_qs}, {});
    // GIFT.
    row("gift", "gift",
        "// een toets\n::Titel:: Wat is 2+2? {\n  ~3 #bijna\n  =4\n  ~%-50%5\n}\n\n"
        "Hoeveel is \\{1\\} \\~ \\= \\# \\: \\\\ en\\nverder? {~a =b}\n",
        {"Wat is 2+2?|3/4/5|1", "Hoeveel is {1} ~ = # : \\ en\nverder?|a/b|1"},
        {"2:terugkoppeling bij een fout antwoord valt weg"});
    row("gift missing word", "gift", "Tentor is een {=programma ~vis} voor examens.\n",
        {"Tentor is een _____ voor examens.|programma/vis|0"}, {});
    row("gift html text", "gift", "[html]<p>Is 3 &lt; 4?</p><p>Ja<br>toch</p> {=ja ~nee}\n",
        {"Is 3 < 4?\nJa\ntoch|ja/nee|0"}, {});
    row("gift 100 percent weight", "gift", "V {~%100%a ~b}\n", {"V|a/b|0"}, {});
    row("gift kinds other than multiple choice", "gift",
        "Waar? {T}\n\nHoeveel? {#3:1}\n\nWie? {=Jan =Piet}\n\nOpstel {}\n\n"
        "Koppel {=a -> 1 =b -> 2}\n\nTwee goed {=a =b ~c}\n\nDeelpunten {~%50%a ~%50%b ~c}\n\n"
        "Geen goed {~a ~b}\n\nAlleen tekst\n\n$CATEGORY: toets\n\n::Kapot {=a ~b}\n",
        {},
        {"1:is een juist/onjuist-vraag", "3:is een numerieke vraag",
         "5:is een vraag met een kort antwoord", "7:is een open vraag", "9:is een koppelvraag",
         "11:heeft meer dan één goed antwoord", "13:geeft deelpunten",
         "15:heeft geen goed antwoord", "17:heeft geen antwoorden", "21:titel zonder afsluitende"});
    // Moodle XML.
    row("moodle xml", "moodle-xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
        "<question type=\"category\"><category><text>$course$/toets</text></category></question>\n"
        "<question type=\"multichoice\">\n<name><text>Eerste</text></name>\n"
        "<questiontext format=\"html\"><text><![CDATA[<p>Wat is <b>2</b> &amp; 3?</p>]]></text>"
        "</questiontext>\n"
        "<answer fraction=\"0\" format=\"html\"><text>&lt;p&gt;een&lt;/p&gt;</text>"
        "<feedback><text>nee</text></feedback></answer>\n"
        "<answer fraction=\"100\"><text>twee &amp;amp; drie</text></answer>\n"
        "<single>true</single>\n</question>\n"
        "<question type=\"multichoice\"><questiontext format=\"plain_text\"><text>a &lt; b\n"
        "c</text></questiontext><answer fraction=\"100.0\"><text>x</text></answer>"
        "<answer fraction=\"-25\"><text>y</text></answer></question>\n"
        "</quiz>\n",
        {"Wat is 2 & 3?|een/twee & drie|1", "a < b\nc|x/y|0"},
        {"4:terugkoppeling bij een fout antwoord valt weg"});
    row("moodle xml kinds other than multiple choice", "moodle-xml",
        "<quiz>\n<question type=\"truefalse\"><questiontext><text>Waar?</text></questiontext>"
        "</question>\n"
        "<question type=\"multichoice\"><questiontext><text>Meer</text></questiontext>"
        "<single>false</single><answer fraction=\"50\"><text>a</text></answer>"
        "<answer fraction=\"50\"><text>b</text></answer></question>\n"
        "<question type=\"multichoice\"><questiontext><text>Twee</text></questiontext>"
        "<answer fraction=\"100\"><text>a</text></answer>"
        "<answer fraction=\"100\"><text>b</text></answer></question>\n"
        "</quiz>",
        {},
        {"2:vraag \"Waar?\" is van de soort \"truefalse\"", "3:laat meer dan één antwoord toe",
         "4:heeft meer dan één goed antwoord"});
    row("moodle xml broken", "moodle-xml",
        "<quiz><question type=\"multichoice\"><questiontext><text>Goed</text></questiontext>"
        "<answer fraction=\"100\"><text>a</text></answer></question>\n<question>\n</quiz>",
        {"Goed|a|0"}, {"3:fout in de XML"});
    row("not moodle xml", "moodle-xml", "<html><body/></html>", {}, {"1:geen Moodle-XML"});
    row("moodle xml elements inside a text", "moodle-xml",
        "<quiz><question type=\"multichoice\"><questiontext><text>Wat <b>is <i>dit</i></b>?"
        "</text></questiontext><answer fraction=\"100\"><text>a</text></answer>"
        "<answer><text>b</text></answer></question></quiz>",
        {"Wat is dit?|a/b|0"}, {});
    row("moodle xml external entity", "moodle-xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY x SYSTEM \"buiten.txt\">]>\n<quiz>\n"
        "<question type=\"multichoice\"><questiontext><text>Kanaal &x;?</text></questiontext>\n"
        "<answer fraction=\"100\"><text>16</text></answer>\n"
        "<answer fraction=\"0\"><text>&x;</text></answer></question>\n</quiz>\n",
        {"Kanaal ?|16/|0"},
        {"4:de entiteit &x; verwijst naar een ander bestand en wordt niet overgenomen",
         "6:de entiteit &x;"});
    // Lines as the reader counts them elsewhere: CR LF, CR and LF each end one.
    row("moodle xml external entity, lines ending in CR and CR LF", "moodle-xml",
        "<?xml version=\"1.0\"?>\r<!DOCTYPE quiz [<!ENTITY x SYSTEM \"buiten.txt\">]>\r<quiz>\r"
        "<question type=\"multichoice\"><questiontext><text>Kanaal &x;?</text></questiontext>\r\n"
        "<answer fraction=\"100\"><text>16</text></answer>\r"
        "<answer fraction=\"0\"><text>&x;</text></answer></question>\r<question type=\"x\"/>"
        "</quiz>\r",
        {"Kanaal ?|16/|0"},
        {"4:de entiteit &x; verwijst naar een ander bestand en wordt niet overgenomen",
         "6:de entiteit &x;", "7:vraag zonder tekst is van de soort \"x\""});
    // The end of the declarations found in bytes, past characters of more
    // than one byte: a reference inside them is not one in the text.
    row("moodle xml external entity, declarations past ASCII", "moodle-xml",
        "<!DOCTYPE quiz [<!-- "
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 -->\n"
        "<!ENTITY x SYSTEM \"buiten.txt\"><!ENTITY y \"&x;\">]>\n<quiz>\n"
        "<question type=\"multichoice\"><questiontext><text>Kanaal &x;?</text></questiontext>"
        "<answer fraction=\"100\"><text>16</text></answer>"
        "<answer fraction=\"0\"><text>12</text></answer></question></quiz>\n",
        {"Kanaal ?|16/12|0"},
        {"4:de entiteit &x; verwijst naar een ander bestand en wordt niet overgenomen"});
    // In a CDATA section or a comment &x; is no reference: the text keeps it.
    row("moodle xml external entity, &x; in CDATA and comments", "moodle-xml",
        "<!DOCTYPE quiz [<!ENTITY x SYSTEM \"buiten.txt\">]>\n<quiz><!-- &x; -->\n"
        "<question type=\"multichoice\"><questiontext><text><![CDATA[a &x; <!-- b ]]>"
        "</text></questiontext>\n<answer fraction=\"100\"><text>16 &x;</text></answer>"
        "<!-- &x;\n&x; --><answer fraction=\"0\"><text>12</text></answer></question></quiz>\n",
        {"a &x;|16/12|0"},
        {"4:de entiteit &x; verwijst naar een ander bestand en wordt niet overgenomen"});
}

void TestConvert::importers() {
    QFETCH(QString, format);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, warnings);
    ConvertWarnings warned;
    const QList<QuizQuestion> read = readAll(*formatNamed(format), input, warned);
    const QList<ConvertWarning> actual = warned.listed();
    QStringList shown;
    for (const QuizQuestion& q : read)
        shown << q.text + u'|' + q.answers.join(u'/') + u'|' + QString::number(q.right);
    QCOMPARE(shown, questions);
    QCOMPARE(actual.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i) {
        const QString line = warnings[i].section(u':', 0, 0);
        QCOMPARE(QString::number(actual[i].line), line);
        QVERIFY2(actual[i].message.contains(warnings[i].section(u':', 1)),
                 qPrintable(actual[i].message + " <> " + warnings[i]));
    }
}

// Texts with every character a format gives a meaning to come back as
// they went in.
void TestConvert::formatsRoundTrip_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<QuizQuestion>>("questions");
    QList<QuizQuestion> special = {
        question(u"Hoeveel is {1} ~ = # : \\ en // dat?"_qs, {"=a", "~b", "#c {d}"}, 2),
        question("[html] <b>geen</b> &amp; opmaak", {"a & b", "<p>", "\"x\""}, 0),
        question(u"::geen titel:: \u00e9\u00eb\u201c\u2013\U0001F600"_qs, {"ANSWER: A", "B. b"}, 1),
        question("// geen commentaar", {"$CATEGORY: x", "y"}, 1),
        question("Pijl en gewicht", {"a -> b", "%50% c", "T"}, 0),
    };
    special[0].name = "Titel: {1}";
    special[0].explanation = u"Zie {art. 31} ~ = # : \\ en // \u00e9\u201c"_qs;
    special[1].explanation = "[html] <b>geen</b> &amp; opmaak";
    special[3].explanation = "#### ook geen algemene terugkoppeling";
    QList<QuizQuestion> lines = {question("Een\ntwee\n\ndrie", {"a\nb", "c"}, 1)};
    QTest::newRow("gift") << int(QuizFormat::Gift) << special + lines;
    QTest::newRow("moodle-xml") << int(QuizFormat::MoodleXml) << special + lines;
    special.removeAt(2); // a question text like an answer line cannot be Aiken
    for (QuizQuestion& q : special)
        q.explanation.clear(); // Aiken has none
    QTest::newRow("aiken") << int(QuizFormat::Aiken) << special;
}

void TestConvert::formatsRoundTrip() {
    QFETCH(int, format);
    QFETCH(QList<QuizQuestion>, questions);
    ConvertWarnings warnings;
    QList<QuizQuestion> back;
    switch (QuizFormat(format)) {
    case QuizFormat::Gift:
        back = readAll(QuizFormat::Gift, writeAll(QuizFormat::Gift, questions, warnings).bytes,
                       warnings);
        break;
    case QuizFormat::MoodleXml:
        back = readAll(QuizFormat::MoodleXml,
                       writeAll(QuizFormat::MoodleXml, questions, warnings).bytes, warnings);
        for (QuizQuestion& q : back)
            if (q.name.startsWith("Vraag "))
                q.name.clear(); // the writer names what has no name
        break;
    default:
        back = readAll(QuizFormat::Aiken, writeAll(QuizFormat::Aiken, questions, warnings).bytes,
                       warnings);
        for (QuizQuestion& q : questions)
            q.name.clear();
        break;
    }
    QCOMPARE(messages(warnings), QString());
    QCOMPARE(back.size(), questions.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        back[i].line = questions[i].line;
        QCOMPARE(back[i].name, questions[i].name);
        QCOMPARE(back[i].text, questions[i].text);
        QCOMPARE(back[i].answers, questions[i].answers);
        QCOMPARE(back[i].right, questions[i].right);
        QCOMPARE(back[i].explanation, questions[i].explanation);
    }
}

// GIFT's general feedback ("####") and the right answer's ("#"), Moodle XML's
// <generalfeedback> and the right answer's <feedback>: the explanation, both
// joined, as plain text on one line. A wrong answer's feedback is dropped,
// with a warning.
void TestConvert::feedbackIsTheExplanation_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("explanations");
    QTest::addColumn<QStringList>("warnings");
    const auto row = [](const char* name, const char* format, const QByteArray& input,
                        const QStringList& explanations, const QStringList& warnings) {
        QTest::newRow(name) << QString(format) << input << explanations << warnings;
    };
    row("gift none", "gift", "V {=a ~b}\n", {""}, {});
    row("gift general feedback", "gift", "V {=a ~b ####Kanaal 16 is\nhet noodkanaal.}\n",
        {"Kanaal 16 is het noodkanaal."}, {});
    row("gift right answer's feedback", "gift", "V {=a#Goed: kanaal 16. ~b}\n",
        {"Goed: kanaal 16."}, {});
    row("gift both, right answer's first", "gift", "V {~b =a # Goed. ####Zie artikel 31.}\n",
        {"Goed. Zie artikel 31."}, {});
    row("gift wrong answer's feedback is dropped", "gift",
        "V {~b#Nee. =a#Ja. ####Algemeen.}\n\nW {=c ~d}\n", {"Ja. Algemeen.", ""},
        {"1:terugkoppeling bij een fout antwoord valt weg"});
    row("gift escapes and html", "gift",
        "V {=a ~b ####[html]<p>3 &lt; 4 \\{x\\} \\# \\~</p><p>twee</p>}\n", {"3 < 4 {x} # ~ twee"},
        {});
    row("gift weight 100", "gift", "V {~%100%a#Juist. ~b}\n", {"Juist."}, {});
    const QByteArray head = "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"multichoice\">\n"
                            "<questiontext format=\"html\"><text>V</text></questiontext>\n";
    row("moodle xml none", "moodle-xml",
        head + "<answer fraction=\"100\"><text>a</text></answer>"
               "<answer fraction=\"0\"><text>b</text></answer></question></quiz>",
        {""}, {});
    row("moodle xml general feedback", "moodle-xml",
        head + "<generalfeedback format=\"html\"><text><![CDATA[<p>Kanaal <b>16</b> &amp; "
               "70.</p>]]></text></generalfeedback>"
               "<answer fraction=\"100\"><text>a</text></answer>"
               "<answer fraction=\"0\"><text>b</text></answer></question></quiz>",
        {"Kanaal 16 & 70."}, {});
    row("moodle xml both, right answer's first", "moodle-xml",
        head + "<generalfeedback format=\"plain_text\"><text>Zie\nartikel 31.</text>"
               "</generalfeedback>"
               "<answer fraction=\"0\"><text>b</text><feedback format=\"html\"><text>Nee."
               "</text></feedback></answer>"
               "<answer fraction=\"100\"><text>a</text><feedback format=\"html\"><text>"
               "&lt;p&gt;Goed.&lt;/p&gt;</text></feedback></answer></question></quiz>",
        {"Goed. Zie artikel 31."}, {"3:terugkoppeling bij een fout antwoord valt weg"});
}

void TestConvert::feedbackIsTheExplanation() {
    QFETCH(QString, format);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, explanations);
    QFETCH(QStringList, warnings);
    ConvertWarnings warned;
    const QList<QuizQuestion> read = readAll(*formatNamed(format), input, warned);
    const QList<ConvertWarning> actual = warned.listed();
    QStringList seen;
    for (const QuizQuestion& q : read)
        seen << q.explanation;
    QCOMPARE(seen, explanations);
    QCOMPARE(actual.size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i) {
        QCOMPARE(QString::number(actual[i].line), warnings[i].section(u':', 0, 0));
        QVERIFY2(actual[i].message.contains(warnings[i].section(u':', 1)),
                 qPrintable(actual[i].message));
    }
    // Written back, each format gives the same explanations again.
    ConvertWarnings again;
    const QList<QuizQuestion> gift =
        readAll(QuizFormat::Gift, writeAll(QuizFormat::Gift, read, again).bytes, again);
    const QList<QuizQuestion> xml =
        readAll(QuizFormat::MoodleXml, writeAll(QuizFormat::MoodleXml, read, again).bytes, again);
    const QList<QuizQuestion> tnr = readBack(writeAll(QuizFormat::Tnr, read, again).bytes);
    QCOMPARE(messages(again), QString());
    for (const QList<QuizQuestion>& back : {gift, xml, tnr}) {
        QStringList backSeen;
        for (const QuizQuestion& q : back)
            backSeen << q.explanation;
        QCOMPARE(backSeen, explanations);
    }
}

// On the key line after the letter and a blank, in Tentor's characters, on
// one line; Tentor reads it back as written.
void TestConvert::explanationOnTheKeyLine() {
    QuizQuestion q = question("Vraag", {"a", "b"}, 1);
    q.explanation = u"  Zie \u201cartikel 31\u201d\nvan het RR.  "_qs;
    ConvertWarnings warnings;
    const Written w = writeAll(QuizFormat::Tnr, {q, question("Tweede", {"c", "d"})}, warnings);
    QVERIFY(w.bytes.contains("\r\n*B Zie \"artikel 31\" van het RR.\r\n"));
    QVERIFY(w.bytes.endsWith("\r\n*A\r\n"));
    QCOMPARE(w.asRead[0].explanation, "Zie \"artikel 31\" van het RR.");
    QCOMPARE(readBack(w.bytes)[0].explanation, w.asRead[0].explanation);
    QVERIFY(readBack(w.bytes)[1].explanation.isEmpty());
    QCOMPARE(readBytes(w.bytes).questions[1].correctLetter, 'B');
    QVERIFY(messages(warnings).contains("vervangen"));
}

void TestConvert::aikenSaysOnceThatItHasNoExplanation() {
    QList<QuizQuestion> questions = {question("Een?", {"a", "b"}, 0, 3),
                                     question("Twee?", {"a", "b"}, 1, 8),
                                     question("Drie?", {"a", "b"}, 1, 12)};
    questions[1].explanation = "Omdat.";
    questions[2].explanation = "Daarom.";
    ConvertWarnings warned;
    const Written w = writeAll(QuizFormat::Aiken, questions, warned);
    QCOMPARE(w.count, 3);
    const QList<ConvertWarning> warnings = warned.listed();
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].line, 8);
    QVERIFY(warnings[0].message.contains("Aiken kent geen toelichting"));
    QVERIFY(!w.bytes.contains("Omdat"));
    questions[1].explanation.clear();
    questions[2].explanation.clear();
    ConvertWarnings none;
    writeAll(QuizFormat::Aiken, questions, none);
    QVERIFY(none.isEmpty());
}

// A question text's <file encoding="base64"> that its HTML shows
// (@@PLUGINFILE@@/name) is the question's picture: the first PNG or JPEG.
void TestConvert::moodleXmlPictures_data() {
    QTest::addColumn<QByteArray>("questiontext");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("warning"); // a part of it; empty: none
    const auto file = [](const char* name, const QByteArray& bytes) {
        return "<file name=\"" + QByteArray(name) + "\" path=\"/\" encoding=\"base64\">" +
               bytes.toBase64() + "</file>";
    };
    const QByteArray img = "&lt;img src=\"@@PLUGINFILE@@/";
    QTest::newRow("referenced PNG")
        << "<text>V " + img + "kaart.png\"&gt;</text>" + file("kaart.png", Png) << Png << "";
    QTest::newRow("referenced JPEG, name percent-encoded")
        << "<text><![CDATA[V <img src=\"@@PLUGINFILE@@/de%20kaart.jpg\">]]></text>" +
               file("de kaart.jpg", Jpeg)
        << Jpeg << "";
    QTest::newRow("a file the text does not show")
        << "<text>V</text>" + file("kaart.png", Png) << QByteArray() << "";
    QTest::newRow("two shown: the first goes along")
        << "<text>V " + img + "b.jpg\"&gt; " + img + "a.png\"&gt;</text>" + file("a.png", Png) +
               file("b.jpg", Jpeg)
        << Jpeg << "afbeelding a.png valt weg";
    QTest::newRow("a GIF is left out")
        << "<text>V " + img + "a.gif\"&gt;</text>" + file("a.gif", Gif) << QByteArray()
        << "afbeelding a.gif valt weg";
    QTest::newRow("broken base64 is no file")
        << "<text>V " + img + "a.png\"&gt;</text><file name=\"a.png\" encoding=\"base64\">!!</file>"
        << QByteArray() << "";
}

void TestConvert::moodleXmlPictures() {
    QFETCH(QByteArray, questiontext);
    QFETCH(QByteArray, picture);
    QFETCH(QString, warning);
    const QByteArray xml = "<quiz>\n<question type=\"multichoice\">\n"
                           "<questiontext format=\"html\">" +
                           questiontext +
                           "</questiontext>\n"
                           "<answer fraction=\"100\"><text>a</text></answer>"
                           "<answer fraction=\"0\"><text>b</text></answer></question></quiz>";
    ConvertWarnings warned;
    const QList<QuizQuestion> read = readAll(QuizFormat::MoodleXml, xml, warned);
    const QList<ConvertWarning> warnings = warned.listed();
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].picture, picture);
    QCOMPARE(read[0].text, "V");
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(warnings[0].message.contains(warning), qPrintable(warnings[0].message));
    // Written back, it is embedded and shown, and reads back the same.
    ConvertWarnings again;
    const Written w = writeAll(QuizFormat::MoodleXml, read, again);
    if (!picture.isEmpty()) {
        const QByteArray name = picture == Png ? "1.png" : "1.jpg";
        QVERIFY(w.bytes.contains("<file name=\"" + name + "\" path=\"/\" encoding=\"base64\">" +
                                 picture.toBase64() + "</file>"));
        QVERIFY(w.bytes.contains("&lt;img src="));
        QVERIFY(w.bytes.contains("@@PLUGINFILE@@/" + name));
    }
    QCOMPARE(readAll(QuizFormat::MoodleXml, w.bytes, again)[0].picture, picture);
    QCOMPARE(messages(again), QString());
}

// examen/N.png beside a .tnr goes into Moodle XML and comes back beside
// the .tnr written from it; one that cannot be read is warned about and
// left out (a pipe among them, which must not hang the converter).
void TestConvert::picturesBesideTheTnr() {
    QTemporaryDir dir;
    const QString exam = dir.filePath("examen.tnr");
    writeFile(exam, fileBytes(Sample));
    QVERIFY(QDir(dir.path()).mkdir("examen"));
    writeFile(dir.filePath("examen/1.png"), Png);
    writeFile(dir.filePath("examen/3.jpg"), Jpeg);
    writeFile(dir.filePath("examen/7.png"), Gif);
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("examen/5.png")).constData(), 0600), 0);
    const Run there = runConverter({exam, dir.filePath("toets.xml")});
    QCOMPARE(there.status, ConvertWarned);
    QVERIFY2(there.err.contains("de afbeelding examen/5.png is geen gewoon bestand"),
             qPrintable(there.err));
    QVERIFY(there.err.contains("de afbeelding examen/7.png is geen PNG- of JPEG-bestand"));
    QCOMPARE(fileBytes(dir.filePath("toets.xml")).count("<file "), 2);

    const QString back = dir.filePath("terug.tnr");
    QCOMPARE(runConverter({dir.filePath("toets.xml"), back}).status, ConvertClean);
    QCOMPARE(fileBytes(dir.filePath("terug/1.png")), Png);
    QCOMPARE(fileBytes(dir.filePath("terug/3.jpg")), Jpeg);
    QCOMPARE(QDir(dir.filePath("terug")).entryList(QDir::Files), QStringList({"1.png", "3.jpg"}));
    QCOMPARE(slotsOf(back), slotsOf(Sample)); // every text and explanation too

    // GIFT and Aiken have no room for them, and say so once.
    const Run gift = runConverter({back, dir.filePath("toets.gift")});
    QCOMPARE(gift.err.count("GIFT neemt geen afbeeldingen mee"), 1);
    const Run aiken = runConverter({"--naar", "aiken", back, dir.filePath("toets.txt")});
    QCOMPARE(aiken.err.count("Aiken kent geen toelichting en geen afbeelding"), 1);
    // Not to standard output.
    const Run out = runConverter({"--naar", "tnr", dir.filePath("toets.xml"), "-"});
    QVERIFY(out.err.contains("de afbeeldingen gaan niet mee naar standaarduitvoer"));
    // A folder in the way is refused, and the exam is then not written.
    writeFile(dir.filePath("weer"), "een bestand, geen map");
    const Run blocked = runConverter({dir.filePath("toets.xml"), dir.filePath("weer.tnr")});
    QCOMPARE(blocked.status, ConvertFailed);
    QVERIFY(!QFileInfo::exists(dir.filePath("weer.tnr")));
}

void TestConvert::htmlToPlain_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::newRow("paragraphs") << "<p>een</p>\n<p> twee  drie </p>"
                                << "een\ntwee drie";
    QTest::newRow("line breaks") << "a<br>b<br/><br />c<BR>"
                                 << "a\nb\n\nc";
    QTest::newRow("entities") << "&lt;&amp;&gt;&quot;&#39;&#x20AC;&eacute;&nbsp;x&bogus;"
                              << u"<&>\"'\u20ac\u00e9 x&bogus;"_qs;
    QTest::newRow("inline tags") << "<b>vet</b> en <span style=\"a>b\">cursief</span>"
                                 << "vet en cursief";
    QTest::newRow("script, style and comment")
        << "a<script>alert('<p>')</script><style>p{}</style><!-- <br> -->b"
        << "ab";
    QTest::newRow("list") << "<ul><li>een</li><li>twee</li></ul>"
                          << "een\ntwee";
    QTest::newRow("lone less-than") << "3 < 4 <"
                                    << "3 < 4 <";
    QTest::newRow("unclosed tag") << "a <b"
                                  << "a";
}

void TestConvert::htmlToPlain() {
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QCOMPARE(convert::htmlToPlain(html), plain);
}

void TestConvert::moodleXmlIsValid() {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (scripts/setup installs it)");
    // The sample with its explanations, and a picture for question 2.
    const QString exam = dir_.filePath("metfoto.tnr");
    writeFile(exam, fileBytes(Sample));
    QVERIFY(QDir(dir_.path()).mkpath("metfoto"));
    writeFile(dir_.filePath("metfoto/2.png"), Png);
    const QString out = dir_.filePath("toets.xml");
    QCOMPARE(runConverter({exam, out}).status, ConvertClean);
    QCOMPARE(fileBytes(out).count("<file name=\"2.png\" path=\"/\" encoding=\"base64\">"), 1);
    QCOMPARE(fileBytes(out).count("<generalfeedback format=\"html\">"), 37);
    QProcess lint;
    lint.start(xmllint, {"--noout", "--schema", TENTOR_MOODLE_XSD, out});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.readAllStandardError().trimmed(), QByteArray(qPrintable(out + " validates")));
    QCOMPARE(lint.exitCode(), 0);
    // And the schema is no pushover: it refuses an answer numbering Moodle lacks.
    const QString bad = dir_.filePath("fout.xml");
    writeFile(bad,
              QByteArray(fileBytes(out)).replace("<answernumbering>ABCD", "<answernumbering>X"));
    lint.start(xmllint, {"--noout", "--schema", TENTOR_MOODLE_XSD, bad});
    QVERIFY(lint.waitForFinished(30000));
    QVERIFY(lint.exitCode() != 0);
}

void TestConvert::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    const auto row = [](const char* name, const QStringList& arguments, int status,
                        const QString& err) { QTest::newRow(name) << arguments << status << err; };
    row("tnr to gift", {"SAMPLE", "DIR/a.gift"}, ConvertClean,
        "SAMPLE: 40 vragen omgezet naar DIR/a.gift (gift); geen waarschuwingen");
    row("formats named", {"--van", "tnr", "--naar=aiken", "SAMPLE", "DIR/a.txt"}, ConvertWarned,
        "40 vragen omgezet naar DIR/a.txt (aiken); 16 waarschuwingen");
    row("aiken must be named", {"DIR/b.txt", "DIR/b.tnr"}, ConvertFailed,
        "DIR/b.txt: het formaat blijkt niet uit de naam; noem het met --van");
    row("standard output needs a format", {"SAMPLE", "-"}, ConvertFailed, "noem het met --naar");
    row("unknown format", {"--naar", "pdf", "SAMPLE", "-"}, ConvertFailed, "onbekend formaat pdf");
    row("missing input", {"DIR/geen.tnr", "DIR/c.gift"}, ConvertFailed,
        "DIR/geen.tnr: kan niet geopend worden");
    row("folder as input", {"--van", "gift", "DIR", "DIR/c.tnr"}, ConvertFailed,
        "DIR: is geen gewoon bestand");
    row("nothing to convert", {"--van", "aiken", "DIR/leeg.txt", "DIR/d.tnr"}, ConvertFailed,
        "geen vraag om te zetten; DIR/d.tnr is niet geschreven");
    row("output folder missing", {"SAMPLE", "DIR/geen/map.gift"}, ConvertFailed,
        "DIR/geen/map.gift: kan niet geschreven worden");
    row("output is the input", {"--naar", "tnr", "DIR/kopie.tnr", "DIR/kopie.tnr"}, ConvertFailed,
        "DIR/kopie.tnr: is hetzelfde bestand als de invoer");
    row("two arguments", {"SAMPLE"}, ConvertFailed, "Gebruik:");
    row("unknown option", {"--snel", "SAMPLE", "-"}, ConvertFailed, "onbekende optie --snel");
}

void TestConvert::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    writeFile(dir_.filePath("leeg.txt"), "geen vragen\n");
    const QByteArray sample = fileBytes(Sample);
    writeFile(dir_.filePath("kopie.tnr"), sample);
    for (QString& a : arguments)
        a.replace("SAMPLE", Sample).replace("DIR", dir_.path());
    err.replace("SAMPLE", Sample).replace("DIR", dir_.path());
    const Run r = runConverter(arguments);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    QCOMPARE(fileBytes(dir_.filePath("kopie.tnr")), sample);
    if (status == ConvertFailed)
        QVERIFY(r.out.isEmpty());
}

void TestConvert::failedConversionLeavesFiles() {
    // A file that would be replaced stays as it was when nothing converts.
    const QString in = dir_.filePath("alleen-waar.gift");
    const QString out = dir_.filePath("bestaand.tnr");
    writeFile(in, "Waar? {T}\n");
    writeFile(out, "oud\r\n");
    const Run r = runConverter({in, out});
    QCOMPARE(r.status, ConvertFailed);
    QVERIFY2(r.err.startsWith(in + ":1: waarschuwing: vraag \"Waar?\" is een juist/onjuist-vraag"),
             qPrintable(r.err));
    QCOMPARE(fileBytes(out), QByteArray("oud\r\n"));
    QCOMPARE(QDir(dir_.path()).entryList({"bestaand*"}), QStringList{"bestaand.tnr"});
}

void TestConvert::warningsCapped() {
    // As the checker: the first 1000 warnings by line, then their number.
    QByteArray gift = "Goed? {=ja ~nee}\n";
    for (int i = 0; i < 1100; ++i)
        gift += "\nWaar " + QByteArray::number(i) + "? {T}\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath("veel.gift");
    writeFile(in, gift);
    const Run r = runConverter({in, dir.filePath("veel.tnr")});
    QCOMPARE(r.status, ConvertWarned);
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1000 + 2);
    QVERIFY2(lines[0].startsWith(in + ":3: waarschuwing: vraag \"Waar 0?\""), qPrintable(lines[0]));
    QVERIFY2(lines[999].startsWith(in + ":2001: waarschuwing: "), qPrintable(lines[999]));
    QCOMPARE(lines[1000], in + ": ... en nog 100 waarschuwingen");
    QCOMPARE(lines[1001], in + ": 1 vraag omgezet naar " + dir.filePath("veel.tnr") +
                              " (tnr); 1100 waarschuwingen");
}

void TestConvert::formatTable() {
    // Every format is named by its name and found by its extensions, and the
    // usage and the messages name it.
    const Run help = runConverter({"--help"});
    const Run unnamed = runConverter({Sample, "-"});
    for (const FormatInfo& f : allFormats()) {
        QCOMPARE(formatNamed(f.name), std::optional(f.format));
        QCOMPARE(formatName(f.format), f.name);
        for (const QString& e : f.extensions)
            QCOMPARE(formatOfFile(QFile::encodeName("map.x/toets." + e.toUpper())),
                     std::optional(f.format));
        QVERIFY2(help.err.contains(f.name), qPrintable(f.name));
        QVERIFY2(unnamed.err.contains(f.name), qPrintable(f.name));
        // Each writes the sample exam so that its own reader reads it back.
        ConvertWarnings warnings;
        const QList<QuizQuestion> sample = readAll(QuizFormat::Tnr, fileBytes(Sample), warnings);
        const Written w = writeAll(f.format, sample, warnings);
        QCOMPARE(readAll(f.format, w.bytes, warnings).size(), qsizetype(w.count));
        QVERIFY(w.count > 0);
    }
    QCOMPARE(formatOfFile("toets.xml/bestand"), std::nullopt);
    QCOMPARE(formatOfFile("toets.txt"), std::nullopt);
}

void TestConvert::deeplyNestedXml() {
    // 60,000 elements inside one another in a question's and an answer's
    // text: read without recursion.
    const int depth = 60000;
    QByteArray xml = "<quiz><question type=\"multichoice\"><questiontext><text>";
    xml += QByteArray("<b>").repeated(depth) + "Diep?" + QByteArray("</b>").repeated(depth);
    xml += "</text></questiontext><answer fraction=\"100\"><text>";
    xml += QByteArray("<i>").repeated(depth) + "Ja" + QByteArray("</i>").repeated(depth);
    xml += "</text></answer><answer><text>Nee</text></answer></question></quiz>\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath("diep.xml");
    writeFile(in, xml);
    QProcess process;
    process.start(TENTOR_CONVERT_EXE, {in, dir.filePath("diep.gift")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), ConvertClean);
    QCOMPARE(fileBytes(dir.filePath("diep.gift")), QByteArray("Diep? {\n\t=Ja\n\t~Nee\n}\n"));
}

// A write that fails part-way: to a pipe whose reader has gone, or to a full
// disk (the largest file the program may write, made tiny for it).
void TestConvert::failedWrite_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("failure");
    QTest::newRow("standard output, reader gone") << "-"
                                                  << "pipe";
    QTest::newRow("standard output to a full disk") << "-"
                                                    << "full";
    QTest::newRow("file on a full disk") << "uit.gift"
                                         << "full";
}

void TestConvert::failedWrite() {
    QFETCH(QString, output);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outFile = dir.filePath("uit.gift");
    int ends[2] = {-1, -1};
    QVERIFY(::pipe(ends) == 0);
    ::close(ends[0]);
    const int pipeEnd = ends[1];
    const bool pipe = failure == "pipe";
    QProcess process;
    if (!pipe)
        process.setStandardOutputFile(dir.filePath("standaarduitvoer"));
    process.setChildProcessModifier([pipe, pipeEnd] {
        if (pipe) {
            ::dup2(pipeEnd, STDOUT_FILENO);
        } else {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
    });
    process.start(TENTOR_CONVERT_EXE,
                  {"--naar", "gift", Sample, output == "-" ? output : dir.filePath(output)});
    QVERIFY(process.waitForFinished(30000));
    ::close(pipeEnd);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), ConvertFailed);
    const QString name = output == "-" ? QStringLiteral("standaarduitvoer") : outFile;
    QVERIFY2(err.contains(name + ": kan niet geschreven worden: "), qPrintable(err));
    QVERIFY2(!err.contains("omgezet"), qPrintable(err));
    if (output != "-")
        QVERIFY(!QFile::exists(outFile));
}

void TestConvert::failedWriteToStandardOutput() {
    // The same inside the program's logic, for standard output given as a
    // file device.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int ends[2] = {-1, -1};
    QVERIFY(::pipe(ends) == 0);
    ::close(ends[0]);
    QString err;
    int status = -1;
    {
        QFile out;
        QVERIFY(out.open(ends[1], QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QTextStream errStream(&err);
        status = runConvert({"--naar", "aiken", QFile::encodeName(Sample), "-"}, out, errStream);
    }
    std::signal(SIGPIPE, previous);
    QCOMPARE(status, ConvertFailed);
    QVERIFY2(err.contains("standaarduitvoer: kan niet geschreven worden: "), qPrintable(err));
    QVERIFY2(!err.contains("omgezet"), qPrintable(err));
}

void TestConvert::outputThatIsNoFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("device node") << "device";
    QTest::newRow("folder") << "folder";
}

void TestConvert::outputThatIsNoFile() {
    // The output is checked before anything is written and never replaced.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath("uit.gift");
    const QByteArray name = QFile::encodeName(out);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == "device" && ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        QSKIP("making a device node is not allowed here");
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("uit.gift"));
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);
    const Run r = runConverter({Sample, out});
    QCOMPARE(r.status, ConvertFailed);
    QVERIFY2(r.err.contains(out + ": is geen gewoon bestand"), qPrintable(r.err));
    QVERIFY2(!r.err.contains("omgezet naar"), qPrintable(r.err));
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"uit.gift"});
}

void TestConvert::executable() {
    // Standard output carries the exam alone; warnings go to standard error.
    QProcess process;
    process.start(TENTOR_CONVERT_EXE, {"--naar", "aiken", Sample, "-"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), ConvertWarned);
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY(out.startsWith("Op welk kanaal zendt u in radiotelefonie een noodoproep uit?\nA. "));
    QCOMPARE(out.count("ANSWER: "), 40);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(Sample + ":8: waarschuwing: "), qPrintable(err));

    // A named pipe as input does not block.
    const QString fifo = dir_.filePath("kanaal.tnr");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    process.start(TENTOR_CONVERT_EXE, {fifo, dir_.filePath("uit.gift")});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), ConvertFailed);
    QVERIFY(process.readAllStandardError().contains("is geen gewoon bestand"));
}

QTEST_GUILESS_MAIN(TestConvert)
#include "test_convert.moc"
