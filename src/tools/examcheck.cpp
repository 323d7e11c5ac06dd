#include "tools/examcheck.h"

#include "exam/texthelpers.h"

#include <QJsonArray>

#include <algorithm>
#include <map>
#include <set>

namespace tentor {

namespace {

QString quoted(QByteArrayView bytes) {
    return u'"' + fromAnsi(bytes.toByteArray()) + u'"';
}

QString letter(int n) {
    return QString(QChar(u'A' + n - 1));
}

QString partName(int part) {
    return part == QuestionPart ? QStringLiteral("de vraag")
                                : QStringLiteral("antwoord ") + letter(part);
}

// Finds what looks like UTF-8 in the raw bytes: a byte-order mark at the
// start, or a complete multi-byte sequence.
class Utf8Finder {
public:
    enum class Find { Nothing, ByteOrderMark, Sequence };

    // The first find, once; line is set to where it starts.
    Find scan(QByteArrayView bytes, qint64& line) {
        if (done_)
            return Find::Nothing;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (offset_ < 3) {
                bomSoFar_ = bomSoFar_ && c == "\xEF\xBB\xBF"[offset_];
                if (++offset_ == 3 && bomSoFar_) {
                    done_ = true;
                    line = 1;
                    return Find::ByteOrderMark;
                }
            }
            if (b == '\n')
                ++line_;
            if (need_ > 0 && b >= 0x80 && b <= 0xBF) {
                if (--need_ == 0) {
                    done_ = true;
                    line = start_;
                    return Find::Sequence;
                }
                continue;
            }
            need_ = b >= 0xC2 && b <= 0xDF   ? 1
                    : b >= 0xE0 && b <= 0xEF ? 2
                    : b >= 0xF0 && b <= 0xF4 ? 3
                                             : 0;
            start_ = line_;
        }
        return Find::Nothing;
    }

private:
    qint64 line_ = 1;
    qint64 start_ = 1;
    int need_ = 0;
    int offset_ = 0;
    bool bomSoFar_ = true;
    bool done_ = false;
};

class Checker : public ReadObserver {
public:
    QList<CheckWarning> warnings;
    QList<CheckWarning> encodingWarnings; // first among those of their line
    qint64 openQuestionLine = 0;          // first line with text after the last key line

    void warn(qint64 line, const QString& message) { warnings.append({line, message}); }

    void rawBytes(QByteArrayView bytes) override {
        qint64 line = 0;
        const Utf8Finder::Find find = utf8_.scan(bytes, line);
        if (find != Utf8Finder::Find::Nothing)
            encodingWarnings.append(
                {line, find == Utf8Finder::Find::ByteOrderMark
                           ? QStringLiteral("het bestand begint met een UTF-8-kenmerk (BOM); "
                                            "sla het op als DOS- of Windows-tekst")
                           : QStringLiteral("het bestand lijkt UTF-8: letters met accenten worden "
                                            "verkeerd getoond; sla het op als DOS- of "
                                            "Windows-tekst")});
    }

    void line(const ReadLine& l) override {
        if (l.droppedZero)
            warn(l.number, QStringLiteral("byte 0 in deze regel; die wordt overgeslagen"));
        if (l.shortened && shortenedParts_.insert({l.slot, l.part}).second)
            warn(l.number, QStringLiteral("%1 van vraag %2 is langer dan %3 bytes; de rest valt "
                                          "weg")
                               .arg(l.part == QuestionPart ? QStringLiteral("de vraagtekst")
                                                           : "antwoord " + letter(l.part))
                               .arg(l.slot)
                               .arg(MaxTextBytes));
        switch (l.kind) {
        case LineKind::AnswerStart:
            answerStart(l);
            break;
        case LineKind::Key:
            key(l);
            break;
        case LineKind::Text:
            text(l);
            break;
        }
        if (l.kind != LineKind::Key && !l.text.isEmpty() && openQuestionLine == 0)
            openQuestionLine = l.number;
    }

    void moreFollows(qint64 lineNumber) override {
        warn(lineNumber, QStringLiteral("meer dan %1 vragen: vanaf hier wordt niets meer "
                                        "ingelezen")
                             .arg(SlotCount));
    }

private:
    void answerStart(const ReadLine& l) {
        const QString start = quoted(l.text.first(2));
        if (l.text.size() >= 3 && l.text[2] != ' ' && l.text[2] != '\t')
            warn(l.number, QStringLiteral("geen spatie na %1: het teken %2 valt weg")
                               .arg(start, quoted(l.text.sliced(2, 1))));
        if (l.partEmpty)
            warn(l.number, QStringLiteral("%1 zonder tekst op dezelfde regel: van de volgende "
                                          "regel van antwoord %2 vallen de eerste drie tekens "
                                          "weg")
                               .arg(start, letter(l.part)));
    }

    void key(const ReadLine& l) {
        openQuestionLine = 0;
        const char k = l.keyLetter;
        const int n = int(static_cast<unsigned char>(k)) - 64;
        if (l.answerCount == 0)
            warn(l.number, QStringLiteral("vraag %1 heeft geen antwoorden").arg(l.slot));
        else if (k == ' ')
            warn(l.number, QStringLiteral("de sleutelletter is een spatie: schrijf de letter "
                                          "direct na de ster, zoals \"*a\""));
        else if (n < 1 || n > MaxAnswers)
            warn(l.number, QStringLiteral("sleutelletter %1 is geen antwoordletter (A tot en "
                                          "met E)")
                               .arg(quoted(QByteArrayView(&k, 1))));
        else if (n > l.answerCount)
            warn(l.number, QStringLiteral("sleutel %1 noemt geen antwoord: vraag %2 heeft alleen "
                                          "de antwoorden A tot en met %3")
                               .arg(letter(n))
                               .arg(l.slot)
                               .arg(letter(l.answerCount)));
    }

    void text(const ReadLine& l) {
        if (l.text.size() == 1 && l.text[0] == '*') {
            warn(l.number, QStringLiteral("losse \"*\" is geen sleutelregel: de vraag loopt door; "
                                          "schrijf de sleutelletter direct na de ster"));
            return;
        }
        if (l.text.size() < 2 || l.text[1] != '.')
            return;
        const char first = UpperAscii(l.text[0]);
        if (first < 'A' || first > 'F')
            return;
        const QString start = quoted(l.text.first(2));
        if (l.part == MaxAnswers)
            warn(l.number, QStringLiteral("na antwoord E begint geen antwoord meer: %1 wordt "
                                          "tekst van antwoord E")
                               .arg(start));
        else
            warn(l.number, QStringLiteral("%1 begint hier geen nieuw antwoord, want \"%2.\" wordt "
                                          "verwacht: de regel hoort bij %3")
                               .arg(start, letter(l.part + 1), partName(l.part)));
    }

    Utf8Finder utf8_;
    std::set<std::pair<int, int>> shortenedParts_;
};

} // namespace

CheckReport checkExam(QIODevice& source) {
    Checker checker;
    CheckReport report;
    report.result = readExam(source, &checker);
    const ReadResult& r = report.result;
    if (checker.openQuestionLine > 0 && !r.readError && r.loadedCount < SlotCount)
        checker.warn(checker.openQuestionLine,
                     QStringLiteral("vraag zonder sleutelregel aan het einde van het bestand: "
                                    "deze vraag wordt niet ingelezen"));
    report.warnings = checker.encodingWarnings + checker.warnings;
    std::stable_sort(report.warnings.begin(), report.warnings.end(),
                     [](const CheckWarning& a, const CheckWarning& b) { return a.line < b.line; });
    return report;
}

QString keyCounts(const ReadResult& result) {
    std::map<unsigned char, int> counts;
    for (unsigned char c = 'A'; c <= 'E'; ++c)
        counts[c] = 0;
    for (int i = 1; i <= result.loadedCount; ++i)
        ++counts[static_cast<unsigned char>(result.questions[i].correctLetter)];
    QStringList parts;
    const auto add = [&](unsigned char c, int n) {
        const QString name =
            c == ' ' ? QStringLiteral("spatie") : fromAnsi(QByteArray(1, static_cast<char>(c)));
        parts << QStringLiteral("%1 %2").arg(name).arg(n);
    };
    for (unsigned char c = 'A'; c <= 'E'; ++c)
        add(c, counts[c]);
    for (const auto& [c, n] : counts)
        if (c < 'A' || c > 'E')
            add(c, n);
    return parts.join(QStringLiteral(", "));
}

QJsonObject reportJson(const QString& path, const CheckReport& report) {
    const ReadResult& r = report.result;
    QJsonArray slotList;
    for (int i = 1; i <= r.loadedCount; ++i) {
        const ReadSlot& s = r.questions[i];
        QJsonArray answers;
        for (int n = 1; n <= s.answerCount; ++n)
            answers.append(fromAnsi(s.answers[n]));
        slotList.append(QJsonObject{{"slot", i},
                                    {"question", fromAnsi(s.question)},
                                    {"answers", answers},
                                    {"key", fromAnsi(QByteArray(1, s.correctLetter))}});
    }
    QJsonArray warnings;
    for (const CheckWarning& w : report.warnings)
        warnings.append(QJsonObject{{"line", double(w.line)}, {"message", w.message}});
    return QJsonObject{{"file", path},
                       {"slots", slotList},
                       {"more", r.more},
                       {"shortened", r.shortened},
                       {"warnings", warnings}};
}

} // namespace tentor
