#pragma once

#include "exam/digest.h"
#include "exam/examreader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The exam as read, kept whole from the moment it is read: every loaded
// question's texts and key, and room for what a question may carry beyond
// them. Qt Core only. The main window's slots keep their own flags and
// letters (Loaded, AnswerCount, CorrectLetter, GivenLetter); this is what
// goes beyond them, so that nothing needs to read the texts back from labels.

namespace tentor {

// One loaded question. Texts are 8-bit exam text as read: a single carriage
// return at each line break, never a byte 0.
struct ExamQuestion {
    int slot = 0; // its slot in the book, 1 to 40: the number on its tab
    QByteArray question;
    QList<QByteArray> answers; // answer 1 (A) first; answers.size() is the answer count
    char key = '?';            // the key letter as read; "?" means no key
    // Room for what follows; empty or as below when the source has none.
    QByteArray explanation; // why the key is right
    QString picture;        // a picture beside the question: a path, absolute or beside sourceFile
    QString topic;          // the topic it belongs to, for drawing exams by topic
    QString sourceFile;     // the file it was read from (the exam's own for a plain exam)
    int sourceSlot = 0;     // its slot in sourceFile
    int points = 1;         // what it weighs in grading

    // Its identity across files (questionSha256 of its texts as read), so
    // that the same question is known in an exam file, a drawn exam and a
    // drill. Made on the first call and kept: loading an exam hashes none of
    // its texts. Every user of a question's identity asks here.
    const QByteArray& sha256() const;
    // Gives it an identity known already (64 hex digits), as a fixture does.
    void setSha256(QByteArray sha256) { sha256_ = std::move(sha256); }

    // The text of answer n (1 to answers.size()); empty outside that range.
    QByteArray answer(int n) const {
        return n >= 1 && n <= answers.size() ? answers[n - 1] : QByteArray();
    }
    // Equal texts have equal identities: whether it was made yet is no part of it.
    friend bool operator==(const ExamQuestion& a, const ExamQuestion& b);

private:
    mutable QByteArray sha256_; // empty until sha256() makes it
};

// The identity of a question: SHA-256, as 64 lower-case hex digits, of its
// text and then each of its answers, every one followed by a byte 0 (a byte
// no text holds), exactly as the reader stored them. The key, the slot and
// the file are no part of it.
QByteArray questionSha256(QByteArrayView question, const QList<QByteArray>& answers);

// The digest questionSha256 makes its hash with: the system's SHA-256 unless
// a test counts the hashes through a digest of its own. Returns the one it
// replaces; an empty maker restores the system's.
DigestMaker setQuestionDigest(DigestMaker maker);

// The exam's path is the main window's ExamFile; each question names the
// file it came from.
struct Exam {
    QByteArray sha256; // of the file's bytes, 64 lower-case hex digits; empty without exam
    QList<ExamQuestion> questions; // the loaded questions, in slot order
    // How many bytes sha256 is of (the file's size, known without hashing);
    // -1 without exam. Set by the one who read the file.
    qint64 bytes = -1;

    // The question in book slot `slot`, or null when that slot holds none.
    const ExamQuestion* inSlot(int slot) const;
    friend bool operator==(const Exam&, const Exam&) = default;
};

// The loaded questions of a read exam, each in its slot, with the file they
// came from.
Exam examOf(const ReadResult& read, const QString& file, const QByteArray& sha256 = {});

} // namespace tentor
