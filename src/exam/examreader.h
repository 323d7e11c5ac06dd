#pragma once

#include "platform/onebased.h"

#include <QByteArray>

class QIODevice;

namespace tentor {

inline constexpr int SlotCount = 40;
inline constexpr int MaxAnswers = 5;
inline constexpr qsizetype MaxTextBytes = 65536;

// One question as the reader found it. Texts hold a single carriage return
// (byte 13) at each line break and never a byte 0.
struct ReadSlot {
    bool loaded = false;
    QByteArray question;
    OneBased<QByteArray, MaxAnswers> answers;
    quint8 answerCount = 0;
    char correctLetter = '?';
};

struct ReadResult {
    OneBased<ReadSlot, SlotCount> questions; // one per slot, 1 to 40
    int loadedCount = 0;    // slots 1 .. loadedCount are loaded
    bool more = false;      // text follows the fortieth key line
    bool shortened = false; // a text was cut at MaxTextBytes
    bool readError = false; // the source failed part-way
};

// Reads an exam from source (opened for reading) to its end or to the
// fortieth key line. Never fails on content.
ReadResult readExam(QIODevice& source);

} // namespace tentor
