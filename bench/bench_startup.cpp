// Creating and showing the main window (with its question book of 40 pages)
// against a bare QMainWindow with a menu and a tool bar, in the same run.
// Target: the main window takes at most twice the bare window's time.
//   QT_QPA_PLATFORM=offscreen bench_startup --benchmark_repetitions=9
// After the runs it prints the ratio of the two medians.

#include "app/tentorform.h"
#include "recordingdesktop.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace tentor;

namespace {

// Only creating and showing is timed; each window is destroyed with the clock stopped.
void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto* window = new QMainWindow;
        for (const char* title : {"Examen", "Start", "Help"}) {
            QMenu* menu = window->menuBar()->addMenu(QString::fromLatin1(title));
            menu->addAction(QStringLiteral("Een"));
            menu->addSeparator();
            menu->addAction(QStringLiteral("Twee"));
        }
        QToolBar* bar = window->addToolBar(QStringLiteral("Functie-balk"));
        for (const char* caption :
             {"Inlezen", "Afdrukken", "Doorkijken", "Overhoren", "Wegwijzer", "Reclame"})
            bar->addAction(QString::fromLatin1(caption));
        window->resize(592, 400);
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

void BM_TentorForm(benchmark::State& state) {
    RecordingDesktop desktop;
    for (auto _ : state) {
        auto* form = new TTentorForm(desktop);
        form->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form->isVisible());
        state.PauseTiming();
        delete form;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TentorForm)->Unit(benchmark::kMillisecond);

// Keeps the median of each benchmark to compare them at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const bool median = run.aggregate_name == "median";
            if (median ||
                (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.function_name)))
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void printRatio() const {
        const auto bare = medians_.find("BM_BareMainWindow");
        const auto form = medians_.find("BM_TentorForm");
        if (bare == medians_.end() || form == medians_.end() || bare->second <= 0)
            return;
        std::printf("TTentorForm / bare QMainWindow (medians): %.2f (target at most 2)\n",
                    form->second / bare->second);
    }

private:
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
