#pragma once

#include "exam/answerorder.h"
#include "exam/exam.h"
#include "exam/examrules.h"
#include "exam/onebased.h"
#include "exam/resultslog.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One sitting of an exam: which questions a quiz holds, the order in which it
// asks them and the order in which each question shows its answers, with the
// practice rules as functions of it and of the slots' letters. Qt Core only;
// the main window keeps one (TTentorForm::QuizSitting) and reads the letters
// off its slots (lettersOf).

namespace tentor {

// What a quiz holds: every loaded question, the questions that were wrong
// last time, a set drawn from the exam, or the questions that are not known
// yet ("Oefenen wat nog niet zit": practiceChoice in exam/progress.h).
enum class QuizKind : quint8 { WholeExam, Drill, Drawn, Practice };

struct Sitting {
    QuizKind kind = QuizKind::WholeExam;
    // The slots a drill, a drawn or a practice quiz holds, in the order it
    // asks them (increasing but for a practice quiz on an exam file, which
    // asks red first: practiceSlots in exam/progress.h); empty for the whole exam.
    QList<int> held;
    // Row r of slot i shows the file's answer rows[i][r]; the file's order
    // outside a shuffled quiz.
    OneBased<AnswerOrder, SlotCount> rows = fileOrders();

    static Sitting wholeExam() { return {}; }
    static Sitting drill(QList<int> held) { return {QuizKind::Drill, std::move(held)}; }
    static Sitting drawn(QList<int> held) { return {QuizKind::Drawn, std::move(held)}; }
    static Sitting practice(QList<int> held) { return {QuizKind::Practice, std::move(held)}; }

    // Whether the quiz holds slot i (loaded or not): every slot for the whole exam.
    bool holds(int slot) const { return kind == QuizKind::WholeExam || held.contains(slot); }
    // The file's answer number (1 to 5) shown in row `row` of slot i, and back.
    int answerInRow(int slot, int row) const { return rows[slot][row]; }
    int rowOfAnswer(int slot, int answer) const;

    static OneBased<AnswerOrder, SlotCount> fileOrders();
    friend bool operator==(const Sitting&, const Sitting&) = default;
};

// A drill or a practice quiz asks part of the exam for practice, not under
// the exam's own conditions (its pass rule, its points, its hand-in).
inline bool asksPart(const Sitting& sitting) {
    return sitting.kind == QuizKind::Drill || sitting.kind == QuizKind::Practice;
}

// --- the practice rules ---

// Whether slot i takes part in the quiz: it is loaded and the sitting holds it.
bool inQuiz(const Sitting& sitting, const BookLetters& letters, int slot);

// The slots in the order the quiz asks them, shows their tabs and records
// them: 1 to SlotCount for the whole exam, else `held`.
QList<int> askedSlots(const Sitting& sitting);

// "<", ">" and "Volgende": from slot `from` the nearest slot in that direction
// (step +1 or -1) of the quiz's order that is wrong in `letters` (quizLetters),
// or 0. From 0, or from a slot the quiz does not hold, the walk starts at the
// first slot (+1) or the last (-1). For the whole exam: nextWrongSlot.
int nextWrongInQuiz(const Sitting& sitting, const BookLetters& letters, int from, int step);

// The letters as the quiz's grading and navigation see them: outside the
// sitting's slots nothing is loaded or wrong.
BookLetters quizLetters(const Sitting& sitting, const BookLetters& letters);

// The questions a drill after `attempt` holds: its wrong slots that are
// loaded now, each once, in increasing order.
QList<int> drillSetOf(const Attempt& attempt, const BookLetters& letters);

// Whether "Fouten overhoren" has anything to ask: an exam is loaded and the
// last attempt on it left a wrong question that is loaded.
bool drillAvailable(bool examLoaded, const std::optional<Attempt>& last,
                    const BookLetters& letters);

// The answer orders of a quiz: the questions in the quiz in a random order
// (quizOrder) when `shuffle`, every other slot in the file's order, as is a
// question whose explanation names answers by their letter. The
// random source is asked slot by slot, from slot 1 up.
void arrangeAnswers(Sitting& sitting, const Exam& exam, const BookLetters& letters, bool shuffle,
                    const RandomBelow& random);

// The verdict shown and logged: "Fouten overhoren: N van M goed" for a
// drill, "Oefenen: N van M goed" for a practice quiz, "Foutloos" without
// errors, otherwise the grade's own.
QString verdictOf(const Sitting& sitting, const Grade& grade);

// The results log's kind of the quiz: KindDrill for a drill, KindPractice
// for a practice quiz, else KindExam.
QString recordKind(const Sitting& sitting);

// The record of one graded quiz for the results log: per question in the
// quiz, in the order it asked them, its slot and the file's letters, given
// and key (a shuffled quiz records the letter of the answer in the file, not
// of the row it was shown in).
struct GradedQuiz {
    QString file;      // the exam's file name, without folders
    QByteArray sha256; // of the exam's bytes
    int seconds = 0;   // quiz time used
    QDateTime time;    // UTC, whole seconds
    // The exam the quiz asked, for each question's own hash (ExamQuestion::sha256).
    const Exam* exam = nullptr;
    qint64 bytes = -1; // how many bytes sha256 is of; -1 when not known (not logged)
};
Attempt attemptOf(const Sitting& sitting, const BookLetters& letters, const Grade& grade,
                  const GradedQuiz& quiz);

} // namespace tentor
