// The two paths of the Moodle XML reader against each other: wherever the
// fast path (expat) reads an input, it gives the same questions and warnings
// (text and line) as the Qt path; where it refuses one, it gives nothing.

#include "tools/convert/moodlexmlpaths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tentor::convert;

namespace {

struct Outcome {
    QList<QuizQuestion> questions;
    QList<ConvertWarning> warnings;
    qint64 count = 0;
};

bool operator==(const Outcome& a, const Outcome& b) {
    if (a.questions != b.questions || a.count != b.count || a.warnings.size() != b.warnings.size())
        return false;
    for (qsizetype i = 0; i < a.warnings.size(); ++i)
        if (a.warnings[i].line != b.warnings[i].line ||
            a.warnings[i].message != b.warnings[i].message)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Outcome qt, fast;
    ConvertWarnings qtWarnings, fastWarnings;
    readMoodleXmlByQt(input, qtWarnings, [&](QuizQuestion&& q) { qt.questions << q; });
    const ExpatRefusal refusal =
        readMoodleXmlByExpat(input, fastWarnings, [&](QuizQuestion&& q) { fast.questions << q; });
    qt.warnings = qtWarnings.listed();
    qt.count = qtWarnings.count();
    fast.warnings = fastWarnings.listed();
    fast.count = fastWarnings.count();
    const bool same =
        refusal == ExpatRefusal::None ? fast == qt : fast.questions.isEmpty() && fast.count == 0;
    if (!same) {
        std::fprintf(stderr, "fuzz_xmlpaths: the paths differ (refusal %d)\n", int(refusal));
        for (const Outcome* o : {&qt, &fast}) {
            std::fprintf(stderr, "%s: %d questions\n", o == &qt ? "qt" : "expat",
                         int(o->questions.size()));
            for (const ConvertWarning& w : o->warnings)
                std::fprintf(stderr, "  %lld: %s\n", static_cast<long long>(w.line),
                             qPrintable(w.message));
        }
        std::abort();
    }
    return 0;
}
