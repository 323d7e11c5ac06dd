#pragma once

#include "exam/digest.h"
#include "exam/digestcache.h"
#include "exam/examreader.h"
#include "exam/passrule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Exam profiles (".tnp"): a plain UTF-8 INI file that a teacher writes by
// hand, naming an exam, its minutes, its pass rule and its topics, each with
// the exam files (".tnr") its questions are drawn from. This reads the
// profile and then every file it names, with the program's own reader, into
// a bank of questions per topic. Qt Core only.
//
//   ; comment           # comment too
//   [examen]
//   naam=Basiscertificaat Marifonie (oefenexamen)
//   minuten=60
//   minimaal_punten=35      (or maximaal_fouten=6; neither: more than 6 errors fail)
//   [onderwerp1]
//   naam=Procedures
//   bestanden=procedures.tnr, procedures-2.tnr
//   vragen=10
//   punten=2                (1 when left out)

namespace tentor {

inline const QString ProfileSuffix = QStringLiteral("tnp");
// A profile is a short text; anything longer is refused unread.
inline constexpr qint64 MaxProfileBytes = 1 << 20;
// Minutes of a quiz when the profile names none: the program's own half hour.
inline constexpr int DefaultMinutes = 30;
inline constexpr int MaxMinutes = 600;
inline constexpr int MaxPoints = 100;
// The texts of all files of a bank together; a bank beyond it is refused.
inline constexpr qint64 MaxBankTextBytes = qint64(64) << 20;

struct ProfileTopic {
    QString name;
    QStringList files; // as written: relative to the profile's folder
    int questions = 0;
    int points = 1;
    int line = 0; // of its "[onderwerpN]"
};

struct ExamProfile {
    QString name;
    int minutes = DefaultMinutes;
    PassRule rule;
    QList<ProfileTopic> topics; // in the profile's order
    int questionCount() const;
    int totalPoints() const;
};

// A profile, or the one Dutch sentence that says why it was refused, naming
// the line or the topic.
struct ProfileRead {
    std::optional<ExamProfile> profile;
    QString error;
};

// Reads a profile's text (all of its bytes).
ProfileRead parseProfile(QByteArrayView text);

// Where a question of a bank comes from.
struct QuestionOrigin {
    QString file;      // as the profile names it
    int slot = 0;      // its number in that file
    QByteArray sha256; // of that file's bytes
    friend bool operator==(const QuestionOrigin&, const QuestionOrigin&) = default;
};

struct BankQuestion {
    ReadSlot question;
    QuestionOrigin origin;
};

// The questions of one topic: every loaded question of its files, in the
// files' order, a question whose texts equal an earlier one's (in this or an
// earlier topic) only once.
struct BankTopic {
    QList<BankQuestion> questions;
};

struct ExamBank {
    ExamProfile profile;
    QString path;             // of the profile
    QByteArray profileSha256; // of the profile's bytes
    qint64 profileBytes = -1; // how many: the profile's size
    QList<BankTopic> topics;  // one per profile topic, in its order
    // What the reader said of a file while reading it (more than 40
    // questions, shortened texts); the bank is whole all the same.
    QStringList notes;
};

struct BankRead {
    std::optional<ExamBank> bank;
    QString error; // one Dutch sentence when nothing was loaded
};

// Reads the profile at path and every file it names. Nothing is loaded (and
// error says why) when the profile is refused, a file cannot be opened or is
// not a regular file, cannot be read to its end, or a topic holds fewer
// different questions than it asks. With a cache, a file's digest is taken
// from it when it remembers the very file (exam/digestcache.h), and the
// digests made are remembered there.
BankRead readBank(const QString& path, const DigestMaker& digest = qtSha256,
                  const DigestCache* cache = nullptr);

// Two questions are equal when their question and answer texts are.
QByteArray questionIdentity(const ReadSlot& question);

} // namespace tentor
