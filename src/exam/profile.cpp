#include "exam/profile.h"

#include "exam/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace tentor {

int ExamProfile::questionCount() const {
    int n = 0;
    for (const ProfileTopic& t : topics)
        n += t.questions;
    return n;
}

int ExamProfile::totalPoints() const {
    int n = 0;
    for (const ProfileTopic& t : topics)
        n += t.questions * t.points;
    return n;
}

namespace {

ProfileRead refuse(const QString& error) {
    return {std::nullopt, error};
}

QString atLine(int line, const QString& what) {
    return QStringLiteral("Regel %1 van het examenprofiel: %2").arg(line).arg(what);
}

QString topicLabel(int index, const ProfileTopic& topic) {
    return topic.name.isEmpty() ? QStringLiteral("Onderwerp %1").arg(index)
                                : QStringLiteral("Onderwerp %1 (%2)").arg(index).arg(topic.name);
}

// A whole number from low to high, written in digits only.
std::optional<int> number(const QString& value, int low, int high) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(value).hasMatch())
        return std::nullopt;
    const int n = value.toInt();
    if (n < low || n > high)
        return std::nullopt;
    return n;
}

struct Section {
    enum Kind { None, Exam, Topic } kind = None;
    QSet<QString> keys;
};

} // namespace

ProfileRead parseProfile(QByteArrayView text) {
    if (text.size() > MaxProfileBytes)
        return refuse(QStringLiteral("Het examenprofiel is groter dan 1 MB; zo groot is geen "
                                     "examenprofiel."));
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);

    ExamProfile profile;
    bool examSeen = false;
    int examLine = 0;
    int pointsLine = 0;
    int errorsLine = 0;
    std::optional<int> minimumPoints;
    std::optional<int> maximumErrors;
    QSet<QString> sectionNames;
    Section section;

    auto finishTopic = [&]() -> QString {
        if (section.kind != Section::Topic)
            return {};
        const int index = int(profile.topics.size());
        const ProfileTopic& t = profile.topics.last();
        for (const QString& key :
             {QStringLiteral("naam"), QStringLiteral("bestanden"), QStringLiteral("vragen")})
            if (!section.keys.contains(key))
                return QStringLiteral("%1 (regel %2) mist de sleutel \"%3\".")
                    .arg(topicLabel(index, t), QString::number(t.line), key);
        return {};
    };

    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size() || (start == text.size() && lineNumber == 0)) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView raw = text.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (raw.endsWith('\r'))
            raw.chop(1);

        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(raw);
        if (utf8.hasError() || raw.contains('\0'))
            return refuse(atLine(lineNumber, QStringLiteral("dit is geen UTF-8-tekst.")));
        const QString line = decoded.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;

        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return refuse(
                    atLine(lineNumber, QStringLiteral("een kop moet eindigen op \"]\".")));
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            if (const QString missing = finishTopic(); !missing.isEmpty())
                return refuse(missing);
            if (sectionNames.contains(name))
                return refuse(atLine(lineNumber,
                                     QStringLiteral("de kop [%1] komt al eerder voor.").arg(name)));
            sectionNames.insert(name);
            section = {};
            static const QRegularExpression topicName(QStringLiteral("^onderwerp[0-9]{1,3}$"));
            if (name == QLatin1String("examen")) {
                section.kind = Section::Exam;
                examSeen = true;
                examLine = lineNumber;
            } else if (topicName.match(name).hasMatch()) {
                section.kind = Section::Topic;
                ProfileTopic topic;
                topic.line = lineNumber;
                profile.topics.append(topic);
            } else {
                return refuse(
                    atLine(lineNumber, QStringLiteral("onbekende kop [%1]; bedoeld is [examen] of "
                                                      "[onderwerp1], [onderwerp2], ...")
                                           .arg(name)));
            }
            continue;
        }

        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return refuse(atLine(lineNumber, QStringLiteral("verwacht is een kop in [ ] of "
                                                            "sleutel=waarde.")));
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (section.kind == Section::None)
            return refuse(atLine(lineNumber, QStringLiteral("\"%1\" staat voor de eerste kop; "
                                                            "begin met [examen].")
                                                 .arg(key)));
        if (section.keys.contains(key))
            return refuse(
                atLine(lineNumber,
                       QStringLiteral("de sleutel \"%1\" komt hier al eerder voor.").arg(key)));
        section.keys.insert(key);
        auto badNumber = [&](int low, int high) {
            return refuse(atLine(lineNumber, QStringLiteral("\"%1\" moet een geheel getal van "
                                                            "%2 tot en met %3 zijn, niet \"%4\".")
                                                 .arg(key)
                                                 .arg(low)
                                                 .arg(high)
                                                 .arg(value)));
        };

        if (section.kind == Section::Exam) {
            if (key == QLatin1String("naam")) {
                if (value.isEmpty())
                    return refuse(atLine(lineNumber, QStringLiteral("de naam is leeg.")));
                profile.name = value;
            } else if (key == QLatin1String("minuten")) {
                const std::optional<int> n = number(value, 1, MaxMinutes);
                if (!n)
                    return badNumber(1, MaxMinutes);
                profile.minutes = *n;
            } else if (key == QLatin1String("minimaal_punten")) {
                minimumPoints = number(value, 1, SlotCount * MaxPoints);
                if (!minimumPoints)
                    return badNumber(1, SlotCount * MaxPoints);
                pointsLine = lineNumber;
            } else if (key == QLatin1String("maximaal_fouten")) {
                maximumErrors = number(value, 0, SlotCount);
                if (!maximumErrors)
                    return badNumber(0, SlotCount);
                errorsLine = lineNumber;
            } else {
                return refuse(atLine(lineNumber,
                                     QStringLiteral("onbekende sleutel \"%1\" in [examen]; bekend "
                                                    "zijn naam, minuten, minimaal_punten en "
                                                    "maximaal_fouten.")
                                         .arg(key)));
            }
            continue;
        }

        ProfileTopic& topic = profile.topics.last();
        if (key == QLatin1String("naam")) {
            if (value.isEmpty())
                return refuse(atLine(lineNumber, QStringLiteral("de naam is leeg.")));
            topic.name = value;
        } else if (key == QLatin1String("bestanden")) {
            for (const QString& part : value.split(QLatin1Char(','))) {
                const QString file = part.trimmed();
                if (file.isEmpty())
                    return refuse(atLine(lineNumber, QStringLiteral("een bestandsnaam in "
                                                                    "\"bestanden\" is leeg.")));
                topic.files.append(file);
            }
        } else if (key == QLatin1String("vragen")) {
            const std::optional<int> n = number(value, 1, SlotCount);
            if (!n)
                return badNumber(1, SlotCount);
            topic.questions = *n;
        } else if (key == QLatin1String("punten")) {
            const std::optional<int> n = number(value, 1, MaxPoints);
            if (!n)
                return badNumber(1, MaxPoints);
            topic.points = *n;
        } else {
            return refuse(atLine(lineNumber,
                                 QStringLiteral("onbekende sleutel \"%1\" in een onderwerp; bekend "
                                                "zijn naam, bestanden, vragen en punten.")
                                     .arg(key)));
        }
    }
    if (const QString missing = finishTopic(); !missing.isEmpty())
        return refuse(missing);

    if (!examSeen)
        return refuse(QStringLiteral("Het examenprofiel mist de kop [examen]."));
    if (profile.name.isEmpty())
        return refuse(
            QStringLiteral("[examen] (regel %1) mist de sleutel \"naam\".").arg(examLine));
    if (profile.topics.isEmpty())
        return refuse(QStringLiteral("Het examenprofiel noemt geen onderwerp; voeg een kop "
                                     "[onderwerp1] toe."));
    if (minimumPoints && maximumErrors)
        return refuse(atLine(std::max(pointsLine, errorsLine),
                             QStringLiteral("geef minimaal_punten of maximaal_fouten, niet "
                                            "allebei.")));
    if (profile.questionCount() > SlotCount)
        return refuse(QStringLiteral("De onderwerpen vragen samen %1 vragen; een examen heeft er "
                                     "hoogstens %2.")
                          .arg(profile.questionCount())
                          .arg(SlotCount));
    if (minimumPoints) {
        if (*minimumPoints > profile.totalPoints())
            return refuse(atLine(pointsLine, QStringLiteral("minimaal_punten is %1, maar het "
                                                            "examen telt samen maar %2 punten.")
                                                 .arg(*minimumPoints)
                                                 .arg(profile.totalPoints())));
        profile.rule = PassRule::points(*minimumPoints);
    } else if (maximumErrors) {
        profile.rule = PassRule::errors(*maximumErrors);
    }
    return {profile, QString()};
}

QByteArray questionIdentity(const ReadSlot& question) {
    QByteArray id = question.question;
    for (int n = 1; n <= question.answerCount && n <= MaxAnswers; ++n) {
        id += '\0';
        id += question.answers[n];
    }
    return id;
}

namespace {

struct ReadFile {
    ReadResult result;
    QByteArray sha256;
};

// The bytes questionIdentity() would hold, without making it.
qint64 identitySize(const ReadSlot& q) {
    qint64 size = q.question.size();
    for (int n = 1; n <= q.answerCount && n <= MaxAnswers; ++n)
        size += 1 + q.answers[n].size();
    return size;
}

// The questions already in a bank, found by their texts without copying
// them into one identity each (questionIdentity(): two questions are equal
// when their question and answer texts are).
class SeenQuestions {
public:
    // False when an equal question was added before.
    bool add(const ReadSlot& q) {
        size_t h = qHash(q.question, q.answerCount);
        for (int n = 1; n <= q.answerCount && n <= MaxAnswers; ++n)
            h = qHash(q.answers[n], h);
        QList<ReadSlot>& equalHash = seen_[h];
        for (const ReadSlot& other : equalHash)
            if (sameTexts(q, other))
                return false;
        equalHash.append(q); // its texts shared, not copied
        return true;
    }

private:
    static bool sameTexts(const ReadSlot& a, const ReadSlot& b) {
        if (a.answerCount != b.answerCount || a.question != b.question)
            return false;
        for (int n = 1; n <= a.answerCount && n <= MaxAnswers; ++n)
            if (a.answers[n] != b.answers[n])
                return false;
        return true;
    }
    QHash<size_t, QList<ReadSlot>> seen_;
};

BankRead refuseBank(const QString& error) {
    return {std::nullopt, error};
}

} // namespace

BankRead readBank(const QString& path, const DigestMaker& digest, const DigestCache* cache) {
    const QString shown = QFileInfo(path).fileName();
    RegularFile opened = openRegularFile(path);
    if (!opened)
        return refuseBank(
            QStringLiteral("Het examenprofiel %1 kon niet geopend worden.").arg(shown));
    QByteArray bytes = opened.file->read(MaxProfileBytes + 1);
    if (bytes.size() > MaxProfileBytes)
        return refuseBank(parseProfile(bytes).error);
    ProfileRead read = parseProfile(bytes);
    if (!read.profile)
        return refuseBank(read.error);

    ExamBank bank;
    bank.profile = *read.profile;
    bank.path = path;
    {
        const std::unique_ptr<Digest> hash = digest();
        hash->addData(bytes);
        bank.profileSha256 = hash->hexResult();
        bank.profileBytes = bytes.size();
    }

    const QDir folder = QFileInfo(path).absoluteDir();
    QHash<QString, ReadFile> files; // by absolute path: a file named twice is read once
    SeenQuestions seen;
    qint64 textBytes = 0;
    QList<RememberedDigest> made; // digests of files that were hashed, to remember
    for (int t = 0; t < bank.profile.topics.size(); ++t) {
        const ProfileTopic& topic = bank.profile.topics[t];
        const QString label = topicLabel(t + 1, topic);
        BankTopic drawn;
        for (const QString& name : topic.files) {
            const QString filePath = QDir::cleanPath(folder.absoluteFilePath(name));
            if (!files.contains(filePath)) {
                RegularFile exam = openRegularFile(filePath);
                if (!exam)
                    return refuseBank(
                        QStringLiteral("%1: het bestand %2 kon niet geopend worden%3.")
                            .arg(label, name,
                                 exam.notRegular ? QStringLiteral(" (het is geen gewoon bestand)")
                                                 : QString()));
                ReadFile file;
                // The clock before the stamp: see FileDigest::begin().
                const qint64 checked = cache ? clockNs() : 0;
                const std::optional<FileStamp> stamp =
                    cache ? stampOf(exam.file->handle()) : std::nullopt;
                file.sha256 = stamp ? cache->find(*stamp) : QByteArray();
                if (!file.sha256.isEmpty()) {
                    // Read to its end all the same, as when hashed.
                    file.result = readExam(*exam.file, nullptr, [](QByteArrayView) {});
                } else {
                    const std::unique_ptr<Digest> hash = digest();
                    qint64 hashed = 0;
                    file.result = readExam(*exam.file, nullptr, [&](QByteArrayView b) {
                        hash->addData(b);
                        hashed += b.size();
                    });
                    file.sha256 = hash->hexResult();
                    if (stamp && readWhole(*stamp, stampOf(exam.file->handle()), hashed,
                                           file.result.readError))
                        made.append({*stamp, file.sha256, checked});
                }
                if (file.result.readError)
                    return refuseBank(
                        QStringLiteral("%1: het bestand %2 kon niet volledig gelezen worden.")
                            .arg(label, name));
                if (file.result.more)
                    bank.notes.append(QStringLiteral("%1 bevat meer dan 40 vragen; alleen de "
                                                     "eerste 40 zijn ingelezen.")
                                          .arg(name));
                if (file.result.shortened)
                    bank.notes.append(QStringLiteral("Een of meer teksten in %1 waren te lang en "
                                                     "zijn ingekort.")
                                          .arg(name));
                for (int i = 1; i <= file.result.loadedCount; ++i)
                    textBytes += identitySize(file.result.questions[i]);
                if (textBytes > MaxBankTextBytes)
                    return refuseBank(
                        QStringLiteral("%1: met %2 worden de teksten van de "
                                       "bestanden samen groter dan %3 MB.")
                            .arg(label, name, QString::number(MaxBankTextBytes >> 20)));
                files.insert(filePath, file);
            }
            const ReadFile& file = files[filePath];
            for (int i = 1; i <= file.result.loadedCount; ++i) {
                const ReadSlot& q = file.result.questions[i];
                if (!seen.add(q))
                    continue;
                drawn.questions.append({q, {name, i, file.sha256}});
            }
        }
        if (drawn.questions.size() < topic.questions)
            return refuseBank(QStringLiteral("%1 vraagt %2 vragen, maar de bestanden bevatten er "
                                             "maar %3 verschillende.")
                                  .arg(label, QString::number(topic.questions),
                                       QString::number(drawn.questions.size())));
        bank.topics.append(drawn);
    }
    if (cache && !made.isEmpty())
        cache->store(made);
    return {bank, QString()};
}

} // namespace tentor
