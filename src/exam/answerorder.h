#pragma once

#include "exam/examreader.h"
#include "exam/onebased.h"

#include <QByteArray>
#include <QList>

#include <functional>

// The order in which a quiz shows the answers of a question. Qt Core only.

namespace tentor {

// Row r of a question shows the file's answer order[r].
using AnswerOrder = OneBased<quint8, MaxAnswers>;

// Every answer on its own row: 1, 2, 3, 4, 5.
AnswerOrder fileOrder();

// A number from 0 to bound - 1; bound is at least 1.
using RandomBelow = std::function<int(int bound)>;

// True when an answer (8-bit exam text) points at the others: "alle
// bovenstaande", "geen van beide", "A en B", or any other letter A to E
// standing on its own. Such answers only make sense in the file's order.
bool answersReferToEachOther(const QList<QByteArray>& answers);

// The first `count` rows in a random order (each order equally likely), the
// rest as in the file; the file's order when the answers refer to each other.
AnswerOrder quizOrder(const QList<QByteArray>& answers, const RandomBelow& random);

} // namespace tentor
