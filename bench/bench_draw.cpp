// Drawing and loading an exam from a profile against reading one exam file:
// the largest exam there is (bench/benchsupport.cpp) split into ten files of
// four questions, named by a profile of ten topics that each draw all four,
// read with loadProfile (profile, ten files, the draw, the 40 pages), against
// loadFile of the one file of the same total size, in the same run.
// Target: loadProfile takes at most twice loadFile's time. The files' digests
// (each drawn question's record names its file's) are remembered between
// openings (exam/digestcache.h), in a temporary cache folder of the run
// (XDG_CACHE_HOME); BM_LoadProfileFirstOpen empties it before each opening,
// so that every file is hashed.
//   QT_QPA_PLATFORM=offscreen bench_draw --benchmark_repetitions=9

#include "app/tentorform.h"
#include "benchsupport.h"
#include "exam/examreader.h"
#include "recordingdesktop.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace tentor;
using namespace tentor::bench;

namespace {

constexpr int Files = 10;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The exam's bytes cut after every fourth key line ("*" first on its line).
QList<QByteArray> splitExam(const QByteArray& bytes, int parts) {
    const int perPart = SlotCount / parts;
    QList<QByteArray> pieces;
    qsizetype start = 0;
    int keys = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end + 1;
        qsizetype first = at;
        while (first < end && bytes[first] == ' ')
            ++first;
        if (first < end && bytes[first] == '*' && ++keys % perPart == 0) {
            pieces.append(bytes.mid(start, end - start));
            start = end;
        }
        at = end;
    }
    if (start < bytes.size() && !pieces.isEmpty())
        pieces.last() += bytes.mid(start);
    return pieces;
}

struct Files10 {
    QTemporaryDir dir;
    QString exam;
    QString profile;
    bool ok = false;

    Files10() {
        const QByteArray whole = maximalExam();
        exam = dir.filePath(QStringLiteral("groot.tnr"));
        profile = dir.filePath(QStringLiteral("groot.tnp"));
        const QList<QByteArray> pieces = splitExam(whole, Files);
        if (pieces.size() != Files || !writeFile(exam, whole))
            return;
        QByteArray text = "[examen]\nnaam=Groot\n";
        qsizetype total = 0;
        for (int i = 0; i < Files; ++i) {
            const QString name = QStringLiteral("deel%1.tnr").arg(i + 1);
            QBuffer buffer;
            buffer.setData(pieces[i]);
            buffer.open(QIODevice::ReadOnly);
            if (readExam(buffer).loadedCount != SlotCount / Files ||
                !writeFile(dir.filePath(name), pieces[i]))
                return;
            total += pieces[i].size();
            text += "[onderwerp" + QByteArray::number(i + 1) + "]\nnaam=Deel " +
                    QByteArray::number(i + 1) + "\nbestanden=" + name.toUtf8() +
                    "\nvragen=" + QByteArray::number(SlotCount / Files) + "\n";
        }
        ok = total == whole.size() && writeFile(profile, text);
        for (int i = 0; ok && i < Files; ++i)
            ok = waitUntilSettled(dir.filePath(QStringLiteral("deel%1.tnr").arg(i + 1)));
    }
};

// The one exam file, or the profile over the ten files (each round draws anew).
void load(benchmark::State& state, bool profile, Cache cache = Cache::Warm) {
    Files10 files;
    if (!files.ok) {
        state.SkipWithError("cannot write the files");
        return;
    }
    RecordingDesktop desktop;
    TTentorForm form(desktop);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        forgetDigestsWhenCold(state, cache);
        if (profile)
            form.loadProfile(files.profile);
        else
            form.loadFile(files.exam);
        benchmark::DoNotOptimize(form.Vragen->Sheets[40]->Loaded);
    }
    if (!form.Vragen->Sheets[40]->Loaded || !desktop.messages.isEmpty())
        state.SkipWithError(desktop.messages.isEmpty()
                                ? "the exam was not read whole"
                                : qPrintable(desktop.messages.constFirst().text));
}

void BM_LoadFile(benchmark::State& state) {
    load(state, false);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
    load(state, true);
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfileFirstOpen(benchmark::State& state) {
    load(state, true, Cache::Cold);
}
BENCHMARK(BM_LoadProfileFirstOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const OwnDigestCache cacheHome;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"BM_LoadProfile", "BM_LoadFile", "target: ratio at most 2"},
                            {"BM_LoadProfileFirstOpen", "BM_LoadFile", "every file hashed"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
