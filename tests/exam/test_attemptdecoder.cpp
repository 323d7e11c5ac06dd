// The log's own JSON reader against Qt's: for every line, a record from one
// exactly when QJsonDocument finds the same record in it. The reference below
// is how records were read before, through QJsonDocument.
#include "exam/resultslog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace tentor;

namespace {

std::optional<char> letterOf(const QJsonValue& value) {
    const QString text = value.toString();
    if (!value.isString() || text.size() != 1 || text.at(0).unicode() > 0xFF)
        return std::nullopt;
    return char(text.at(0).unicode());
}

std::optional<int> countOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d < 0 || d > 1e9 || d != double(qint64(d)))
        return std::nullopt;
    return int(d);
}

bool isSha256(const QString& sha) {
    return sha.size() == 64 && std::all_of(sha.begin(), sha.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

std::optional<Attempt> referenceDecode(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    Attempt a;
    a.time = QDateTime::fromString(o.value(u"time").toString(), Qt::ISODate);
    if (!a.time.isValid())
        return std::nullopt;
    a.time = a.time.toUTC();
    a.file = o.value(u"file").toString();
    const QString sha = o.value(u"sha256").toString();
    a.kind = o.value(u"kind").toString();
    a.verdict = o.value(u"verdict").toString();
    const std::optional<int> errors = countOf(o.value(u"errors"));
    const std::optional<int> seconds = countOf(o.value(u"seconds"));
    if (a.file.isEmpty() || !isSha256(sha) ||
        (a.kind != KindExam && a.kind != KindDrill && a.kind != KindPractice) ||
        !o.value(u"verdict").isString() || !errors || !seconds || !o.value(u"slots").isArray())
        return std::nullopt;
    a.sha256 = sha.toLatin1();
    if (o.contains(u"bytes")) {
        // The exam's size: a whole number up to MaxLoggedBytes, or no record.
        const QJsonValue bytes = o.value(u"bytes");
        const double d = bytes.toDouble(-1);
        if (!bytes.isDouble() || d < 0 || d > double(MaxLoggedBytes) || d != double(qint64(d)))
            return std::nullopt;
        a.bytes = qint64(d);
    }
    a.errors = *errors;
    a.seconds = *seconds;
    for (const auto& v : o.value(u"slots").toArray()) {
        const QJsonObject s = v.toObject();
        const std::optional<int> slot = countOf(s.value(u"slot"));
        const std::optional<char> given = letterOf(s.value(u"given"));
        const std::optional<char> key = letterOf(s.value(u"key"));
        if (!v.isObject() || !slot || *slot < 1 || *slot > 40 || !given || !key)
            return std::nullopt;
        QByteArray questionSha;
        if (s.contains(u"sha256")) {
            const QString question = s.value(u"sha256").toString();
            if (!isSha256(question))
                return std::nullopt;
            questionSha = question.toLatin1();
        }
        SlotSource from;
        if (s.contains(u"source")) {
            const QJsonObject source = s.value(u"source").toObject();
            const std::optional<int> fromSlot = countOf(source.value(u"slot"));
            const QString fileSha = source.value(u"sha256").toString();
            from.file = source.value(u"file").toString();
            if (from.file.isEmpty() || !fromSlot || !isSha256(fileSha))
                return std::nullopt;
            from.slot = *fromSlot;
            from.sha256 = fileSha.toLatin1();
        }
        a.addAnswered({*slot, *given, *key}, questionSha, from);
    }
    if (o.contains(u"profile")) {
        const QJsonObject profile = o.value(u"profile").toObject();
        const QString sha = profile.value(u"sha256").toString();
        a.profileName = profile.value(u"name").toString();
        if (!isSha256(sha) || !profile.value(u"topics").isArray())
            return std::nullopt;
        a.profileSha256 = sha.toLatin1();
        for (const auto& v : profile.value(u"topics").toArray()) {
            const QJsonObject t = v.toObject();
            const std::optional<int> points = countOf(t.value(u"points"));
            const std::optional<int> total = countOf(t.value(u"total"));
            if (!points || !total)
                return std::nullopt;
            a.topics.append({t.value(u"name").toString(), *points, *total});
        }
    }
    return a;
}

Attempt sample() {
    Attempt a;
    a.time = QDateTime::fromString(QStringLiteral("2026-12-18T17:30:01Z"), Qt::ISODate);
    a.file = QStringLiteral("Examen \"zee\" \\ één.tnr");
    a.sha256 = QByteArray(64, 'e');
    a.bytes = 12345;
    a.kind = KindExam;
    a.answered = {{1, 'A', 'A'}, {2, 'B', char(0xE9)}, {40, '?', 'E'}};
    a.errors = 2;
    a.verdict = QStringLiteral("Geslaagd met 2 fouten");
    a.seconds = 754;
    return a;
}

// A quiz of an exam drawn from a profile: sources per question, topics.
Attempt drawnSample() {
    Attempt a = sample();
    a.setSource(0, {QStringLiteral("kanalen.tnr"), 3, QByteArray(64, 'c')});
    a.setSource(1, {QStringLiteral("nood \"spoed\".tnr"), 12, QByteArray(64, 'd')});
    a.profileName = QStringLiteral("Marifonie");
    a.profileSha256 = QByteArray(64, 'f');
    a.topics = {{QStringLiteral("Kanalen"), 3, 4}, {QStringLiteral("Nood"), 0, 2}};
    return a;
}

} // namespace

class TestAttemptDecoder : public QObject {
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
    void sameAsQtOnMutations();
};

void TestAttemptDecoder::sameAsQt_data() {
    QTest::addColumn<QByteArray>("line");
    const QByteArray good = encodeAttempt(sample()).chopped(1);
    const auto with = [&](const char* from, const char* to) {
        QByteArray line = good;
        line.replace(from, to);
        return line;
    };
    QTest::newRow("as written") << good;
    QTest::newRow("blanks everywhere") << with(",", " ,\t").replace(":", " : ");
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good;
    QTest::newRow("members reordered")
        << QByteArray(R"({"verdict":"x","slots":[{"key":"A","slot":1,"given":"B"}],"seconds":1,)"
                      R"("kind":"fouten","file":"f","errors":0,"time":"2026-01-01T00:00:00Z",)"
                      R"("sha256":")" +
                      QByteArray(64, '0') + "\"}");
    QTest::newRow("unknown members of every kind")
        << with("{\"errors\"", R"({"x":[1,-2.5e3,true,false,null,{"a":[[]]},"\u00e9"],"errors")");
    QTest::newRow("escapes in texts") << with("Geslaagd", R"(Ge\u0073laagd\n\t\/)");
    QTest::newRow("escaped member name") << with("\"errors\"", R"("err\u006frs")");
    QTest::newRow("escaped letter") << with(R"("given":"A")", R"("given":"\u0041")");
    QTest::newRow("letter beyond 255") << with(R"("given":"A")", R"("given":"\u0100")");
    QTest::newRow("surrogate pair") << with("Geslaagd", R"(\ud83d\ude00)");
    QTest::newRow("lone surrogate") << with("Geslaagd", R"(\ud83d)");
    QTest::newRow("bad escape") << with("Geslaagd", R"(\x41)");
    QTest::newRow("short unicode escape") << with("Geslaagd", R"(\u12)");
    QTest::newRow("raw control character") << with("Geslaagd", "Ges\x01laagd");
    QTest::newRow("raw tab in text") << with("Geslaagd", "Ges\tlaagd");
    QTest::newRow("invalid UTF-8") << with("Geslaagd", "Ges\xC3laagd");
    QTest::newRow("overlong UTF-8") << with("Geslaagd", "Ges\xC0\xAFlaagd");
    QTest::newRow("encoded surrogate") << with("Geslaagd", "Ges\xED\xA0\x80laagd");
    QTest::newRow("four-byte UTF-8") << with("Geslaagd", "Ges\xF0\x9F\x98\x80laagd");
    QTest::newRow("beyond U+10FFFF") << with("Geslaagd", "Ges\xF4\x90\x80\x80laagd");
    QTest::newRow("duplicate member, last good")
        << with("\"errors\":2", R"("errors":"x","errors":2)");
    QTest::newRow("duplicate member, last bad")
        << with("\"errors\":2", R"("errors":2,"errors":"x")");
    QTest::newRow("duplicate slots") << with("\"slots\":", R"("slots":7,"slots":)");
    QTest::newRow("errors as fraction") << with("\"errors\":2", R"("errors":2.5)");
    QTest::newRow("errors as exponent") << with("\"errors\":2", R"("errors":2e0)");
    QTest::newRow("errors negative zero") << with("\"errors\":2", R"("errors":-0)");
    QTest::newRow("errors too big") << with("\"errors\":2", R"("errors":1e10)");
    QTest::newRow("number out of range") << with("\"errors\":2", R"("x":1e999,"errors":2)");
    QTest::newRow("leading zero") << with("\"errors\":2", R"("errors":02)");
    QTest::newRow("plus sign") << with("\"errors\":2", R"("errors":+2)");
    QTest::newRow("point without digits before") << with("\"errors\":2", R"("x":-.5,"errors":2)");
    QTest::newRow("exponent without digits") << with("\"errors\":2", R"("errors":2e)");
    QTest::newRow("minus alone") << with("\"errors\":2", R"("errors":-)");
    QTest::newRow("bare dot") << with("\"errors\":2", R"("errors":2.)");
    QTest::newRow("true as count") << with("\"errors\":2", R"("errors":true)");
    // The exam's size: optional, a whole number of bytes.
    const auto bytes = [&](const char* value) { return with("\"bytes\":12345", value); };
    QTest::newRow("without bytes, as before it was logged") << with(R"("bytes":12345,)", "");
    QTest::newRow("bytes zero") << bytes(R"("bytes":0)");
    QTest::newRow("bytes negative") << bytes(R"("bytes":-5)");
    QTest::newRow("bytes negative zero") << bytes(R"("bytes":-0)");
    QTest::newRow("bytes as fraction") << bytes(R"("bytes":12.5)");
    QTest::newRow("bytes as exponent") << bytes(R"("bytes":1.2345e4)");
    QTest::newRow("bytes at the largest") << bytes(R"("bytes":1000000000000000)");
    QTest::newRow("bytes beyond the largest") << bytes(R"("bytes":1000000000000001)");
    QTest::newRow("bytes beyond exact doubles") << bytes(R"("bytes":9007199254740993)");
    QTest::newRow("bytes beyond 64 bits") << bytes(R"("bytes":99999999999999999999)");
    QTest::newRow("bytes huge") << bytes(R"("bytes":1e300)");
    QTest::newRow("bytes as text") << bytes(R"("bytes":"12345")");
    QTest::newRow("bytes null") << bytes(R"("bytes":null)");
    QTest::newRow("bytes an array") << bytes(R"("bytes":[12345])");
    QTest::newRow("bytes an object") << bytes(R"("bytes":{"n":1})");
    QTest::newRow("duplicate bytes, last good") << bytes(R"("bytes":"x","bytes":7)");
    QTest::newRow("duplicate bytes, last bad") << bytes(R"("bytes":7,"bytes":-7)");
    QTest::newRow("slot zero") << with("\"slot\":1", "\"slot\":0");
    QTest::newRow("slot not an object") << with("{\"given\":\"A\"", "3,{\"given\":\"A\"");
    QTest::newRow("slot without key") << with(R"(,"key":"A")", "");
    QTest::newRow("empty slots") << with(
        good.mid(good.indexOf("\"slots\":[") + 8,
                 good.indexOf("]") - good.indexOf("\"slots\":[") - 7)
            .constData(),
        "[]");
    QTest::newRow("empty file name") << with("Examen \\\"zee\\\" \\\\ één.tnr", "");
    QTest::newRow("upper-case digest")
        << with(QByteArray(64, 'e').constData(), QByteArray(64, 'E').constData());
    QTest::newRow("time not a time") << with("2026-12-18T17:30:01Z", "morgen");
    QTest::newRow("day that does not exist")
        << with("2026-12-18T17:30:01Z", "2026-02-30T17:30:01Z");
    QTest::newRow("hour 24") << with("2026-12-18T17:30:01Z", "2026-12-18T24:00:00Z");
    QTest::newRow("leap second") << with("2026-12-18T17:30:01Z", "2026-12-31T23:59:60Z");
    QTest::newRow("year zero") << with("2026-12-18T17:30:01Z", "0000-12-18T17:30:01Z");
    QTest::newRow("time without zone") << with("2026-12-18T17:30:01Z", "2026-12-18T17:30:01");
    QTest::newRow("time with milliseconds")
        << with("2026-12-18T17:30:01Z", "2026-12-18T17:30:01.250Z");
    QTest::newRow("sign in a digit's place")
        << with("2026-12-18T17:30:01Z", "2026-12-18T17:30:+1Z");
    QTest::newRow("time with offset") << with("2026-12-18T17:30:01Z", "2026-12-18T18:30:01+01:00");
    QTest::newRow("garbage after") << good + " x";
    QTest::newRow("second object after") << good + good;
    QTest::newRow("trailing blanks") << good + " \r\t";
    QTest::newRow("trailing comma") << with("}]", "},]");
    QTest::newRow("missing brace") << good.chopped(1);
    QTest::newRow("an array") << QByteArray("[" + good + "]");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("deep nesting") << with(
        "{\"errors\"",
        QByteArray("{\"x\":" + QByteArray(600, '[') + QByteArray(600, ']') + ",\"errors\"")
            .constData());
    QTest::newRow("unterminated string") << QByteArray(R"({"file":"abc)");
    const QByteArray drawn = encodeAttempt(drawnSample()).chopped(1);
    const auto drawnWith = [&](const char* from, const char* to) {
        QByteArray line = drawn;
        line.replace(from, to);
        return line;
    };
    QTest::newRow("drawn exam") << drawn;
    QTest::newRow("source without file") << drawnWith(R"("file":"kanalen.tnr",)", "");
    QTest::newRow("source not an object") << drawnWith(R"("source":{)", R"("source":7,"x":{)");
    QTest::newRow("source slot beyond 40") << drawnWith(R"("slot":3,)", R"("slot":300,)");
    QTest::newRow("source with a bad digest") << drawnWith("cccc", "CCCC");
    QTest::newRow("source null") << drawnWith(R"("source":{)", R"("source":null,"x":{)");
    QTest::newRow("profile name not a text") << drawnWith(R"("name":"Marifonie")", R"("name":5)");
    QTest::newRow("profile without topics") << drawnWith(R"("topics":)", R"("onderwerpen":)");
    QTest::newRow("topics not an array") << drawnWith(R"("topics":[)", R"("topics":3,"x":[)");
    QTest::newRow("topic not an object") << drawnWith(R"("topics":[)", R"("topics":[1,)");
    QTest::newRow("topic without total") << drawnWith(R"(,"total":4)", "");
    QTest::newRow("topic name not a text") << drawnWith(R"("name":"Kanalen")", R"("name":[])");
    QTest::newRow("profile not an object") << drawnWith(R"("profile":{)", R"("profile":1,"x":{)");
    QTest::newRow("empty topics") << drawnWith(
        drawn
            .mid(drawn.indexOf("\"topics\":[") + 9,
                 drawn.indexOf("]", drawn.indexOf("\"topics\":[")) - drawn.indexOf("\"topics\":[") -
                     8)
            .constData(),
        "[]");
    Attempt practised = sample();
    practised.kind = KindPractice;
    practised.setQuestionSha256(0, QByteArray(64, 'a'));
    const QByteArray hashed = encodeAttempt(practised).chopped(1);
    QTest::newRow("practice with question hashes") << hashed;
    QTest::newRow("question hash in capitals")
        << QByteArray(hashed).replace(QByteArray(64, 'a'), QByteArray(64, 'A'));
    QTest::newRow("question hash not a text")
        << QByteArray(hashed).replace('"' + QByteArray(64, 'a') + '"', "7");
    QTest::newRow("unknown kind") << QByteArray(hashed).replace("oefenen", "spelen");
    QTest::newRow("backslash at the end") << QByteArray(R"({"file":"abc\)");
}

void TestAttemptDecoder::sameAsQt() {
    QFETCH(QByteArray, line);
    const std::optional<Attempt> expected = referenceDecode(line);
    const std::optional<Attempt> found = decodeAttempt(line);
    QCOMPARE(found.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*found, *expected);
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "as written" || tag == "drawn exam")
        QCOMPARE(found,
                 decodeAttempt(encodeAttempt(tag == "as written" ? sample() : drawnSample())));
    if (tag == "drawn exam")
        QCOMPARE(*found, drawnSample());
    if (tag == "as written")
        QCOMPARE(found->bytes, qint64(12345));
    if (tag == "without bytes, as before it was logged")
        QCOMPARE(found->bytes, qint64(-1));
    if (tag == "bytes at the largest")
        QCOMPARE(found->bytes, MaxLoggedBytes);
}

// Random damage to a record: a byte changed, dropped or doubled, many times
// over with a fixed seed. Each damaged line is read as Qt reads it.
void TestAttemptDecoder::sameAsQtOnMutations() {
    QRandomGenerator random(20270104);
    int records = 0;
    for (const Attempt& base : {sample(), drawnSample()}) {
        const QByteArray good = encodeAttempt(base).chopped(1);
        const QByteArray alphabet =
            QByteArrayLiteral("{}[]\":,\\ u0123456789.eE+-abcftnrx\xC3\xA9\x80");
        for (int round = 0; round < 20000; ++round) {
            QByteArray line = good;
            const int changes = 1 + int(random.bounded(3));
            for (int k = 0; k < changes; ++k) {
                const qsizetype at = qsizetype(random.bounded(int(line.size())));
                switch (random.bounded(3)) {
                case 0:
                    line[at] = alphabet.at(random.bounded(int(alphabet.size())));
                    break;
                case 1:
                    line.remove(at, 1);
                    break;
                default:
                    line.insert(at, line.at(at));
                    break;
                }
            }
            const std::optional<Attempt> expected = referenceDecode(line);
            const std::optional<Attempt> found = decodeAttempt(line);
            if (found.has_value() != expected.has_value() || (expected && !(*found == *expected)))
                QFAIL(qPrintable(QStringLiteral("differs from Qt on: ") +
                                 QString::fromLatin1(line.toPercentEncoding("{}[]\":,"))));
            records += expected ? 1 : 0;
        }
    }
    QVERIFY(records > 200); // the damage leaves a record now and then
}

QTEST_GUILESS_MAIN(TestAttemptDecoder)
#include "test_attemptdecoder.moc"
