#pragma once

#include "exam/exam.h"
#include "exam/passrule.h"
#include "exam/profile.h"
#include "exam/resultslog.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// Progress per question across sittings, worked out from the results log
// alone: no second store to keep in step. A question is known by the SHA-256
// of its text and answers as read (questionSha256 in exam/exam.h), so it is
// the same question in an exam file, a drawn exam and a drill. Qt Core only.

namespace tentor {

// What a student knows of one question, from every sitting that asked it
// (whole exam, drill, practice quiz, simulation alike):
// New: never asked; Red: wrong the last time it was asked; Yellow: right in
// one sitting since it was last wrong (or ever); Green: right in two or more
// sittings in a row since it was last wrong (or ever).
enum class QuestionState : quint8 { New, Red, Yellow, Green };

// The state as the program names it: "nieuw", "rood", "geel", "groen".
QString stateName(QuestionState state);
// One letter a state, so that a cell reads without colour: "N" (nieuw), "F"
// (rood: fout), "E" (geel: een keer goed), "Z" (groen: zit erin).
QChar stateLetter(QuestionState state);

// The question answered[index] of a record asked: its own hash, or else the
// question in that slot of a known exam whose file hash the record names
// (records written before the per-question hashes name only the exam file's
// hash and the slot); empty when neither tells.
QByteArray questionOf(const Attempt& attempt, qsizetype index, const QList<Exam>& known);

// One question over the sittings.
struct QuestionProgress {
    QuestionState state = QuestionState::New;
    int asked = 0;           // sittings that asked it
    int wrong = 0;           // ... and got it wrong
    int rightSinceWrong = 0; // sittings in a row since the last wrong one that got it right
    friend bool operator==(const QuestionProgress&, const QuestionProgress&) = default;
};

// The step of one sitting that asked the question: right or wrong.
QuestionProgress afterSitting(QuestionProgress progress, bool right);

// Every question any record asked, by its hash. Records are taken in the
// order of their time (records of the same second in the order given); a
// sitting that asks a question twice counts once, and wrong if either was.
using ProgressMap = QHash<QByteArray, QuestionProgress>;
ProgressMap progressOf(const QList<Attempt>& attempts, const QList<Exam>& known);

// The state of each question of an exam, in slot order.
QList<QuestionState> statesOf(const Exam& exam, const ProgressMap& progress);

// The most questions a practice quiz holds.
inline constexpr int PracticeLimit = 40;
// The practice quiz over questions in the given order (by their place in that
// list, 0 first): at most limit that are not green, the red ones first, then
// the yellow, then the new, each group in the given order.
QList<int> practiceChoice(const QList<QuestionState>& states, int limit = PracticeLimit);

// The kinds of record that sat the whole exam under its pass rule.
bool isWholeExamKind(const QString& kind);

// What the readiness sentence says.
struct Readiness {
    int questions = 0;     // of the exam
    int notGreen = 0;      // ... whose state is not green
    QList<int> lastScores; // of the last (at most three) whole-exam sittings, newest first:
                           // their errors, or under a rule by points their points
    PassRule rule;         // the exam's pass rule
    friend bool operator==(const Readiness&, const Readiness&) = default;
};
// The last whole-exam sittings to weigh.
inline constexpr int ReadinessSittings = 3;
Readiness readinessOf(const QList<QuestionState>& states, const QList<Attempt>& attempts,
                      const QByteArray& examSha256, const PassRule& rule);
// One sentence: how many questions are not yet green, and how the last whole
// exams went against the pass rule. Counts only, no percentages.
QString readinessSentence(const Readiness& readiness);

// The first words of a text for a cell's name: at most about maxChars
// characters, whole words, line breaks as spaces, "..." when cut.
QString firstWords(const QString& text, int maxChars = 40);

// The counts per state, in the order nieuw, rood, geel, groen.
struct StateCounts {
    int newCount = 0;
    int red = 0;
    int yellow = 0;
    int green = 0;
    friend bool operator==(const StateCounts&, const StateCounts&) = default;
};
StateCounts countStates(const QList<QuestionState>& states);
// The counts with one question more.
StateCounts addState(StateCounts counts, QuestionState state);
// "12 nieuw, 3 rood, 5 geel, 20 groen"
QString countsText(const StateCounts& counts);

// The counts of the questions of one topic.
struct TopicCounts {
    QString topic;
    StateCounts counts;
    friend bool operator==(const TopicCounts&, const TopicCounts&) = default;
};

// What "Voortgang..." shows of one exam: each loaded question in file order
// with its state and text, the counts (per topic too, where the questions
// name their topics) and the readiness.
struct ExamProgress {
    QList<int> slotNumbers;      // the loaded slots, in file order (for a bank: 1, 2, 3, ...)
    QList<QuestionState> states; // one per entry of slotNumbers
    QList<QString> openings;     // the first words of each question (firstWords), the same
    StateCounts counts;
    QList<TopicCounts> topics; // in the order of their first question; empty without topics
    Readiness readiness;
};
ExamProgress examProgress(const QList<Attempt>& attempts, const Exam& exam, const PassRule& rule);

// The slots a practice quiz on an exam file asks (Sitting::practice), in the
// order it asks them: practiceChoice over the exam's states, red first, then
// yellow, then new, each group in file order.
QList<int> practiceSlots(const ExamProgress& progress);

// The whole bank of a profile as one exam for "Voortgang...": every question
// of every topic, in the profile's order of topics and the files' order, each
// with its topic; numbered by their place (slot 0: in no book slot). Its
// hash is the profile's, whose drawn exams are its whole-exam sittings.
Exam bankExam(const ExamBank& bank);

} // namespace tentor
