#include "exam/sitting.h"

#include "exam/texthelpers.h"

#include <algorithm>

namespace tentor {

OneBased<AnswerOrder, SlotCount> Sitting::fileOrders() {
    OneBased<AnswerOrder, SlotCount> orders;
    for (AnswerOrder& order : orders)
        order = fileOrder();
    return orders;
}

int Sitting::rowOfAnswer(int slot, int answer) const {
    for (int row = 1; row <= MaxAnswers; ++row)
        if (rows[slot][row] == answer)
            return row;
    return answer;
}

bool inQuiz(const Sitting& sitting, const BookLetters& letters, int slot) {
    return letters[slot].loaded && sitting.holds(slot);
}

QList<int> askedSlots(const Sitting& sitting) {
    if (sitting.kind != QuizKind::WholeExam)
        return sitting.held;
    QList<int> asked;
    for (int i = 1; i <= SlotCount; ++i)
        asked.append(i);
    return asked;
}

int nextWrongInQuiz(const Sitting& sitting, const BookLetters& letters, int from, int step) {
    if (sitting.kind == QuizKind::WholeExam)
        return nextWrongSlot(letters, from, step);
    if (step != 1 && step != -1)
        return 0;
    const QList<int>& order = sitting.held;
    qsizetype at = order.indexOf(from);
    if (at < 0)
        at = step > 0 ? -1 : order.size();
    for (qsizetype n = at + step; n >= 0 && n < order.size(); n += step) {
        const int i = order.at(n);
        if (i >= 1 && i <= SlotCount && isWrong(letters[i]))
            return i;
    }
    return 0;
}

BookLetters quizLetters(const Sitting& sitting, const BookLetters& letters) {
    BookLetters quiz = letters;
    for (int i = 1; i <= SlotCount; ++i)
        if (!sitting.holds(i))
            quiz[i] = {};
    return quiz;
}

QList<int> drillSetOf(const Attempt& attempt, const BookLetters& letters) {
    QList<int> set;
    for (const int i : attempt.wrongSlots())
        if (i >= 1 && i <= SlotCount && letters[i].loaded && !set.contains(i))
            set.append(i);
    std::sort(set.begin(), set.end());
    return set;
}

bool drillAvailable(bool examLoaded, const std::optional<Attempt>& last,
                    const BookLetters& letters) {
    return examLoaded && last && !drillSetOf(*last, letters).isEmpty();
}

void arrangeAnswers(Sitting& sitting, const Exam& exam, const BookLetters& letters, bool shuffle,
                    const RandomBelow& random) {
    for (int i = 1; i <= SlotCount; ++i) {
        const ExamQuestion* question = exam.inSlot(i);
        // An explanation that names answers by their letter ("Antwoord B
        // klopt") is shown beside the rows after the quiz: only in the file's
        // order do its letters name the rows they mean.
        if (!shuffle || !question || !inQuiz(sitting, letters, i) ||
            (!question->explanation.isEmpty() && answersReferToEachOther({question->explanation})))
            sitting.rows[i] = fileOrder();
        else
            sitting.rows[i] = quizOrder(question->answers, random);
    }
}

QString verdictOf(const Sitting& sitting, const Grade& grade) {
    if (sitting.kind == QuizKind::Drill)
        return drillVerdict(int(sitting.held.size()) - grade.errors, int(sitting.held.size()));
    if (sitting.kind == QuizKind::Practice)
        return practiceVerdict(int(sitting.held.size()) - grade.errors, int(sitting.held.size()));
    if (grade.errors == 0)
        return QStringLiteral("Foutloos");
    return fromAnsi(grade.verdict);
}

QString recordKind(const Sitting& sitting) {
    if (sitting.kind == QuizKind::Practice)
        return KindPractice;
    return sitting.kind == QuizKind::Drill ? KindDrill : KindExam;
}

Attempt attemptOf(const Sitting& sitting, const BookLetters& letters, const Grade& grade,
                  const GradedQuiz& quiz) {
    Attempt attempt;
    attempt.time = quiz.time;
    attempt.file = quiz.file;
    attempt.sha256 = quiz.sha256;
    attempt.bytes = quiz.bytes;
    attempt.kind = recordKind(sitting);
    for (const int i : askedSlots(sitting)) {
        if (i < 1 || i > SlotCount || !inQuiz(sitting, letters, i))
            continue;
        const ExamQuestion* question = quiz.exam ? quiz.exam->inSlot(i) : nullptr;
        attempt.addAnswered({i, letters[i].given, letters[i].key},
                            question ? question->sha256() : QByteArray());
    }
    attempt.errors = grade.errors;
    attempt.verdict = verdictOf(sitting, grade);
    attempt.seconds = quiz.seconds;
    return attempt;
}

} // namespace tentor
