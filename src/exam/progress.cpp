#include "exam/progress.h"

#include "exam/examrules.h"
#include "platform/ansi.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace tentor {

QString stateName(QuestionState state) {
    switch (state) {
    case QuestionState::New:
        return QStringLiteral("nieuw");
    case QuestionState::Red:
        return QStringLiteral("rood");
    case QuestionState::Yellow:
        return QStringLiteral("geel");
    case QuestionState::Green:
        return QStringLiteral("groen");
    }
    return {};
}

QChar stateLetter(QuestionState state) {
    switch (state) {
    case QuestionState::New:
        return u'N';
    case QuestionState::Red:
        return u'F';
    case QuestionState::Yellow:
        return u'E';
    case QuestionState::Green:
        return u'Z';
    }
    return u'?';
}

QByteArray questionOf(const Attempt& attempt, qsizetype index, const QList<Exam>& known) {
    QByteArray own = attempt.questionSha256(index);
    if (!own.isEmpty() || index < 0 || index >= attempt.answered.size())
        return own;
    for (const Exam& exam : known)
        if (exam.sha256 == attempt.sha256)
            if (const ExamQuestion* q = exam.inSlot(attempt.answered.at(index).slot))
                return q->sha256();
    return {};
}

QuestionProgress afterSitting(QuestionProgress progress, bool right) {
    ++progress.asked;
    if (!right) {
        ++progress.wrong;
        progress.rightSinceWrong = 0;
        progress.state = QuestionState::Red;
    } else {
        ++progress.rightSinceWrong;
        progress.state =
            progress.rightSinceWrong >= 2 ? QuestionState::Green : QuestionState::Yellow;
    }
    return progress;
}

namespace {

// The one walk over the sittings: each record in the order of time (the
// file's order breaking ties), each question it asked known by a dense
// number from `idOf` (negative: unknown), stepped once a sitting, wrong if
// any answer to it was.
template <typename IdOf>
void foldSittings(const QList<Attempt>& attempts, IdOf idOf, QList<QuestionProgress>& progress) {
    QList<qsizetype> order(attempts.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    const bool sorted =
        std::is_sorted(attempts.begin(), attempts.end(),
                       [](const Attempt& a, const Attempt& b) { return a.time < b.time; });
    if (!sorted)
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return attempts.at(a).time < attempts.at(b).time;
        });

    QList<qint8> sitting; // by id: -1 not asked in this record, 0 wrong, 1 right
    QList<int> asked;     // the ids this record asked
    for (const qsizetype index : order) {
        const Attempt& attempt = attempts.at(index);
        asked.clear();
        for (qsizetype n = 0; n < attempt.answered.size(); ++n) {
            const AnsweredSlot& slot = attempt.answered.at(n);
            const int id = idOf(attempt, n);
            if (id < 0)
                continue;
            if (id >= progress.size())
                progress.resize(id + 1);
            if (id >= sitting.size())
                sitting.resize(id + 1, qint8(-1));
            const qint8 right = isWrong(slot.given, slot.key) ? 0 : 1;
            if (sitting[id] < 0) {
                sitting[id] = right;
                asked.append(id);
            } else {
                sitting[id] = qint8(sitting[id] & right);
            }
        }
        for (const int id : asked) {
            progress[id] = afterSitting(progress[id], sitting[id] == 1);
            sitting[id] = -1;
        }
    }
}

} // namespace

ProgressMap progressOf(const QList<Attempt>& attempts, const QList<Exam>& known) {
    QHash<QByteArray, int> ids;
    QList<QByteArray> hashes;
    QList<QuestionProgress> progress;
    foldSittings(
        attempts,
        [&](const Attempt& attempt, qsizetype n) {
            const QByteArray question = questionOf(attempt, n, known);
            if (question.isEmpty())
                return -1;
            const auto it = ids.constFind(question);
            if (it != ids.constEnd())
                return it.value();
            const int id = int(hashes.size());
            ids.insert(question, id);
            hashes.append(question);
            return id;
        },
        progress);
    ProgressMap map;
    for (int id = 0; id < hashes.size(); ++id)
        map.insert(hashes.at(id), progress.value(id));
    return map;
}

QList<QuestionState> statesOf(const Exam& exam, const ProgressMap& progress) {
    QList<QuestionState> states;
    for (const ExamQuestion& q : exam.questions)
        states.append(progress.value(q.sha256()).state);
    return states;
}

QList<int> practiceChoice(const QList<QuestionState>& states, int limit) {
    QList<int> chosen;
    for (const QuestionState wanted :
         {QuestionState::Red, QuestionState::Yellow, QuestionState::New})
        for (int i = 0; i < states.size() && chosen.size() < limit; ++i)
            if (states.at(i) == wanted)
                chosen.append(i);
    return chosen;
}

QList<int> practiceSlots(const ExamProgress& progress) {
    QList<int> asked;
    for (const int n : practiceChoice(progress.states))
        if (n < progress.slotNumbers.size())
            asked.append(progress.slotNumbers.at(n));
    return asked;
}

bool isWholeExamKind(const QString& kind) {
    return kind == KindExam;
}

namespace {

// The points of a graded quiz: of its topics (an exam drawn from a profile).
int pointsOf(const Attempt& attempt) {
    int points = 0;
    for (const TopicScore& t : attempt.topics)
        points += t.points;
    return points;
}

} // namespace

Readiness readinessOf(const QList<QuestionState>& states, const QList<Attempt>& attempts,
                      const QByteArray& examSha256, const PassRule& rule) {
    Readiness r;
    r.questions = int(states.size());
    r.notGreen = int(std::count_if(states.begin(), states.end(),
                                   [](QuestionState s) { return s != QuestionState::Green; }));
    r.rule = rule;
    for (const Attempt& a : attemptsOn(attempts, examSha256)) {
        if (r.lastScores.size() == ReadinessSittings)
            break;
        if (isWholeExamKind(a.kind))
            r.lastScores.append(rule.byPoints ? pointsOf(a) : a.errors);
    }
    return r;
}

namespace {

QString timesText(int n) {
    return QStringLiteral("%1 keer").arg(n);
}

// "4", "4 en 7", "4, 7 en 2"
QString listText(const QList<int>& numbers) {
    QStringList parts;
    for (const int n : numbers)
        parts.append(QString::number(n));
    if (parts.size() <= 1)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" en ") + last;
}

} // namespace

QString readinessSentence(const Readiness& r) {
    QString questions;
    if (r.questions == 0)
        questions = QStringLiteral("Er zijn geen vragen");
    else if (r.notGreen == 0)
        questions = r.questions == 1
                        ? QStringLiteral("De vraag zit erin")
                        : QStringLiteral("Alle %1 vragen zitten erin").arg(r.questions);
    else if (r.notGreen == 1)
        questions = QStringLiteral("Nog 1 van de %1 vragen zit er niet in").arg(r.questions);
    else
        questions = QStringLiteral("Nog %1 van de %2 vragen zitten er niet in")
                        .arg(r.notGreen)
                        .arg(r.questions);

    QString sittings;
    const int n = int(r.lastScores.size());
    if (n == 0) {
        sittings = QStringLiteral("het hele examen is nog niet overhoord");
    } else {
        const bool byPoints = r.rule.byPoints;
        const int passed = int(std::count_if(r.lastScores.begin(), r.lastScores.end(), [&](int s) {
            return byPoints ? r.rule.passed(0, s) : r.rule.passed(s, 0);
        }));
        const QString which = n == 1 ? QStringLiteral("de laatste keer het hele examen")
                                     : QStringLiteral("de laatste %1 keer het hele examen").arg(n);
        QString outcome;
        if (n == 1)
            outcome = passed == 1 ? QStringLiteral("geslaagd") : QStringLiteral("gezakt");
        else if (passed == n)
            outcome = QStringLiteral("steeds geslaagd");
        else if (passed == 0)
            outcome = QStringLiteral("steeds gezakt");
        else
            outcome = QStringLiteral("%1 geslaagd en %2 gezakt")
                          .arg(timesText(passed), timesText(n - passed));
        const bool one = n == 1 && r.lastScores.first() == 1;
        const QString scores =
            byPoints ? (one ? QStringLiteral("1 punt")
                            : QStringLiteral("%1 punten").arg(listText(r.lastScores)))
                     : (one ? QStringLiteral("1 fout")
                            : QStringLiteral("%1 fouten").arg(listText(r.lastScores)));
        const QString rule =
            byPoints
                ? QStringLiteral("geslaagd met ten minste %1 punten").arg(r.rule.minimumPoints)
                : QStringLiteral("geslaagd met ten hoogste %1 fouten").arg(r.rule.maximumErrors);
        sittings =
            QStringLiteral("%1: %2 (%3, nieuwste eerst; %4)").arg(which, outcome, scores, rule);
    }
    return questions + QStringLiteral("; ") + sittings + u'.';
}

QString firstWords(const QString& text, int maxChars) {
    // Only the start is looked at: a text may be 65,536 characters long.
    const QString start = text.left(4 * qsizetype(maxChars) + 64);
    QString flat = start;
    for (QChar& c : flat)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    flat = flat.simplified();
    if (flat.size() <= maxChars)
        return start.size() == text.size() ? flat : flat + QStringLiteral("...");
    qsizetype cut = flat.lastIndexOf(u' ', maxChars);
    if (cut <= 0)
        cut = maxChars;
    return flat.left(cut) + QStringLiteral("...");
}

StateCounts addState(StateCounts c, QuestionState s) {
    switch (s) {
    case QuestionState::New:
        ++c.newCount;
        break;
    case QuestionState::Red:
        ++c.red;
        break;
    case QuestionState::Yellow:
        ++c.yellow;
        break;
    case QuestionState::Green:
        ++c.green;
        break;
    }
    return c;
}

StateCounts countStates(const QList<QuestionState>& states) {
    StateCounts c;
    for (const QuestionState s : states)
        c = addState(c, s);
    return c;
}

QString countsText(const StateCounts& c) {
    return QStringLiteral("%1 nieuw, %2 rood, %3 geel, %4 groen")
        .arg(c.newCount)
        .arg(c.red)
        .arg(c.yellow)
        .arg(c.green);
}

namespace {

// The first words of a question's 8-bit text, from its start only: a text
// may be 65,536 bytes long.
QString openingOf(const QByteArray& question) {
    const QByteArray start = question.left(1024);
    QString words = firstWords(fromAnsi(start));
    if (start.size() < question.size() && !words.endsWith(QStringLiteral("...")))
        words += QStringLiteral("...");
    return words;
}

} // namespace

ExamProgress examProgress(const QList<Attempt>& attempts, const Exam& exam, const PassRule& rule) {
    // Only the loaded questions are followed: a number for each distinct
    // one (a file may hold a question twice), found by its hash, or by its
    // slot in a record of this file written before the hashes.
    QHash<QByteArray, int> ids;
    QList<int> idOfSlot(SlotCount + 1, -1);
    QList<int> idOfQuestion;
    for (const ExamQuestion& q : exam.questions) {
        const auto it = ids.constFind(q.sha256());
        const int id = it != ids.constEnd() ? it.value() : int(ids.size());
        if (it == ids.constEnd())
            ids.insert(q.sha256(), id);
        idOfQuestion.append(id);
        if (q.slot >= 1 && q.slot <= SlotCount)
            idOfSlot[q.slot] = id;
    }
    QList<QuestionProgress> progress(ids.size());
    // The log's reader shares a hash between records: the same bytes (by
    // their address) are the same question, found without hashing again.
    QHash<const char*, int> byAddress;
    foldSittings(
        attempts,
        [&](const Attempt& attempt, qsizetype n) {
            const AnsweredSlot& slot = attempt.answered.at(n);
            const QByteArray own = attempt.questionSha256(n);
            if (!own.isEmpty()) {
                const auto known = byAddress.constFind(own.constData());
                if (known != byAddress.constEnd())
                    return known.value();
                const int id = ids.value(own, -1);
                if (byAddress.size() < 4096)
                    byAddress.insert(own.constData(), id);
                return id;
            }
            if (attempt.sha256 == exam.sha256 && slot.slot >= 1 && slot.slot <= SlotCount)
                return idOfSlot.at(slot.slot);
            return -1;
        },
        progress);

    ExamProgress p;
    for (qsizetype i = 0; i < exam.questions.size(); ++i) {
        const ExamQuestion& q = exam.questions.at(i);
        p.slotNumbers.append(q.slot > 0 ? q.slot : int(i) + 1);
        p.states.append(progress.at(idOfQuestion.at(i)).state);
        p.openings.append(openingOf(q.question));
    }
    p.counts = countStates(p.states);
    for (qsizetype i = 0; i < exam.questions.size(); ++i) {
        const QString& topic = exam.questions.at(i).topic;
        if (topic.isEmpty())
            continue;
        auto it = std::find_if(p.topics.begin(), p.topics.end(),
                               [&](const TopicCounts& t) { return t.topic == topic; });
        if (it == p.topics.end()) {
            p.topics.append({topic, {}});
            it = p.topics.end() - 1;
        }
        it->counts = addState(it->counts, p.states.at(i));
    }
    p.readiness = readinessOf(p.states, attempts, exam.sha256, rule);
    return p;
}

Exam bankExam(const ExamBank& bank) {
    Exam exam{bank.profileSha256, {}, bank.profileBytes};
    for (qsizetype t = 0; t < bank.topics.size(); ++t) {
        const QString topic =
            t < bank.profile.topics.size() ? bank.profile.topics.at(t).name : QString();
        for (const BankQuestion& b : bank.topics.at(t).questions) {
            ExamQuestion q;
            q.question = b.question.question;
            for (int n = 1; n <= b.question.answerCount && n <= MaxAnswers; ++n)
                q.answers.append(b.question.answers[n]);
            q.key = b.question.correctLetter;
            q.topic = topic;
            q.sourceFile = b.origin.file;
            q.sourceSlot = b.origin.slot;
            exam.questions.append(q);
        }
    }
    return exam;
}

} // namespace tentor
