/*
 * Checks how an exam profile text becomes an exam description, and how the question files it names
 * become a bank of questions. parseProfile works on bytes alone, while readBank takes a path,
 * reads the profile there and opens the named files relative to it. Both return a result that
 * holds either a value or an error text, so the tests look at the value before using it and
 * compare refusals with the exact Dutch message. Tests that touch the disk build their own
 * temporary folder, so no test depends on what another left behind. Reading with a digest cache
 * has to give the same origins as reading without one.
 */
#include "bankfiles.h"
#include "exam/profile.h"
#include "filedigests.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>

#include <fcntl.h>

#include <sys/stat.h>

using namespace tentor;
using namespace tentor::testing;
using tentor::test::stampAt;

namespace {

const QByteArray Good = "; a comment\n"
                        "# another\n"
                        "[examen]\n"
                        "naam=Marifonie (oefenexamen)\n"
                        "minuten=60\n"
                        "minimaal_punten=5\n"
                        "[onderwerp1]\n"
                        "naam=Procedures\n"
                        "bestanden=a.tnr, b.tnr\n"
                        "vragen=3\n"
                        "punten=2\n"
                        "[onderwerp2]\n"
                        "naam=Regels\n"
                        "bestanden=c.tnr\n"
                        "vragen=2\n";

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data isn't a test itself: it fills
// the table for the slot of the same name, which then runs once per row. The names of such a pair
// must therefore stay in step.
class TestProfile : public QObject {
    Q_OBJECT
private slots:
    void readsAProfile();
    void defaults();
    void refusals_data();
    void refusals();
    void bank();
    void bankDigestsAreRemembered();
    void questionsCountOnceByTheirTexts_data();
    void questionsCountOnceByTheirTexts();
    void bankRefusals_data();
    void bankRefusals();
    void notes();
    void profileThatIsNoFile_data();
    void profileThatIsNoFile();
};

void TestProfile::readsAProfile() {
    // The text starts with a UTF-8 byte order mark. Unless the parser drops it, the first line
    // would begin with those bytes instead of ';' and would no longer be a comment.
    const ProfileRead read = parseProfile(QByteArray("\xEF\xBB\xBF") + Good);
    // A failing QVERIFY2 returns from the test, so the dereference below is reached only when
    // there is a profile; otherwise the parser's error is printed.
    QVERIFY2(read.profile, qPrintable(read.error));
    const ExamProfile& p = *read.profile;
    QCOMPARE(p.name, QStringLiteral("Marifonie (oefenexamen)"));
    QCOMPARE(p.minutes, 60);
    QCOMPARE(p.rule, PassRule::points(5));
    QCOMPARE(p.topics.size(), 2);
    QCOMPARE(p.topics[0].name, QStringLiteral("Procedures"));
    QCOMPARE(p.topics[0].files, (QStringList{QStringLiteral("a.tnr"), QStringLiteral("b.tnr")}));
    QCOMPARE(p.topics[0].questions, 3);
    QCOMPARE(p.topics[0].points, 2);
    // Line numbers start at 1 and include comment lines, because refusals quote them to the user.
    QCOMPARE(p.topics[0].line, 7);
    QCOMPARE(p.topics[1].points, 1);
    QCOMPARE(p.questionCount(), 5);
    // Three questions of 2 points and two of the default 1 point: 3 * 2 + 2 * 1 = 8.
    QCOMPARE(p.totalPoints(), 8);
}

// Without minutes or a pass rule: the program's own half hour and "more than
// 6 wrong fails"; maximaal_fouten sets its own number; CRLF lines and
// upper-case keys read the same.
void TestProfile::defaults() {
    // The only topic is number 7, so topic numbers need not start at 1, and the last line has no
    // line end but its value still counts.
    const ProfileRead plain =
        parseProfile("[examen]\r\nNaam=X\r\n[onderwerp7]\r\nnaam=T\r\nbestanden=a.tnr\r\nvragen=1");
    QVERIFY2(plain.profile, qPrintable(plain.error));
    QCOMPARE(plain.profile->minutes, 30);
    QCOMPARE(plain.profile->rule, PassRule{});
    // Zero is a valid maximaal_fouten, meaning that no mistake is allowed, whereas minuten, vragen
    // and punten refuse zero.
    const ProfileRead errors = parseProfile(
        "[examen]\nnaam=X\nmaximaal_fouten=0\n[onderwerp1]\nnaam=T\nbestanden=a.tnr\nvragen=1\n");
    QVERIFY2(errors.profile, qPrintable(errors.error));
    QCOMPARE(errors.profile->rule, PassRule::errors(0));
}

// Each row gives a profile text and the one message it must produce. Most texts have a single
// fault; where there are more, the row also fixes which fault is reported first.
void TestProfile::refusals_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    // A complete topic of four lines. Rows that append it after a two-line [examen] section put
    // the next line at 2 + 4 + 1 = 7.
    const QByteArray topic = "[onderwerp1]\nnaam=T\nbestanden=a.tnr\nvragen=2\n";
    QTest::newRow("empty file") << QByteArray()
                                << QStringLiteral("Het examenprofiel mist de kop [examen].");
    QTest::newRow("unknown key in [examen]")
        << QByteArray("[examen]\nnaam=X\ntijd=60\n" + topic)
        << QStringLiteral("Regel 3 van het examenprofiel: onbekende sleutel \"tijd\" in [examen]; "
                          "bekend zijn naam, minuten, minimaal_punten en maximaal_fouten.");
    QTest::newRow("unknown key in a topic")
        << QByteArray("[examen]\nnaam=X\n" + topic + "punt=2\n")
        << QStringLiteral("Regel 7 van het examenprofiel: onbekende sleutel \"punt\" in een "
                          "onderwerp; bekend zijn naam, bestanden, vragen en punten.");
    // The text has no topic either, but the unknown header on its own line is reported first.
    QTest::newRow("unknown section")
        << QByteArray("[examen]\nnaam=X\n[vragen]\n")
        << QStringLiteral("Regel 3 van het examenprofiel: onbekende kop [vragen]; bedoeld is "
                          "[examen] of [onderwerp1], [onderwerp2], ...");
    // Headers are compared without regard to case: [Onderwerp1] repeats [onderwerp1], and the
    // message shows it in lower case.
    QTest::newRow("section twice")
        << QByteArray("[examen]\nnaam=X\n" + topic + "[Onderwerp1]\n")
        << QStringLiteral(
               "Regel 7 van het examenprofiel: de kop [onderwerp1] komt al eerder voor.");
    QTest::newRow("key twice")
        << QByteArray("[examen]\nnaam=X\nnaam=Y\n")
        << QStringLiteral("Regel 3 van het examenprofiel: de sleutel \"naam\" komt hier al eerder "
                          "voor.");
    QTest::newRow("key before any section")
        << QByteArray("naam=X\n[examen]\n")
        << QStringLiteral("Regel 1 van het examenprofiel: \"naam\" staat voor de eerste kop; "
                          "begin met [examen].");
    QTest::newRow("line without =")
        << QByteArray("[examen]\nnaam X\n")
        << QStringLiteral("Regel 2 van het examenprofiel: verwacht is een kop in [ ] of "
                          "sleutel=waarde.");
    QTest::newRow("unclosed section")
        << QByteArray("[examen\n")
        << QStringLiteral("Regel 1 van het examenprofiel: een kop moet eindigen op \"]\".");
    // The byte E9 opens a three-byte sequence in UTF-8, but a line end follows it, so the line
    // cannot be decoded. The message still names the right line.
    QTest::newRow("not UTF-8") << QByteArray("[examen]\nnaam=Caf\xE9\n")
                               << QStringLiteral(
                                      "Regel 2 van het examenprofiel: dit is geen UTF-8-tekst.");
    QTest::newRow("minutes not a number")
        << QByteArray("[examen]\nnaam=X\nminuten=een uur\n")
        << QStringLiteral("Regel 3 van het examenprofiel: \"minuten\" moet een geheel getal van "
                          "1 tot en met 600 zijn, niet \"een uur\".");
    QTest::newRow("zero minutes")
        << QByteArray("[examen]\nnaam=X\nminuten=0\n")
        << QStringLiteral("Regel 3 van het examenprofiel: \"minuten\" moet een geheel getal van "
                          "1 tot en met 600 zijn, niet \"0\".");
    // This topic also lacks naam and bestanden, yet the bad number is what gets reported: a wrong
    // value goes before missing keys.
    QTest::newRow("negative question count")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nvragen=-3\n")
        << QStringLiteral("Regel 4 van het examenprofiel: \"vragen\" moet een geheel getal van "
                          "1 tot en met 40 zijn, niet \"-3\".");
    QTest::newRow("zero points")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\npunten=0\n")
        << QStringLiteral("Regel 4 van het examenprofiel: \"punten\" moet een geheel getal van "
                          "1 tot en met 100 zijn, niet \"0\".");
    // Two commas in a row leave an empty name between them, which is refused instead of skipped.
    QTest::newRow("empty file name")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nbestanden=a.tnr,,b.tnr\n")
        << QStringLiteral("Regel 4 van het examenprofiel: een bestandsnaam in \"bestanden\" is "
                          "leeg.");
    QTest::newRow("topic without files")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=T\nvragen=2\n[onderwerp2]\n")
        << QStringLiteral("Onderwerp 1 (T) (regel 3) mist de sleutel \"bestanden\".");
    // No further header follows here, so the check for missing keys must also be made for the
    // topic that is open when the text ends.
    QTest::newRow("last topic without a question count")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=T\nbestanden=a.tnr\n")
        << QStringLiteral("Onderwerp 1 (T) (regel 3) mist de sleutel \"vragen\".");
    QTest::newRow("exam without a name")
        << QByteArray("[examen]\nminuten=5\n" + topic)
        << QStringLiteral("[examen] (regel 1) mist de sleutel \"naam\".");
    QTest::newRow("no topic")
        << QByteArray("[examen]\nnaam=X\n")
        << QStringLiteral("Het examenprofiel noemt geen onderwerp; voeg een kop [onderwerp1] "
                          "toe.");
    // The line named is that of the second of the two keys, where the conflict arises.
    QTest::newRow("both pass rules")
        << QByteArray("[examen]\nnaam=X\nminimaal_punten=1\nmaximaal_fouten=3\n" + topic)
        << QStringLiteral("Regel 4 van het examenprofiel: geef minimaal_punten of "
                          "maximaal_fouten, niet allebei.");
    // Both counts are within the 1 to 40 allowed per topic; only their sum, 40 + 1 = 41, is too
    // large.
    QTest::newRow("more than 40 questions")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=T\nbestanden=a.tnr\nvragen=40\n"
                      "[onderwerp2]\nnaam=U\nbestanden=b.tnr\nvragen=1\n")
        << QStringLiteral("De onderwerpen vragen samen 41 vragen; een examen heeft er hoogstens "
                          "40.");
    QTest::newRow("pass mark above the total")
        << QByteArray("[examen]\nnaam=X\nminimaal_punten=5\n[onderwerp1]\nnaam=T\n"
                      "bestanden=a.tnr\nvragen=2\npunten=2\n")
        << QStringLiteral("Regel 3 van het examenprofiel: minimaal_punten is 5, maar het examen "
                          "telt samen maar 4 punten.");
    // A '%' in the profile's text is quoted as written, never taken for a
    // placeholder of the message (found by fuzz/fuzz_profile).
    QTest::newRow("a topic name with %1 that misses a key")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=50%1 of %2\nvragen=1\n")
        << QStringLiteral("Onderwerp 1 (50%1 of %2) (regel 3) mist de sleutel \"bestanden\".");
    // One byte over the limit. The text is a single long comment, so without the size check it
    // would be refused for its missing [examen] header instead.
    QTest::newRow("larger than a megabyte")
        << QByteArray(MaxProfileBytes + 1, ';')
        << QStringLiteral("Het examenprofiel is groter dan 1 MB; zo groot is geen examenprofiel.");
}

void TestProfile::refusals() {
    // QFETCH finds a column by this variable's name and type, so both must match the addColumn
    // calls.
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const ProfileRead read = parseProfile(text);
    // A refusal gives no partial profile along with its error.
    QVERIFY(!read.profile);
    QCOMPARE(read.error, error);
}

// The files are read with the exam reader, relative to the profile; a
// question that is already in the bank (also from another topic or file)
// counts once.
void TestProfile::bank() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The texts overlap on purpose: b.tnr repeats the two questions of a.tnr and adds a third, and
    // sub/c.tnr starts with a question the first topic already has.
    QVERIFY(!writeFile(dir, QStringLiteral("a.tnr"), examText("Vraag", 2)).isEmpty());
    QVERIFY(!writeFile(dir, QStringLiteral("b.tnr"), examText("Vraag", 3)).isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(
        !writeFile(dir, QStringLiteral("sub/c.tnr"), examText("Vraag", 1) + examText("Regel", 2))
             .isEmpty());
    // Each topic asks for exactly as many questions as remain after removing duplicates: 3 from
    // a.tnr and b.tnr together, and 2 from sub/c.tnr.
    const QByteArray profile = "[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=a.tnr, b.tnr\n"
                               "vragen=3\n[onderwerp2]\nnaam=R\nbestanden=sub/c.tnr\nvragen=2\n";
    const QString path = writeFile(dir, QStringLiteral("x.tnp"), profile);
    const BankRead read = readBank(path);
    QVERIFY2(read.bank, qPrintable(read.error));
    const ExamBank& bank = *read.bank;
    QCOMPARE(bank.topics.size(), 2);
    QCOMPARE(bank.topics[0].questions.size(), 3);
    QCOMPARE(bank.topics[1].questions.size(), 2);
    QCOMPARE(bank.topics[0].questions[2].question.question, QByteArray("Vraag 3?"));
    QCOMPARE(bank.topics[0].questions[2].origin.file, QStringLiteral("b.tnr"));
    // The slot is the place in the file, counted from 1, with skipped duplicates included: the
    // only question taken from b.tnr is its third.
    QCOMPARE(bank.topics[0].questions[2].origin.slot, 3);
    QCOMPARE(bank.topics[1].questions[0].question.question, QByteArray("Regel 1?"));
    // The first question of sub/c.tnr went to the first topic, so this topic starts at slot 2.
    QCOMPARE(bank.topics[1].questions[0].origin.slot, 2);
    // The digest covers the bytes of the whole file, not of the single question, and is kept as
    // hex text.
    QCOMPARE(bank.topics[1].questions[0].origin.sha256,
             QCryptographicHash::hash(examText("Vraag", 1) + examText("Regel", 2),
                                      QCryptographicHash::Sha256)
                 .toHex());
    QCOMPARE(bank.profileSha256,
             QCryptographicHash::hash(profile, QCryptographicHash::Sha256).toHex());
    // Skipping a duplicate is normal and leaves no note.
    QVERIFY(bank.notes.isEmpty());
}

namespace {

// Each question's origin in the bank's order: "file slot sha256".
QStringList originsOf(const BankRead& read) {
    // A refused bank gives an empty list, which then differs from the expected origins and fails
    // the comparison.
    QStringList origins;
    if (read.bank)
        for (const BankTopic& topic : read.bank->topics)
            for (const BankQuestion& q : topic.questions)
                origins << QStringLiteral("%1 %2 %3")
                               .arg(q.origin.file)
                               .arg(q.origin.slot)
                               .arg(QString::fromLatin1(q.origin.sha256));
    return origins;
}

} // namespace

// With a cache, the bank files' digests are remembered between readings and
// taken from there (a digest planted in it shows that the file was not
// hashed); every origin is the one hashing gives, and a file edited in place
// (the same size, its modification time set back) is hashed again.
void TestProfile::bankDigestsAreRemembered() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = writeFile(dir, QStringLiteral("a.tnr"), examText("Vraag", 2));
    const QString b = writeFile(dir, QStringLiteral("b.tnr"), examText("Regel", 3));
    const QString path = writeFile(dir, QStringLiteral("x.tnp"),
                                   "[examen]\nnaam=X\n[onderwerp1]\nnaam=P\n"
                                   "bestanden=a.tnr, b.tnr\nvragen=4\n");
    const DigestCache cache(dir.filePath(QStringLiteral("cache/sha256-cache")));
    // Read without a cache, this list is the reference for all later readings.
    const QStringList hashed = originsOf(readBank(path));
    // Two questions from a.tnr and three from b.tnr. The count also keeps the comparisons below
    // from passing on two empty lists.
    QCOMPARE(hashed.size(), 5);
    // The files have only just been written, so their stamps may not be settled yet; the origins
    // must be right either way.
    QCOMPARE(originsOf(readBank(path, qtSha256, &cache)), hashed);
    // Polls for at most ten seconds until the clock has moved far enough past both stamps. The
    // checks that follow expect digests to be remembered, which they can only rely on once the
    // stamps count as settled.
    QTRY_VERIFY_WITH_TIMEOUT(settledBy(*stampAt(a), clockNs()) && settledBy(*stampAt(b), clockNs()),
                             10000);
    QCOMPARE(originsOf(readBank(path, qtSha256, &cache)), hashed); // hashed, remembered
    const QByteArray shaB =
        QCryptographicHash::hash(examText("Regel", 3), QCryptographicHash::Sha256).toHex();
    // The entry is found by the file's stamp, which shows that the reading above stored it.
    QCOMPARE(cache.find(*stampAt(b)), shaB);
    QCOMPARE(originsOf(readBank(path, qtSha256, &cache)), hashed); // from the cache

    // As long as a SHA-256 digest in hex, 64 characters, but not the digest of b.tnr, so it can
    // reach an origin only by way of the cache.
    const QByteArray planted(64, 'e');
    QVERIFY(cache.store(*stampAt(b), planted, clockNs()));
    // Only the three origins from b.tnr change; the two from a.tnr keep their real digest.
    QStringList fromCache = hashed;
    for (QString& origin : fromCache)
        origin.replace(QString::fromLatin1(shaB), QString::fromLatin1(planted));
    QCOMPARE(originsOf(readBank(path, qtSha256, &cache)), fromCache);

    // Must be taken before the rewrite below, which gives the file a new modification time.
    const qint64 modified = stampAt(b)->mtimeNs;
    // "Nee" is as long as "nee", so the contents change while the size stays the same.
    QVERIFY(!writeFile(dir, QStringLiteral("b.tnr"), examText("Regel", 3).replace("nee", "Nee"))
                 .isEmpty());
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time, split into seconds and nanoseconds. For example, 1500000000 ns becomes 1
    // s and 500000000 ns.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(modified / 1000000000), long(modified % 1000000000)}};
    // Size and modification time now equal those of the planted entry. A cache that compared only
    // these two would return the planted digest, and the last comparison would fail.
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(b).constData(), times, 0) == 0);
    const QByteArray edited = QCryptographicHash::hash(examText("Regel", 3).replace("nee", "Nee"),
                                                       QCryptographicHash::Sha256)
                                  .toHex();
    // Starts from the real origins again, so neither the planted digest nor the one from before
    // the edit may turn up.
    QStringList afterEdit = hashed;
    for (QString& origin : afterEdit)
        origin.replace(QString::fromLatin1(shaB), QString::fromLatin1(edited));
    QCOMPARE(originsOf(readBank(path, qtSha256, &cache)), afterEdit);
}

// A question is in a bank once, however often its files hold it: two are
// the same when their question and all their answer texts are, whatever the
// key.
void TestProfile::questionsCountOnceByTheirTexts_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("questions");
    // The line with the asterisk names the right answer; the rows below vary one part of this
    // question at a time.
    const QByteArray q = "Welk kanaal?\r\nA. 16\r\nB. 70\r\n*A\r\n";
    QTest::newRow("the same texts") << q << q << 1;
    QTest::newRow("the same texts, another key")
        << q << QByteArray("Welk kanaal?\r\nA. 16\r\nB. 70\r\n*B\r\n") << 1;
    QTest::newRow("another answer")
        << q << QByteArray("Welk kanaal?\r\nA. 16\r\nB. 71\r\n*A\r\n") << 2;
    QTest::newRow("an answer more")
        << q << QByteArray("Welk kanaal?\r\nA. 16\r\nB. 70\r\nC. 6\r\n*A\r\n") << 2;
    // The order of the answers counts: the same two texts under swapped letters make another
    // question.
    QTest::newRow("the answers the other way round")
        << q << QByteArray("Welk kanaal?\r\nA. 70\r\nB. 16\r\n*A\r\n") << 2;
    QTest::newRow("another question")
        << q << QByteArray("Welk kanaal.\r\nA. 16\r\nB. 70\r\n*A\r\n") << 2;
    // Joined with spaces, both questions read "Welk kanaal? 16 70 6". They stay apart only if the
    // comparison keeps the borders between question and answers.
    QTest::newRow("a text moved from an answer to the question")
        << QByteArray("Welk kanaal?\r\nA. 16 70\r\nB. 6\r\n*A\r\n")
        << QByteArray("Welk kanaal? 16\r\nA. 70\r\nB. 6\r\n*A\r\n") << 2;
}

void TestProfile::questionsCountOnceByTheirTexts() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, questions);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!writeFile(dir, QStringLiteral("a.tnr"), first).isEmpty());
    QVERIFY(!writeFile(dir, QStringLiteral("b.tnr"), second).isEmpty());
    // Asking for one question lets the reading succeed whether one or two remain, so the count
    // below decides the test.
    const BankRead read = readBank(writeFile(dir, QStringLiteral("x.tnp"),
                                             "[examen]\nnaam=X\n[onderwerp1]\nnaam=P\n"
                                             "bestanden=a.tnr, b.tnr\nvragen=1\n"));
    QVERIFY2(read.bank, qPrintable(read.error));
    QCOMPARE(read.bank->topics[0].questions.size(), questions);
}

// The rows rely on what bankRefusals puts in the folder: a.tnr with two questions, kopie.tnr with
// the same two, a folder map and a pipe pijp. The file weg.tnr is never made.
void TestProfile::bankRefusals_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("error");
    // One unreadable file refuses the whole bank, even though a.tnr alone has enough questions.
    QTest::newRow("missing file")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=a.tnr, weg.tnr\n"
                      "vragen=1\n")
        << QStringLiteral("Onderwerp 1 (P): het bestand weg.tnr kon niet geopend worden.");
    QTest::newRow("a folder named as file")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=map\nvragen=1\n")
        << QStringLiteral("Onderwerp 1 (P): het bestand map kon niet geopend worden (het is geen "
                          "gewoon bestand).");
    QTest::newRow("a pipe named as file")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=pijp\nvragen=1\n")
        << QStringLiteral("Onderwerp 1 (P): het bestand pijp kon niet geopend worden (het is geen "
                          "gewoon bestand).");
    QTest::newRow("fewer questions than asked")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=a.tnr\nvragen=3\n")
        << QStringLiteral("Onderwerp 1 (P) vraagt 3 vragen, maar de bestanden bevatten er maar 2 "
                          "verschillende.");
    // Two files of two questions hold four, but only 2 different ones, which is short of the 3
    // asked.
    QTest::newRow("equal questions count once")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=a.tnr, kopie.tnr\n"
                      "vragen=3\n")
        << QStringLiteral("Onderwerp 1 (P) vraagt 3 vragen, maar de bestanden bevatten er maar 2 "
                          "verschillende.");
    // The first topic asks for one question but claims both of a.tnr, so nothing in kopie.tnr is
    // left for the second.
    QTest::newRow("a question of an earlier topic counts there")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=a.tnr\nvragen=1\n"
                      "[onderwerp2]\nnaam=Q\nbestanden=kopie.tnr\nvragen=1\n")
        << QStringLiteral("Onderwerp 2 (Q) vraagt 1 vragen, maar de bestanden bevatten er maar 0 "
                          "verschillende.");
    // The name holds the placeholders of QString::arg; they must come out as written and not be
    // filled with the numbers of the message.
    QTest::newRow("a topic name with %1 and too few questions")
        << QByteArray("[examen]\nnaam=X\n[onderwerp1]\nnaam=%1 %2 %3\nbestanden=a.tnr\n"
                      "vragen=3\n")
        << QStringLiteral("Onderwerp 1 (%1 %2 %3) vraagt 3 vragen, maar de bestanden bevatten er "
                          "maar 2 verschillende.");
    // An error from parsing the profile comes through readBank unchanged.
    QTest::newRow("a refused profile")
        << QByteArray("[examen]\nnaam=X\nkleur=rood\n")
        << QStringLiteral("Regel 3 van het examenprofiel: onbekende sleutel \"kleur\" in [examen]; "
                          "bekend zijn naam, minuten, minimaal_punten en maximaal_fouten.");
}

void TestProfile::bankRefusals() {
    QFETCH(QByteArray, profile);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!writeFile(dir, QStringLiteral("a.tnr"), examText("Vraag", 2)).isEmpty());
    QVERIFY(!writeFile(dir, QStringLiteral("kopie.tnr"), examText("Vraag", 2)).isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("map")));
    // Nothing writes to this pipe. Opening it for reading in the ordinary way would block until a
    // writer came, so a missing file type check would make the test hang rather than fail.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pijp"))).constData(), 0600), 0);
    const BankRead read = readBank(writeFile(dir, QStringLiteral("x.tnp"), profile));
    QVERIFY(!read.bank);
    QCOMPARE(read.error, error);
}

// The reader's own limits hold: a file of more than 40 questions gives its
// first 40, with a note.
void TestProfile::notes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One question more than the reader's limit of 40.
    QVERIFY(!writeFile(dir, QStringLiteral("groot.tnr"), examText("Vraag", 41)).isEmpty());
    // The topic asks for all 40 that remain, so losing even one more would refuse the bank.
    const BankRead read = readBank(
        writeFile(dir, QStringLiteral("x.tnp"),
                  "[examen]\nnaam=X\n[onderwerp1]\nnaam=P\nbestanden=groot.tnr\nvragen=40\n"));
    QVERIFY2(read.bank, qPrintable(read.error));
    QCOMPARE(read.bank->topics[0].questions.size(), 40);
    // The cut is reported as a note and not as an error, so the bank remains usable.
    QCOMPARE(read.bank->notes, QStringList{QStringLiteral(
                                   "groot.tnr bevat meer dan 40 vragen; alleen de eerste 40 zijn "
                                   "ingelezen.")});
}

// Only names are given here; the test makes map.tnp and pijp.tnp but not weg.tnp.
void TestProfile::profileThatIsNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("weg.tnp");
    QTest::newRow("a folder") << QStringLiteral("map.tnp");
    QTest::newRow("a named pipe without writer") << QStringLiteral("pijp.tnp");
}

// The profile itself is only read when it is a regular file: a pipe would
// never end, a folder has no text.
void TestProfile::profileThatIsNoFile() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("map.tnp")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pijp.tnp"))).constData(), 0600),
             0);
    // The full path goes in, but the message below quotes only the file name.
    const BankRead read = readBank(dir.filePath(name));
    QVERIFY(!read.bank);
    // All three cases share one message, unlike the bank's question files, where a folder or pipe
    // gets an added reason.
    QCOMPARE(read.error, QStringLiteral("Het examenprofiel %1 kon niet geopend worden.").arg(name));
}

// The tests need no window system, so this main sets up a core application only. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestProfile)
#include "test_profile.moc"
