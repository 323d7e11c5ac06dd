#pragma once

// A slow, literal model of the exam reader for tests and the fuzzer: one byte
// at a time, whole lines in memory, texts cut at MaxTextBytes after joining.

#include "exam/accentfold.h"
#include "exam/examreader.h"
#include "exam/texthelpers.h"

namespace tentor::testing {

inline ReadResult naiveRead(QByteArrayView bytes) {
    ReadResult r;
    int slotNo = 1;
    int part = 0;
    qsizetype pos = 0;
    for (;;) {
        QByteArray line;
        bool byLineFeed = false;
        while (pos < bytes.size()) {
            const char b = foldAccent(bytes[pos++]);
            if (b == '\r' || b == 0)
                continue;
            if (b == '\n') {
                byLineFeed = true;
                break;
            }
            if (b == ' ' && line.isEmpty())
                continue;
            line += b;
        }
        bool key = false;
        if (line.size() >= 2) {
            if (part < MaxAnswers && UpperAscii(line[0]) == char('A' + part) && line[1] == '.')
                ++part;
            key = line[0] == '*';
        }
        ReadSlot& s = r.questions[slotNo];
        if (key) {
            s.correctLetter = UpperAscii(line[1]);
            s.loaded = true;
            r.loadedCount = slotNo;
            part = 0;
            if (++slotNo > SlotCount) {
                for (; pos < bytes.size(); ++pos) {
                    const char b = bytes[pos];
                    if (b != '\n' && b != '\r' && b != 0 && b != ' ') {
                        r.more = true;
                        break;
                    }
                }
                return r;
            }
        } else {
            QByteArray& text = part == 0 ? s.question : s.answers[part];
            if (part != 0 && text.isEmpty())
                text = line.mid(3);
            else if (text.isEmpty())
                text = line;
            else
                text += '\r' + line;
            if (text.size() > MaxTextBytes) {
                text.truncate(MaxTextBytes);
                r.shortened = true;
            }
            if (part != 0 && s.answerCount < part)
                s.answerCount = quint8(part);
        }
        if (!byLineFeed)
            return r;
    }
}

} // namespace tentor::testing
