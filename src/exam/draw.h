#pragma once

#include "exam/answerorder.h"
#include "exam/exam.h"
#include "exam/examrules.h"
#include "exam/profile.h"
#include "exam/resultslog.h"

#include <QList>
#include <QString>

// Drawing an exam from a bank: each topic's questions at random without
// repeats, the topics in the profile's order. Qt Core only.

namespace tentor {

struct DrawnQuestion {
    ReadSlot question;
    QuestionOrigin origin;
    int topic = 0; // index into the profile's topics
    int points = 1;
};

struct DrawnExam {
    ExamProfile profile;
    QString path;                   // of the profile
    QByteArray profileSha256;       // of the profile's bytes
    QList<DrawnQuestion> questions; // slot i holds questions[i - 1]
    qint64 profileBytes = -1;       // the profile's size (what profileSha256 is of)
};

// Draws anew with random (a number below its bound).
DrawnExam drawExam(const ExamBank& bank, const RandomBelow& random);

// The drawn exam as the exam the book holds: question i in slot i, with its
// topic's name, the file (beside the profile) and slot it came from and its
// points; the profile's SHA-256 as the exam's.
Exam examOf(const DrawnExam& drawn);

// Per topic of the drawn exam, in the profile's order, from the graded
// letters of its slots.
QList<TopicScore> topicScores(const DrawnExam& exam, const BookLetters& letters);

} // namespace tentor
