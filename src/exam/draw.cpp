#include "exam/draw.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace tentor {

DrawnExam drawExam(const ExamBank& bank, const RandomBelow& random) {
    DrawnExam exam;
    exam.profile = bank.profile;
    exam.path = bank.path;
    exam.profileSha256 = bank.profileSha256;
    exam.profileBytes = bank.profileBytes;
    for (int t = 0; t < bank.topics.size() && t < bank.profile.topics.size(); ++t) {
        const QList<BankQuestion>& pool = bank.topics[t].questions;
        const ProfileTopic& topic = bank.profile.topics[t];
        // The first `count` places of a partial Fisher-Yates shuffle over the
        // question numbers: every choice and order equally likely.
        QList<int> order(pool.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        const int count = std::min(topic.questions, int(pool.size()));
        for (int i = 0; i < count; ++i) {
            const int pick = i + random(int(order.size()) - i);
            std::swap(order[i], order[pick]);
            const BankQuestion& q = pool[order[i]];
            exam.questions.append({q.question, q.origin, t, topic.points});
        }
    }
    return exam;
}

Exam examOf(const DrawnExam& drawn) {
    Exam exam{drawn.profileSha256, {}, drawn.profileBytes};
    const QDir folder = QFileInfo(drawn.path).absoluteDir();
    for (int i = 0; i < drawn.questions.size() && i < SlotCount; ++i) {
        const DrawnQuestion& d = drawn.questions[i];
        ExamQuestion q;
        q.slot = i + 1;
        q.question = d.question.question;
        for (int n = 1; n <= d.question.answerCount && n <= MaxAnswers; ++n)
            q.answers.append(d.question.answers[n]);
        q.key = d.question.correctLetter;
        q.explanation = d.question.explanation;
        if (d.topic >= 0 && d.topic < drawn.profile.topics.size())
            q.topic = drawn.profile.topics[d.topic].name;
        q.sourceFile = QDir::cleanPath(folder.absoluteFilePath(d.origin.file));
        q.sourceSlot = d.origin.slot;
        q.points = d.points;
        exam.questions.append(q);
    }
    return exam;
}

QList<TopicScore> topicScores(const DrawnExam& exam, const BookLetters& letters) {
    QList<TopicScore> scores;
    for (const ProfileTopic& topic : exam.profile.topics)
        scores.append({topic.name, 0, 0});
    for (int i = 0; i < exam.questions.size() && i < SlotCount; ++i) {
        const DrawnQuestion& q = exam.questions[i];
        if (q.topic < 0 || q.topic >= scores.size())
            continue;
        TopicScore& score = scores[q.topic];
        score.total += q.points;
        const SlotLetters& slot = letters[i + 1];
        if (slot.loaded && !isWrong(slot))
            score.points += q.points;
    }
    return scores;
}

} // namespace tentor
