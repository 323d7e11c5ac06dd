#include "exam/examrules.h"

#include "exam/texthelpers.h"

namespace tentor {

Grade gradeBook(const BookLetters& book) {
    Grade grade;
    for (int i = 1; i <= SlotCount; ++i) {
        if (book[i].loaded && isWrong(book[i])) {
            ++grade.errors;
            grade.wrongSlots.append(i);
        }
    }
    if (grade.errors > 0)
        grade.verdict = (grade.passed() ? QByteArray("Geslaagd met ") : QByteArray("Gezakt met ")) +
                        IntToText(grade.errors) + QByteArray(" fouten");
    return grade;
}

int nextWrongSlot(const BookLetters& book, int from, int step) {
    if (step != 1 && step != -1)
        return 0;
    for (int i = from + step; i >= 1 && i <= SlotCount; i += step) {
        if (isWrong(book[i]))
            return i;
    }
    return 0;
}

} // namespace tentor
