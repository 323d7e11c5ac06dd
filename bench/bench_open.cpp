// Reading the largest exam (40 questions, every text 65,536 bytes:
// bench/benchsupport.cpp) with loadFile, which fills the 40 pages, against
// the reader alone on the same file, in the same run.
// Target: loadFile takes at most twice the reader's time, also with a results
// log that holds a record of the exam. The exam is hashed only when a results
// record needs it (the log's index holds a record of an exam of its size), and
// then only once per file: its digest is remembered in
// the user's cache (exam/digestcache.h), so opening the same file again takes
// it from there. Each question's identity is made only when it is first asked
// for (ExamQuestion::sha256()).
//   BM_LoadFile                 no results log: nothing needs the digest
//   BM_LoadFileWithResultsLog   a log with a record of another exam (warm cache)
//   BM_LoadFileWithRecord       a log with a record of this exam (warm cache)
//   BM_LoadFileFirstOpen        the same, every opening the file's first
//                               (the cache emptied before each): hashed
//   BM_LoadFileFirstOpenOtherExams  every opening the file's first, with a log
//                               of records of other exams only
//   QT_QPA_PLATFORM=offscreen bench_open --benchmark_repetitions=9
// The cache lives in a temporary folder of the run (XDG_CACHE_HOME).

#include "app/tentorform.h"
#include "benchsupport.h"
#include "exam/examreader.h"
#include "exam/resultslog.h"
#include "recordingdesktop.h"
#include "system/sha256.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace tentor;
using namespace tentor::bench;

namespace {

QString writeExam(const QTemporaryDir& dir) {
    QString path = dir.filePath(QStringLiteral("groot.tnr"));
    QFile file(path);
    const QByteArray bytes = maximalExam();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void BM_Reader(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeExam(dir);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the exam");
            return;
        }
        const ReadResult result = readExam(file);
        benchmark::DoNotOptimize(result.loadedCount);
    }
}
BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond);

// Shown, in idle mode, as after start-up.
void BM_LoadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeExam(dir);
    RecordingDesktop desktop;
    TTentorForm form(desktop);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.loadFile(path);
        benchmark::DoNotOptimize(form.Vragen->Sheets[40]->Loaded);
    }
    if (!form.Vragen->Sheets[40]->Loaded || !desktop.messages.isEmpty())
        state.SkipWithError("the exam was not read whole");
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

// A results log in dir holding one record, of the largest exam or of another
// (of another size), as the program writes them: with the exam's size.
bool writeLog(const QTemporaryDir& dir, bool ofThisExam) {
    Attempt attempt;
    attempt.time = QDateTime::currentDateTimeUtc();
    attempt.kind = KindExam;
    attempt.verdict = QStringLiteral("1 fout");
    attempt.errors = 1;
    if (ofThisExam) {
        Sha256 hash;
        hash.addData(maximalExam());
        attempt.file = QStringLiteral("groot.tnr");
        attempt.sha256 = hash.hexResult();
        attempt.bytes = maximalExam().size();
        for (int slot = 1; slot <= 40; ++slot)
            attempt.addAnswered({slot, slot == 7 ? 'B' : 'A', 'A'});
    } else {
        attempt.file = QStringLiteral("ander.tnr");
        attempt.sha256 = QByteArray(64, 'a');
        attempt.bytes = 12345;
    }
    return bool(ResultsLog(dir.path()).append(attempt));
}

void loadWithLog(benchmark::State& state, bool ofThisExam, Cache cache) {
    QTemporaryDir dir;
    const QString path = writeExam(dir);
    if (!writeLog(dir, ofThisExam) || !waitUntilSettled(path)) {
        state.SkipWithError("cannot write the results log or the exam");
        return;
    }
    RecordingDesktop desktop;
    TTentorForm form(desktop);
    form.setResultsFolder(dir.path());
    form.show();
    QCoreApplication::processEvents();
    form.loadFile(path); // the first opening: hashed (when a record needs it), remembered
    for (auto _ : state) {
        forgetDigestsWhenCold(state, cache);
        form.loadFile(path);
        benchmark::DoNotOptimize(form.LastAttempt);
    }
    // Hashed for a record of this exam only.
    if (form.ExamSha256.size() != (ofThisExam ? 64 : 0) || !desktop.messages.isEmpty() ||
        form.LastAttempt.has_value() != ofThisExam ||
        (ofThisExam && form.LastAttempt->wrongSlots() != QList<int>{7}))
        state.SkipWithError("the exam was not read, or its last attempt not found");
}

void BM_LoadFileWithResultsLog(benchmark::State& state) {
    loadWithLog(state, false, Cache::Warm);
}
BENCHMARK(BM_LoadFileWithResultsLog)->Unit(benchmark::kMillisecond);

void BM_LoadFileWithRecord(benchmark::State& state) {
    loadWithLog(state, true, Cache::Warm);
}
BENCHMARK(BM_LoadFileWithRecord)->Unit(benchmark::kMillisecond);

void BM_LoadFileFirstOpen(benchmark::State& state) {
    loadWithLog(state, true, Cache::Cold);
}
BENCHMARK(BM_LoadFileFirstOpen)->Unit(benchmark::kMillisecond);

void BM_LoadFileFirstOpenOtherExams(benchmark::State& state) {
    loadWithLog(state, false, Cache::Cold);
}
BENCHMARK(BM_LoadFileFirstOpenOtherExams)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const OwnDigestCache cacheHome;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"BM_LoadFile", "BM_Reader", "target: ratio at most 2"},
         {"BM_LoadFileWithResultsLog", "BM_Reader", "target: ratio at most 2"},
         {"BM_LoadFileWithRecord", "BM_Reader", "target: ratio at most 2"},
         {"BM_LoadFileFirstOpen", "BM_Reader", "hashed: the file's first opening"},
         {"BM_LoadFileFirstOpenOtherExams", "BM_Reader", "target: ratio at most 2"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
