#pragma once

#include "system/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The results log: one JSON record a line in "resultaten.jsonl", one line per
// graded quiz. Qt Core only; the main window writes it, the results window
// reads it.

namespace tentor {

inline const QString ResultsLogName = QStringLiteral("resultaten.jsonl");
// The kinds of quiz: the whole exam, or only the questions that were wrong.
inline const QString KindExam = QStringLiteral("examen");
inline const QString KindDrill = QStringLiteral("fouten");
// A practice quiz over the questions that are not known yet ("Oefenen wat nog niet zit").
inline const QString KindPractice = QStringLiteral("oefenen");

// One graded question: its slot and the file's letters, given ("?" for no
// answer) and key. Eight bytes: a log holds forty of them a record, so what
// else is known of a question is kept beside them in the Attempt (its hash,
// where a drawn exam's question came from), in lists that are empty when a
// record has none of it.
struct AnsweredSlot {
    int slot = 0;
    char given = '?';
    char key = '?';
    bool wrong() const { return given != key; }
    friend bool operator==(const AnsweredSlot&, const AnsweredSlot&) = default;
};
static_assert(sizeof(AnsweredSlot) == 8);

// Where a question of an exam drawn from a profile came from: its file (as
// the profile names it), its slot there and that file's SHA-256, so that a
// question can be followed across draws. Empty outside a drawn exam.
struct SlotSource {
    QString file;
    int slot = 0;
    QByteArray sha256;
    bool isEmpty() const { return file.isEmpty(); }
    friend bool operator==(const SlotSource&, const SlotSource&) = default;
};

// The points of one topic of a drawn exam.
struct TopicScore {
    QString name;
    int points = 0; // of its right questions
    int total = 0;  // of all its questions
    friend bool operator==(const TopicScore&, const TopicScore&) = default;
};

// One graded quiz.
struct Attempt {
    QDateTime time;               // UTC
    QString file;                 // the exam's file name, without folders
    QByteArray sha256;            // of the exam file's bytes, 64 lower-case hex digits
    QString kind;                 // KindExam, KindDrill or KindPractice
    QList<AnsweredSlot> answered; // the quiz's questions: every loaded one, or the drill's
    // Beside answered, one for each of its elements, or empty when no element
    // has one: the question's own SHA-256 (64 lower-case hex digits, see
    // exam/progress.h; empty in records written before it was logged), and in
    // a drawn exam where the question came from. Set and read them through
    // the functions below, which keep a list empty while all it would hold is
    // empty.
    QList<QByteArray> questionHashes;
    QList<SlotSource> sources;
    int errors = 0;
    QString verdict; // as shown; "Foutloos" for a whole exam without errors
    int seconds = 0; // of quiz time used
    // An exam drawn from a profile: the profile's name and SHA-256 (file and
    // sha256 above are the profile's too), and the points per topic.
    QString profileName;
    QByteArray profileSha256;
    QList<TopicScore> topics;
    // How many bytes sha256 is of (the exam file's or profile's size); -1 in
    // a record that does not say (written before it was logged). Files of
    // other sizes have other bytes: the log's index (exam/logindex.h) rules
    // records out by it without hashing the exam.
    qint64 bytes = -1;
    QList<int> wrongSlots() const;
    // The hash and the source of answered[i] (empty when not known).
    QByteArray questionSha256(qsizetype i) const;
    SlotSource sourceOf(qsizetype i) const;
    void setQuestionSha256(qsizetype i, const QByteArray& sha256);
    void setSource(qsizetype i, const SlotSource& source);
    // Adds one answered question with what is known of it.
    void addAnswered(const AnsweredSlot& slot, const QByteArray& sha256 = {},
                     const SlotSource& source = {});
    friend bool operator==(const Attempt&, const Attempt&) = default;
};

// The largest size a record's "bytes" may give (a petabyte: every whole
// number up to it is exact in JSON's numbers); a larger or any other value
// makes the line no valid record.
inline constexpr qint64 MaxLoggedBytes = 1000000000000000;

// One record as a line, ending in a line feed.
QByteArray encodeAttempt(const Attempt& attempt);
// The record of one line (with or without its line feed); nothing when the
// line is not a whole, valid record.
std::optional<Attempt> decodeAttempt(QByteArrayView line);

struct LogContents {
    QList<Attempt> attempts; // in the order of the file: oldest first
    int skipped = 0;         // lines that were not a valid record
    // The log is there but was not read: not a regular file (a folder, a
    // named pipe, a device), or larger than a log can be.
    bool refused = false;
};

// The log file in a folder: "resultaten.jsonl", or one student's
// "NAAM.jsonl" in a folder shared by a class. Every append is one write of
// one whole line to the file's end (see logfile.h); nothing already in the
// file is ever rewritten. Only a regular file is read or written.
class ResultsLog {
public:
    explicit ResultsLog(QString folder = defaultFolder(), QString fileName = ResultsLogName);
    // The program's data folder (QStandardPaths::AppDataLocation).
    static QString defaultFolder();

    QString folder() const { return folder_; }
    QString fileName() const { return fileName_; }
    QString path() const;

    // Fails when the record could not be written whole: "De uitslag kon niet
    // worden bewaard in PAD. De uitslag van deze overhoring blijft gelden."
    Status append(const Attempt& attempt) const;
    // A missing log reads as empty. Each line is read once, in one pass.
    LogContents read() const;

private:
    QString folder_;
    QString fileName_;
};

// The attempts on one version of an exam, newest first.
QList<Attempt> attemptsOn(const QList<Attempt>& attempts, const QByteArray& sha256);
// The attempts on other versions of a file name, newest first.
QList<Attempt> otherVersions(const QList<Attempt>& attempts, const QString& file,
                             const QByteArray& sha256);
// The newest attempt on a version, if any.
std::optional<Attempt> lastAttemptOn(const QList<Attempt>& attempts, const QByteArray& sha256);

// How often one question was asked and answered wrong. A question of a drawn
// exam is its file's: sourceFile and slot there, whatever slot the draws
// put it in.
struct QuestionTally {
    int slot = 0;
    int wrong = 0;
    int asked = 0;
    QString sourceFile = {}; // empty for an exam file's own slot
    QByteArray sourceSha256 = {};
    friend bool operator==(const QuestionTally&, const QuestionTally&) = default;
};
// Per question over these attempts, the most often wrong first (then by
// file and slot); questions never wrong are listed too, last.
QList<QuestionTally> tallyQuestions(const QList<Attempt>& attempts);

// Every version of every exam in the log, newest attempt first.
struct ExamVersion {
    QString file;
    QByteArray sha256;
    QList<Attempt> attempts; // newest first
};
QList<ExamVersion> examVersions(const QList<Attempt>& attempts);

// The verdict of a quiz over the wrong questions: "Fouten overhoren: N van M goed".
QString drillVerdict(int right, int total);
// The verdict of a practice quiz: "Oefenen: N van M goed".
QString practiceVerdict(int right, int total);

} // namespace tentor
