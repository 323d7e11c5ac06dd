#include "exam/resultslog.h"

#include "exam/logfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QStandardPaths>

#include <algorithm>

namespace tentor {

namespace {

QString letterText(char c) {
    return QString(QChar(char16_t(static_cast<unsigned char>(c))));
}

// Newest first; attempts of the same second keep the file's order reversed.
// A log is written in the order of time, so this is mostly a reversal.
QList<Attempt> newestFirst(QList<Attempt> attempts) {
    const auto older = [](const Attempt& a, const Attempt& b) { return a.time < b.time; };
    const bool inOrder = std::is_sorted(attempts.cbegin(), attempts.cend(), older);
    std::reverse(attempts.begin(), attempts.end());
    if (!inOrder)
        std::stable_sort(attempts.begin(), attempts.end(),
                         [](const Attempt& a, const Attempt& b) { return a.time > b.time; });
    return attempts;
}

} // namespace

QList<int> Attempt::wrongSlots() const {
    QList<int> wrong;
    for (const AnsweredSlot& s : answered)
        if (s.wrong())
            wrong.append(s.slot);
    return wrong;
}

QByteArray Attempt::questionSha256(qsizetype i) const {
    return i >= 0 && i < questionHashes.size() ? questionHashes.at(i) : QByteArray();
}

SlotSource Attempt::sourceOf(qsizetype i) const {
    return i >= 0 && i < sources.size() ? sources.at(i) : SlotSource();
}

void Attempt::setQuestionSha256(qsizetype i, const QByteArray& sha256) {
    if (i < 0 || i >= answered.size() || (sha256.isEmpty() && i >= questionHashes.size()))
        return;
    if (questionHashes.size() < answered.size())
        questionHashes.resize(answered.size());
    questionHashes[i] = sha256;
}

void Attempt::setSource(qsizetype i, const SlotSource& source) {
    if (i < 0 || i >= answered.size() || (source.isEmpty() && i >= sources.size()))
        return;
    if (sources.size() < answered.size())
        sources.resize(answered.size());
    sources[i] = source;
}

void Attempt::addAnswered(const AnsweredSlot& slot, const QByteArray& sha256,
                          const SlotSource& source) {
    answered.append(slot);
    if (!questionHashes.isEmpty())
        questionHashes.resize(answered.size());
    if (!sources.isEmpty())
        sources.resize(answered.size());
    setQuestionSha256(answered.size() - 1, sha256);
    setSource(answered.size() - 1, source);
}

QByteArray encodeAttempt(const Attempt& attempt) {
    QJsonArray answered;
    for (qsizetype i = 0; i < attempt.answered.size(); ++i) {
        const AnsweredSlot& s = attempt.answered.at(i);
        QJsonObject slot{{QStringLiteral("slot"), s.slot},
                         {QStringLiteral("given"), letterText(s.given)},
                         {QStringLiteral("key"), letterText(s.key)}};
        const QByteArray sha256 = attempt.questionSha256(i);
        if (!sha256.isEmpty())
            slot.insert(QStringLiteral("sha256"), QString::fromLatin1(sha256));
        const SlotSource source = attempt.sourceOf(i);
        if (!source.isEmpty()) {
            slot.insert(
                QStringLiteral("source"),
                QJsonObject{{QStringLiteral("file"), source.file},
                            {QStringLiteral("slot"), source.slot},
                            {QStringLiteral("sha256"), QString::fromLatin1(source.sha256)}});
        }
        answered.append(slot);
    }
    QJsonObject record{
        {QStringLiteral("time"), attempt.time.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("file"), attempt.file},
        {QStringLiteral("sha256"), QString::fromLatin1(attempt.sha256)},
        {QStringLiteral("kind"), attempt.kind},
        {QStringLiteral("slots"), answered},
        {QStringLiteral("errors"), attempt.errors},
        {QStringLiteral("verdict"), attempt.verdict},
        {QStringLiteral("seconds"), attempt.seconds},
    };
    if (attempt.bytes >= 0)
        record.insert(QStringLiteral("bytes"), attempt.bytes);
    if (!attempt.profileSha256.isEmpty()) {
        QJsonArray topics;
        for (const TopicScore& t : attempt.topics)
            topics.append(QJsonObject{{QStringLiteral("name"), t.name},
                                      {QStringLiteral("points"), t.points},
                                      {QStringLiteral("total"), t.total}});
        record.insert(
            QStringLiteral("profile"),
            QJsonObject{{QStringLiteral("name"), attempt.profileName},
                        {QStringLiteral("sha256"), QString::fromLatin1(attempt.profileSha256)},
                        {QStringLiteral("topics"), topics}});
    }
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

ResultsLog::ResultsLog(QString folder, QString fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

QString ResultsLog::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ResultsLog::path() const {
    return QDir(folder_).filePath(fileName_);
}

Status ResultsLog::append(const Attempt& attempt) const {
    if (!folder_.isEmpty() && QDir().mkpath(folder_) &&
        appendLine(QFile::encodeName(path()), encodeAttempt(attempt)))
        return {};
    return Status::failure(QStringLiteral("De uitslag kon niet worden bewaard in %1. "
                                          "De uitslag van deze overhoring blijft gelden.")
                               .arg(QDir::toNativeSeparators(path())));
}

LogContents ResultsLog::read() const {
    LogContents contents;
    StringPool pool;
    const LineScan scan =
        scanLines(QFile::encodeName(path()), 0, [&](QByteArrayView line, qint64, bool) {
            if (std::optional<Attempt> a = decodeAttempt(line)) {
                pool.share(*a);
                contents.attempts.append(std::move(*a));
            } else {
                ++contents.skipped;
            }
        });
    contents.skipped += scan.overlong;
    contents.refused = scan.refused;
    return contents;
}

QList<Attempt> attemptsOn(const QList<Attempt>& attempts, const QByteArray& sha256) {
    QList<Attempt> on;
    for (const Attempt& a : attempts)
        if (a.sha256 == sha256)
            on.append(a);
    return newestFirst(std::move(on));
}

QList<Attempt> otherVersions(const QList<Attempt>& attempts, const QString& file,
                             const QByteArray& sha256) {
    QList<Attempt> other;
    for (const Attempt& a : attempts)
        if (a.file == file && a.sha256 != sha256)
            other.append(a);
    return newestFirst(std::move(other));
}

std::optional<Attempt> lastAttemptOn(const QList<Attempt>& attempts, const QByteArray& sha256) {
    const QList<Attempt> on = attemptsOn(attempts, sha256);
    if (on.isEmpty())
        return std::nullopt;
    return on.first();
}

QList<QuestionTally> tallyQuestions(const QList<Attempt>& attempts) {
    QList<QuestionTally> tally;
    for (const Attempt& a : attempts) {
        for (qsizetype i = 0; i < a.answered.size(); ++i) {
            const AnsweredSlot& s = a.answered.at(i);
            const SlotSource source = a.sourceOf(i);
            const bool drawn = !source.sha256.isEmpty();
            const int slot = drawn ? source.slot : s.slot;
            auto it = std::find_if(tally.begin(), tally.end(), [&](const QuestionTally& t) {
                return t.slot == slot && t.sourceSha256 == (drawn ? source.sha256 : QByteArray());
            });
            if (it == tally.end()) {
                tally.append({slot, 0, 0, drawn ? source.file : QString(),
                              drawn ? source.sha256 : QByteArray()});
                it = tally.end() - 1;
            }
            ++it->asked;
            if (s.wrong())
                ++it->wrong;
        }
    }
    std::sort(tally.begin(), tally.end(), [](const QuestionTally& a, const QuestionTally& b) {
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        if (a.sourceFile != b.sourceFile)
            return a.sourceFile < b.sourceFile;
        return a.slot < b.slot;
    });
    return tally;
}

QList<ExamVersion> examVersions(const QList<Attempt>& attempts) {
    QList<ExamVersion> versions;
    QHash<QPair<QByteArray, QString>, qsizetype> where;
    for (const Attempt& a : newestFirst(attempts)) {
        auto it = where.find({a.sha256, a.file});
        if (it == where.end()) {
            it = where.insert({a.sha256, a.file}, versions.size());
            versions.append({a.file, a.sha256, {}});
        }
        versions[*it].attempts.append(a);
    }
    return versions;
}

QString drillVerdict(int right, int total) {
    return QStringLiteral("Fouten overhoren: %1 van %2 goed").arg(right).arg(total);
}

QString practiceVerdict(int right, int total) {
    return QStringLiteral("Oefenen: %1 van %2 goed").arg(right).arg(total);
}

} // namespace tentor
