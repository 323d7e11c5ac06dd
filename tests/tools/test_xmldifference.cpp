// The Moodle XML reader's fast path (expat) against its Qt path (Qt's
// QXmlStreamReader, the reference): on every input the fast path takes, both
// give the same questions, warnings (text and line) and error; on every input
// it refuses it gives nothing, names why, and readMoodleXml reads as the Qt
// path does.

#include "tools/convert/moodlexmlpaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace tentor::convert;

Q_DECLARE_METATYPE(tentor::convert::ExpatRefusal)

namespace {

struct Outcome {
    QList<QuizQuestion> questions;
    QList<ConvertWarning> warnings;
    qint64 omitted = 0;
};

template <class Read> Outcome outcomeOf(Read&& read) {
    Outcome o;
    ConvertWarnings warnings;
    read(warnings, [&](QuizQuestion&& q) { o.questions << std::move(q); });
    o.warnings = warnings.listed();
    o.omitted = warnings.omitted();
    return o;
}

Outcome byQt(const QByteArray& bytes) {
    return outcomeOf(
        [&](ConvertWarnings& w, const QuestionSink& take) { readMoodleXmlByQt(bytes, w, take); });
}

Outcome byExpat(const QByteArray& bytes, ExpatRefusal& refusal) {
    return outcomeOf([&](ConvertWarnings& w, const QuestionSink& take) {
        refusal = readMoodleXmlByExpat(bytes, w, take);
    });
}

// The whole importer, as tentor-convert calls it.
Outcome byImporter(const QByteArray& bytes) {
    return outcomeOf([&](ConvertWarnings& w, const QuestionSink& take) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(readMoodleXml(buffer, w, take).isEmpty());
    });
}

QString described(const QuizQuestion& q) {
    return QStringLiteral("line %1 name [%2] text [%3] answers [%4] right %5 explanation [%6] "
                          "category [%7] picture %8")
        .arg(q.line)
        .arg(q.name, q.text, q.answers.join(u'|'))
        .arg(q.right)
        .arg(q.explanation, q.category)
        .arg(QString::fromLatin1(q.picture.toHex()));
}

QStringList described(const Outcome& o) {
    QStringList lines;
    for (const QuizQuestion& q : o.questions)
        lines << described(q);
    for (const ConvertWarning& w : o.warnings)
        lines << QStringLiteral("%1: %2").arg(w.line).arg(w.message);
    lines << QStringLiteral("omitted %1").arg(o.omitted);
    return lines;
}

void compareOutcomes(const Outcome& now, const Outcome& reference) {
    QCOMPARE(described(now), described(reference));
    QVERIFY(now.questions == reference.questions);
}

// The fast path reads input as the Qt path does, or refuses it and gives
// nothing; the importer reads it as the Qt path does either way.
void compare(const QByteArray& input, ExpatRefusal& refusal) {
    const Outcome reference = byQt(input);
    const Outcome fast = byExpat(input, refusal);
    if (refusal == ExpatRefusal::None) {
        compareOutcomes(fast, reference);
        if (QTest::currentTestFailed())
            return;
    } else {
        QVERIFY(fast.questions.isEmpty());
        QVERIFY(fast.warnings.isEmpty());
        QCOMPARE(fast.omitted, 0);
    }
    compareOutcomes(byImporter(input), reference);
}

// A question of each kind the walk tells apart, for the drawn inputs.
const QByteArray& sampleQuiz() {
    static const QByteArray quiz =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<quiz>\n"
        "  <question type=\"category\"><category><text>$course$/top/A</text></category>"
        "</question>\n"
        "  <question type=\"multichoice\">\n"
        "    <name><text>Kanaal</text></name>\n"
        "    <questiontext format=\"html\"><text><![CDATA[<p>Welk <b>kanaal</b>?<br>"
        "<img src=\"@@PLUGINFILE@@/a%20b.png\"></p>]]></text>\n"
        "      <file name=\"a b.png\" encoding=\"base64\">iVBORw0KGgo=</file></questiontext>\n"
        "    <generalfeedback format=\"html\"><text>Omdat &amp; daarom</text>"
        "</generalfeedback>\n"
        "    <single>true</single>\n"
        "    <answer fraction=\"100\" format=\"html\"><text>16 &lt;nood&gt;</text>"
        "<feedback><text>Goed</text></feedback></answer>\n"
        "    <answer fraction=\"0\"><text>12</text><feedback format=\"plain_text\">"
        "<text>Fout</text></feedback></answer>\n"
        "  </question>\n"
        "  <question type=\"truefalse\"><name><text>Waar</text></name></question>\n"
        "  <question type=\"multichoice\"><questiontext format=\"plain_text\">"
        "<text>Twee\r\ngoed</text></questiontext><single>0</single>"
        "<answer fraction=\"50\"><text>a</text></answer></question>\n"
        "</quiz>\n";
    return quiz;
}

// Pieces that mean something in XML, in Moodle XML and in the encodings,
// for inputs drawn at random.
const QList<QByteArray>& pieces() {
    static const QList<QByteArray> p = {
        "<",
        ">",
        "</",
        "/>",
        "<b>",
        "</b>",
        "<b/>",
        "&amp;",
        "&lt;",
        "&#65;",
        "&#x1F600;",
        "&#0;",
        "&#xD800;",
        "&#13;",
        "&#9;",
        "&nbsp;",
        "&x;",
        "<![CDATA[",
        "]]>",
        "<!-- c -->",
        "<!--",
        "-->",
        "<?pi x?>",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.1\"?>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
        " standalone=\"yes\"",
        "<!DOCTYPE quiz>",
        "<!DOCTYPE quiz [<!ENTITY x \"y\">]>",
        "\r\n",
        "\r",
        "\n",
        "\t",
        " ",
        "<quiz>",
        "</quiz>",
        "<question type=\"multichoice\">",
        "<question type=\"multi\tchoice\">",
        "</question>",
        "<text>",
        "</text>",
        "<name>",
        "</name>",
        "<answer fraction=\"100\">",
        "<answer fraction=\" 1e2\r\n\">",
        "</answer>",
        "<single>",
        "</single>",
        "<feedback>",
        "</feedback>",
        "<file name=\"a b.png\" encoding=\"base64\">",
        "</file>",
        "iVBORw0KGgo=",
        "@@PLUGINFILE@@/a%20b.png",
        " xmlns:q=\"urn:q\"",
        " xmlns=\"urn:d\"",
        "q:",
        " a=\"1\"",
        " a='&#10;x'",
        "\"",
        "'",
        "=",
        "\xC3\xA9",
        "\xE2\x80\xA8",
        "\xF0\x9F\x98\x80",
        "\xFF",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xEF\xBF\xBE",
        "\xEF\xBB\xBF",
        "\x01",
        "\x00",
        "Kanaal 16",
    };
    return p;
}

// A well-formed Moodle XML document drawn at random: a declaration or none,
// comments and line breaks of every kind between and inside the tags,
// questions of each kind with texts of references, CDATA, comments, markup
// and characters past ASCII, attributes with white space and references.
class DrawnQuiz {
public:
    explicit DrawnQuiz(QRandomGenerator& random) : random_(random) {}

    QByteArray document() {
        static const QList<QByteArray> starts = {
            "",
            "\xEF\xBB\xBF",
            "<?xml version=\"1.0\"?>",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
            "<?xml version='1.0' encoding='utf-8' standalone='no'?>\r\n",
        };
        QByteArray d = pick(starts) + between() + "<quiz" + space() + ">";
        for (int n = random_.bounded(0, 6); n > 0; --n)
            d += between() + question();
        return d + between() + "</quiz" + space() + ">" + between();
    }

private:
    QByteArray pick(const QList<QByteArray>& from) {
        return from[random_.bounded(int(from.size()))];
    }
    QByteArray space() {
        static const QList<QByteArray> s = {"", "", " ", "\n", "\r\n", "\r", "\t", " \n\n "};
        return pick(s);
    }
    QByteArray between() {
        static const QList<QByteArray> s = {"",     "\n",           "\r\n  ",       "\r",
                                            "\n\t", "<!-- c\n -->", "<!--\r\n\r-->"};
        return pick(s) + pick(s);
    }
    QByteArray attribute(const char* name, const QList<QByteArray>& values) {
        static const QList<QByteArray> extra = {
            "", "", "", " ", "\t", "\n", "\r\n", "&#9;", "&#10;", "&#13;", "&amp;", "&#x41;"};
        const QByteArray quote = random_.bounded(2) ? "\"" : "'";
        return " " + space() + name + space() + "=" + space() + quote + pick(extra) + pick(values) +
               pick(extra) + quote;
    }
    QByteArray text() {
        static const QList<QByteArray> pieces = {
            "Kanaal",
            "16",
            " ",
            "  ",
            "\n",
            "\r\n",
            "\r",
            "\t",
            "&amp;",
            "&lt;",
            "&gt;",
            "&quot;",
            "&apos;",
            "&#65;",
            "&#x1F600;",
            "&#13;",
            "&#10;",
            "&#xA0;",
            "<![CDATA[<p>a & b</p>]]>",
            "<![CDATA[]]>",
            "<![CDATA[a\r\nb\rc\n]]>",
            "<!-- c -->",
            "<b>vet</b>",
            "<br/>",
            "&lt;p&gt;",
            "&lt;br&gt;",
            "&lt;/p&gt;",
            "&amp;nbsp;",
            "\xC3\xA9",
            "\xE2\x80\xA8",
            "\xF0\x9F\x98\x80",
            "\xEF\xBB\xBF",
            "@@PLUGINFILE@@/a%20b.png",
            "@@PLUGINFILE@@/c.jpg?x",
        };
        QByteArray t;
        for (int n = random_.bounded(0, 8); n > 0; --n)
            t += pick(pieces);
        return t;
    }
    QByteArray element(const QByteArray& name, const QByteArray& attributes,
                       const QByteArray& content) {
        if (content.isEmpty() && random_.bounded(3) == 0)
            return "<" + name + attributes + space() + "/>";
        return "<" + name + attributes + space() + ">" + content + "</" + name + space() + ">";
    }
    QByteArray textElement() { return element("text", {}, text()); }
    QByteArray format() {
        static const QList<QByteArray> formats = {"html", "plain_text", "moodle_auto_format",
                                                  "markdown", ""};
        return random_.bounded(3) ? attribute("format", formats) : QByteArray();
    }
    QByteArray question() {
        static const QList<QByteArray> types = {"multichoice", "multichoice", "category",
                                                "truefalse", "multi choice"};
        static const QList<QByteArray> fractions = {"100", "0", "50", "-25", "1e2", "x"};
        static const QList<QByteArray> singles = {"true",     "false", "0",    "1",
                                                  " FALSE\n", "",      "t<b/>"};
        static const QList<QByteArray> files = {"iVBORw0KGgo=", "/9j/4AA=", "!!", "", "iVBO<x/>"};
        QByteArray content;
        for (int n = random_.bounded(0, 9); n > 0; --n) {
            content += between();
            switch (random_.bounded(9)) {
            case 0:
                content += element("name", {}, textElement());
                break;
            case 1: {
                QByteArray inside = textElement();
                for (int f = random_.bounded(0, 3); f > 0; --f)
                    inside += element("file",
                                      attribute("name", {"a b.png", "c.jpg", "d"}) +
                                          attribute("encoding", {"base64", "none"}),
                                      pick(files));
                content += element("questiontext", format(), inside);
                break;
            }
            case 2:
                content += element("generalfeedback", format(), textElement());
                break;
            case 3:
            case 4:
            case 5:
                content +=
                    element("answer", attribute("fraction", fractions) + format(),
                            textElement() + (random_.bounded(2)
                                                 ? element("feedback", format(), textElement())
                                                 : QByteArray()));
                break;
            case 6:
                content += element("single", {}, pick(singles));
                break;
            case 7:
                content += element("category", {}, textElement());
                break;
            default:
                content += element("defaultgrade", {}, "1");
            }
        }
        return element("question", attribute("type", types), content + between());
    }

    QRandomGenerator& random_;
};

// input changed once at random: a piece put in, a stretch taken out or a
// byte replaced.
QByteArray mutated(QByteArray input, QRandomGenerator& random) {
    const auto at = qsizetype(random.bounded(int(input.size()) + 1));
    switch (random.bounded(4)) {
    case 0:
    case 1:
        input.insert(at, pieces()[random.bounded(int(pieces().size()))]);
        break;
    case 2:
        input.remove(at, random.bounded(1, 12));
        break;
    default:
        if (at < input.size())
            input[at] = char(random.bounded(256));
    }
    return input;
}

} // namespace

class TestXmlDifference : public QObject {
    Q_OBJECT
private slots:
    // Inputs the fast path reads: the same as the Qt path.
    void sameAsQt_data();
    void sameAsQt() {
        QFETCH(QByteArray, input);
        ExpatRefusal why = ExpatRefusal::None;
        compare(input, why);
        QCOMPARE(why, ExpatRefusal::None);
    }
    // Each input the fast path refuses, for the reason named; Qt's reader
    // reads it from its start.
    void refused_data();
    void refused() {
        QFETCH(QByteArray, input);
        QFETCH(ExpatRefusal, why);
        ExpatRefusal refusal = ExpatRefusal::None;
        compare(input, refusal);
        QCOMPARE(refusal, why);
    }
    // A piece at every offset around the end of Qt's first read from the
    // device (8 KiB) and of expat's first piece (256 KiB), in a text, an
    // attribute value and between elements: the same questions and lines.
    void sameAsQtAcrossReads_data();
    void sameAsQtAcrossReads() {
        QFETCH(QByteArray, piece);
        QFETCH(int, place);
        const QByteArray q = "\n<question type=\"multichoice\"><questiontext><text>2</text>"
                             "</questiontext><answer fraction=\"100\"><text>a</text></answer>"
                             "<answer><text>b</text></answer></question></quiz>";
        for (const qsizetype end : {8192, 262144})
            for (qsizetype at = end - 3; at <= end + 3; ++at) {
                QByteArray input;
                if (place == 0) {
                    const QByteArray head = "<quiz>\n<question type=\"multichoice\"><questiontext "
                                            "format=\"plain_text\"><text>";
                    input = head + QByteArray(at - head.size(), 'x') + piece +
                            "</text></questiontext><answer fraction=\"100\"><text>a</text>"
                            "</answer><answer><text>b</text></answer></question>" +
                            q;
                } else if (place == 1) {
                    const QByteArray head = "<quiz>\n<question type=\"";
                    input = head + QByteArray(at - head.size(), 'y') + piece + "\"/>" + q;
                } else {
                    input =
                        "<quiz>" + QByteArray(at - 6, '\n') + piece + "<question type=\"y\"/>" + q;
                }
                ExpatRefusal why = ExpatRefusal::None;
                compare(input, why);
                if (QTest::currentTestFailed()) {
                    qWarning() << "at" << at;
                    return;
                }
                QCOMPARE(why, ExpatRefusal::None);
            }
    }
    void sameAsQtOnFiles_data();
    void sameAsQtOnFiles() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.isEmpty());
        ExpatRefusal why = ExpatRefusal::None;
        compare(bytes, why);
    }
    // Drawn documents, as drawn and changed up to three times at random, and
    // random changes, up to four at once, of the files and of a quiz with
    // every kind of question: both paths meet, and both paths are walked.
    void sameAsQtOnDrawnInputs() {
        QList<QByteArray> starts = {sampleQuiz()};
        for (const QString& path : {QStringLiteral(TENTOR_EXAMPLES_DIR "/voorbeeld.xml"),
                                    QStringLiteral(TENTOR_XML_SEEDS_DIR "/soorten.xml")}) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            starts << file.readAll();
        }
        QRandomGenerator random(24);
        DrawnQuiz drawn(random);
        int taken = 0, refused = 0;
        for (int round = 0; round < 4000; ++round) {
            QByteArray input;
            int changes = 0;
            if (round % 2 == 0) {
                input = drawn.document();
                changes = int(random.bounded(3)) - 1;
            } else {
                input = starts[random.bounded(int(starts.size()))];
                changes = int(random.bounded(1, 5));
            }
            for (; changes > 0; --changes)
                input = mutated(input, random);
            ExpatRefusal why = ExpatRefusal::None;
            compare(input, why);
            if (QTest::currentTestFailed()) {
                qWarning() << "input:" << input;
                return;
            }
            ++(why == ExpatRefusal::None ? taken : refused);
        }
        // Both ways were walked, so the comparison above compared something.
        QVERIFY(taken > 0 && refused > 0);
    }
};

void TestXmlDifference::sameAsQt_data() {
    QTest::addColumn<QByteArray>("input");
    const QByteArray q = "<question type=\"multichoice\"><questiontext><text>V</text>"
                         "</questiontext><answer fraction=\"100\"><text>a</text></answer>"
                         "<answer><text>b</text></answer></question>";
    QTest::newRow("every kind of question") << sampleQuiz();
    QTest::newRow("no declaration") << "<quiz>" + q + "</quiz>";
    QTest::newRow("declaration in single quotes, utf-8 in small letters")
        << "<?xml version='1.0' encoding='utf-8'?><quiz>" + q + "</quiz>";
    QTest::newRow("standalone") << "<?xml version=\"1.0\" standalone=\"yes\"?><quiz>" + q +
                                       "</quiz>";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF<quiz>" + q + "</quiz>";
    for (const char* declaration :
         {"<?xml version=\"1.0\" ?>", "<?xml version=\"1.0\" encoding=\"Utf-8\" ?>",
          "<?xml  version = '1.0'\n\tencoding = 'UTF-8'\r\n standalone = 'no' ?>",
          "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"})
        QTest::newRow(qPrintable(QStringLiteral("declaration %1").arg(QLatin1String(declaration))))
            << declaration + ("\n<quiz>" + q + "</quiz>");
    QTest::newRow("not a quiz: the line of the root")
        << QByteArray("<!-- kop -->\n\n<html\nlang=\"nl\"\n><body/></html>");
    QTest::newRow("lines: LF, CR LF, CR, inside tags and texts")
        << "<quiz>\r\n<question\r type=\"x\"\r\n>\r</question>\n<!-- \r\n -->\r\r\n" + q +
               "\n<question\n\ntype=\"multichoice\"><questiontext><text>a\r\nb\rc</text>"
               "</questiontext></question></quiz>";
    QTest::newRow("attribute values: white space, references")
        << QByteArray("<quiz><question type=\" multichoice\t\"/><question "
                      "type=\"multi&#9;choice\"/><question type='a\r\nb&#10;c&amp;&quot;'/>"
                      "<question type=\"multichoice\"><answer fraction=\"\n100 \">"
                      "<text>x</text></answer></question></quiz>");
    QTest::newRow("element inside single: Qt's error at its line")
        << "<quiz>\n" + q +
               "\n<question type=\"multichoice\"><single>\n<b\n/></single></question>" + q +
               "</quiz>";
    QTest::newRow("element inside file: Qt's error at its line")
        << QByteArray("<quiz><question type=\"multichoice\"><questiontext><file\n"
                      "encoding=\"base64\">iVBO<x/>RW0=</file></questiontext></question>"
                      "</quiz>");
    QTest::newRow("text, comments and CDATA inside a text")
        << QByteArray("<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>"
                      "a<!-- c -->b<![CDATA[<i>&amp;</i>]]>c<b>d<i>e</i></b>f&#x1F600;</text>"
                      "</questiontext><answer fraction=\"100\"><text>a</text></answer><answer>"
                      "<text>b</text></answer></question></quiz>");
    QTest::newRow("U+FEFF at the start of texts and attribute values")
        << QByteArray("<quiz><question type=\"multichoice\"><name><text>\xEF\xBB\xBF\xEF\xBB"
                      "\xBFKanaal</text></name><questiontext><text>&amp;\xEF\xBB\xBFV</text>"
                      "</questiontext><answer fraction=\"100\" format=\"\xEF\xBB\xBFhtml\">"
                      "<text>a</text></answer><answer><text><![CDATA[\xEF\xBB\xBF]]>b</text>"
                      "</answer></question><question type=\"\xEF\xBB\xBFmultichoice\"/></quiz>");
    QTest::newRow("comments and white space after the quiz")
        << "<quiz>" + q + "</quiz>\n<!-- einde -->\r\n\t \n";
    QTest::newRow("deep nesting") << "<quiz><question type=\"multichoice\"><questiontext><text>" +
                                         QByteArray("<b>").repeated(70000) + "diep" +
                                         QByteArray("</b>").repeated(70000) +
                                         "</text></questiontext></question></quiz>";
    QTest::newRow("nesting 131,072 deep, the most expat takes")
        << "<quiz>" + QByteArray("<b>").repeated((1 << 17) - 1) +
               QByteArray("</b>").repeated((1 << 17) - 1) + q + "</quiz>";
    QTest::newRow("more than a piece of expat's input: lines counted across")
        << "<quiz>\n" + QByteArray("<!-- \n -->\n").repeated(60000) + q + "\n" + q + "</quiz>";
}

void TestXmlDifference::refused_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<ExpatRefusal>("why");
    const QByteArray q = "<question type=\"multichoice\"><questiontext><text>V</text>"
                         "</questiontext><answer fraction=\"100\"><text>a</text></answer>"
                         "<answer><text>b</text></answer></question>";
    QTest::newRow("empty") << QByteArray() << ExpatRefusal::NotWellFormed;
    QTest::newRow("cut off") << "<quiz>" + q << ExpatRefusal::NotWellFormed;
    QTest::newRow("mismatched end: Qt's text of the error")
        << "<quiz>" + q + "</quiz2>" << ExpatRefusal::NotWellFormed;
    QTest::newRow("not utf-8 without a declaration")
        << "<quiz>" + q + "<!-- \xE9 --></quiz>" << ExpatRefusal::NotWellFormed;
    QTest::newRow("not utf-8 after the quiz")
        << "<quiz>" + q + "</quiz><!-- \xE9 -->" << ExpatRefusal::NotWellFormed;
    QTest::newRow("text after the quiz")
        << "<quiz>" + q + "</quiz>x" << ExpatRefusal::NotWellFormed;
    QTest::newRow("a second root")
        << "<quiz>" + q + "</quiz><quiz/>" << ExpatRefusal::NotWellFormed;
    QTest::newRow("undeclared entity")
        << "<quiz>&x;" + q + "</quiz>" << ExpatRefusal::NotWellFormed;
    QTest::newRow("windows-1252") << "<?xml version=\"1.0\" encoding=\"windows-1252\"?><quiz>\x93" +
                                         q + "</quiz>"
                                  << ExpatRefusal::NotUtf8;
    QTest::newRow("iso-8859-1, ASCII only")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><quiz>" + q + "</quiz>"
        << ExpatRefusal::NotUtf8;
    QTest::newRow("utf-16 with a byte-order mark")
        << QByteArray("\xFF\xFE<\0q\0u\0i\0z\0/\0>\0", 16) << ExpatRefusal::NotUtf8;
    QTest::newRow("utf-16 without one")
        << QByteArray("<\0q\0u\0i\0z\0/\0>\0", 14) << ExpatRefusal::NotUtf8;
    QTest::newRow("version 1.1") << "<?xml version=\"1.1\"?><quiz>" + q + "</quiz>"
                                 << ExpatRefusal::Version;
    QTest::newRow("doctype") << "<!DOCTYPE quiz><quiz>" + q + "</quiz>" << ExpatRefusal::Doctype;
    QTest::newRow("external entity")
        << "<!DOCTYPE quiz [<!ENTITY x SYSTEM \"buiten.txt\">]><quiz>" + q + "&x;</quiz>"
        << ExpatRefusal::Doctype;
    QTest::newRow("processing instruction")
        << "<quiz><?tentor x?>" + q + "</quiz>" << ExpatRefusal::Instruction;
    QTest::newRow("namespace declaration")
        << "<quiz xmlns=\"urn:q\">" + q + "</quiz>" << ExpatRefusal::Name;
    QTest::newRow("prefixed element")
        << "<quiz xmlns:m=\"urn:m\"><m:question type=\"multichoice\"/>" + q + "</quiz>"
        << ExpatRefusal::Name;
    QTest::newRow("prefixed attribute")
        << "<quiz>" + q + "<question xml:lang=\"nl\" type=\"x\"/></quiz>" << ExpatRefusal::Name;
    QTest::newRow("name past ASCII") << "<quiz>" + q +
                                            "<vr\xC3\xA1"
                                            "ag/></quiz>"
                                     << ExpatRefusal::Name;
    // expat holds about twice Qt's memory for each element left open: left
    // to Qt's reader, a file of 64 MiB of "<b>" peaks at Qt's 3.7 GB instead
    // of expat's 6.9 GB.
    QTest::newRow("nesting deeper than 131,072 elements")
        << "<quiz>" + q + QByteArray("<b>").repeated(1 << 17) +
               QByteArray("</b>").repeated(1 << 17) + "</quiz>"
        << ExpatRefusal::Depth;
    QTest::newRow("name of 4,096 characters (Qt's limit)")
        << "<quiz>" + q + "<" + QByteArray(4096, 'a') + "/></quiz>" << ExpatRefusal::Name;
}

void TestXmlDifference::sameAsQtAcrossReads_data() {
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("place");
    const std::pair<const char*, QByteArray> pieces[] = {
        {"CR LF", "\r\n"},          {"CR", "\r"},
        {"CR CR LF", "\r\r\n"},     {"four bytes of UTF-8", "\xF0\x9F\x98\x80"},
        {"U+FEFF", "\xEF\xBB\xBF"}, {"reference to CR", "&#13;"},
    };
    const char* places[] = {"in a text", "in an attribute value", "between elements"};
    for (const auto& [name, piece] : pieces)
        for (int place = 0; place < 3; ++place)
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(places[place]))))
                << piece << place;
    QTest::newRow("CR LF in CDATA in a text") << QByteArray("<![CDATA[a\r\nb]]>") << 0;
    QTest::newRow("CR LF in a comment between elements") << QByteArray("<!--\r\n-->") << 2;
    QTest::newRow("CR LF in a tag between elements") << QByteArray("<b\r\n/>") << 2;
}

void TestXmlDifference::sameAsQtOnFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("example") << QStringLiteral(TENTOR_EXAMPLES_DIR "/voorbeeld.xml");
    const QDir seeds(QStringLiteral(TENTOR_XML_SEEDS_DIR));
    for (const QString& name : seeds.entryList(QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("seed ") + name)) << seeds.filePath(name);
}

QTEST_GUILESS_MAIN(TestXmlDifference)
#include "test_xmldifference.moc"
