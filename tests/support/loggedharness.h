#pragma once

#include "exam/answerorder.h"
#include "exam/resultslog.h"
#include "windowfixture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace tentor::test {

// A profile of two topics: "Procedures" draws 3 questions (2 points each)
// from procedures.tnr, "Regels" 2 (1 point) from regels.tnr; passed with at
// least passPoints points. With minutes above 0 it sets the exam's time.
QByteArray twoTopicProfile(int minutes = 0, int passPoints = 6,
                           const QByteArray& name = "Oefenexamen marifonie");

// count questions "<prefix> N?" with the answers "goed" and "fout", key A.
QByteArray topicExam(const QByteArray& prefix, int count);

// A random source that draws the same again for the same seed.
RandomBelow seededRandom(quint32 seed);

// The SHA-256 of a file's bytes in hex, empty when it cannot be read.
QByteArray sha256Of(const QString& path);

// A main window whose results log lives in a folder of its own (logDir
// unless another folder is given).
struct LoggedHarness : Harness {
    explicit LoggedHarness(const QString& folder = {});

    LogContents log() const;
    void klaar();
    // Starts a quiz on the loaded exam and answers the given wrong slots B
    // (or leaves them open when listed in `open`), the others right.
    void answerQuiz(const QList<int>& wrong, const QList<int>& open = {});
    // answerQuiz, then "Klaar" and, in review, "Klaar" again.
    void quizWithWrong(const QList<int>& wrong, const QList<int>& open = {});
    // The slots whose tabs show, in the order they show.
    QList<int> tabs() const;
    // Writes procedures.tnr, regels.tnr and the two topics' profile
    // oefen.tnp into the exam folder, gives the profile's path and seeds the
    // draw with 1.
    QString writeTwoTopics(int minutes = 0);

    QTemporaryDir logDir;
};

} // namespace tentor::test
