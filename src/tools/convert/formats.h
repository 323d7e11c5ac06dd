#pragma once

#include "tools/convert/quiz.h"

class QIODevice;

namespace tentor::convert {

// What a writer made.
struct Written {
    QByteArray bytes;
    int count = 0; // questions written
    // Only from writeTnr: the questions as Tentor's reader reads them back
    // from bytes, every replacement made.
    QList<QuizQuestion> asRead;
};

// .tnr: what Tentor shows. The program's own reader reads the file (the
// first 40 questions); texts decoded as the program shows them, a carriage
// return as a line break. readError is set when the device failed part-way.
QList<QuizQuestion> readTnr(QIODevice& source, ConvertWarnings& warnings, bool& readError);

// .tnr for Tentor: Windows-1252, CR LF, "A. " before each answer, "*X" key
// lines. A character that Tentor would show otherwise is replaced by its
// plain form; a question with more than five answers, or beyond the
// fortieth, is left out; each with a warning at the question's line.
Written writeTnr(const QList<QuizQuestion>& questions, ConvertWarnings& warnings);

// Aiken: the question on one line, "A. " or "A) " before each answer, then
// "ANSWER: X".
QList<QuizQuestion> readAiken(const QByteArray& bytes, ConvertWarnings& warnings);
Written writeAiken(const QList<QuizQuestion>& questions, ConvertWarnings& warnings);

// GIFT: "::title:: text {=right ~wrong}", questions apart by an empty line;
// only multiple choice with one right answer is taken.
QList<QuizQuestion> readGift(const QByteArray& bytes, ConvertWarnings& warnings);
Written writeGift(const QList<QuizQuestion>& questions, ConvertWarnings& warnings);

// Moodle XML: <quiz> with <question type="multichoice"> elements; the HTML of
// the texts as plain text.
QList<QuizQuestion> readMoodleXml(const QByteArray& bytes, ConvertWarnings& warnings);
Written writeMoodleXml(const QList<QuizQuestion>& questions, ConvertWarnings& warnings);

} // namespace tentor::convert
