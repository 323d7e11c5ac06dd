// Showing a question page of the largest exam there is (40 questions, every
// text 65,536 bytes: bench/benchsupport.cpp), against a page of the sample
// exam, in the same run:
//   FirstVisit  showing a page for the first time after the exam was read:
//               laying it out (measuring its six texts) and painting it;
//   Revisit     coming back to a page shown before, at the same width;
//   Resize      making the main window 37 pixels wider or narrower again while a
//               page shows (the page is laid out anew and painted).
// Targets on the largest exam: first visit under 100 ms, revisit under
// 10 ms, resize under 16 ms (one frame); the sample exam no slower than before.
//   QT_QPA_PLATFORM=offscreen bench_pages --benchmark_repetitions=9
// After the runs it prints the ratio of each largest-exam median to the
// sample exam's.

#include "app/tentorform.h"
#include "benchsupport.h"
#include "exam/examreader.h"
#include "platform/wrappedtext.h"
#include "recordingdesktop.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace tentor;
using namespace tentor::bench;

namespace {

enum class Exam { Sample, Maximal };

// The main window, shown at its own size, in browse mode with the exam read.
class Window {
public:
    explicit Window(Exam which) {
        const QByteArray bytes = which == Exam::Maximal ? maximalExam() : sampleExam();
        path_ = dir_.filePath(QStringLiteral("examen.tnr"));
        QFile file(path_);
        ok_ = !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
              file.write(bytes) == bytes.size();
        file.close();
        form_ = std::make_unique<TTentorForm>(desktop_);
        form_->show();
        QCoreApplication::processEvents();
        read();
        form_->Mode = mdBrowse;
        form_->Vragen->show();
        QCoreApplication::processEvents();
    }
    bool ok() const { return ok_ && form_->Vragen->Sheets[2]->Loaded; }
    // Reads the exam anew: every page is then unvisited.
    void read() {
        form_->loadFile(path_);
        QCoreApplication::processEvents();
    }
    // Shows page i as the navigation does, painted.
    void show(int i) {
        form_->Vragen->setActivePage(form_->Vragen->Sheets[i]);
        form_->LayoutActiveQuestion();
        QCoreApplication::processEvents();
    }
    TTentorForm& form() { return *form_; }

private:
    QTemporaryDir dir_;
    QString path_;
    bool ok_ = false;
    RecordingDesktop desktop_;
    std::unique_ptr<TTentorForm> form_;
};

void BM_FirstVisit(benchmark::State& state) {
    Window w(Exam(state.range(0)));
    if (!w.ok()) {
        state.SkipWithError("the exam was not read");
        return;
    }
    for (auto _ : state) {
        // After another page, with no word measured before, as in a fresh program.
        state.PauseTiming();
        w.read();
        w.show(1);
        WrappedText::forgetWidths();
        state.ResumeTiming();
        w.show(2);
    }
}

void BM_Revisit(benchmark::State& state) {
    Window w(Exam(state.range(0)));
    if (!w.ok()) {
        state.SkipWithError("the exam was not read");
        return;
    }
    w.show(1);
    w.show(2);
    int page = 2;
    for (auto _ : state) {
        page = 3 - page;
        w.show(page);
    }
}

void BM_Resize(benchmark::State& state) {
    Window w(Exam(state.range(0)));
    if (!w.ok()) {
        state.SkipWithError("the exam was not read");
        return;
    }
    w.show(2);
    // Wider, not narrower: the window is at its smallest already.
    const QSize narrow = w.form().size();
    const QSize wide = narrow + QSize(37, 0);
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        w.form().resize(toggle ? narrow : wide);
        QCoreApplication::processEvents();
    }
    state.counters["page px"] = w.form().Vragen->Sheets[2]->AnswerBox->geometry().bottom();
}

// The largest exam must read as promised: 40 questions, every text full.
bool maximalExamIsFull() {
    QByteArray bytes = maximalExam();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ReadResult r = readExam(buffer);
    if (r.loadedCount != SlotCount || r.shortened || r.more)
        return false;
    for (int i = 1; i <= SlotCount; ++i) {
        if (r.questions[i].question.size() != MaxTextBytes || r.questions[i].answerCount != 5)
            return false;
        for (int a = 1; a <= MaxAnswers; ++a)
            if (r.questions[i].answers[a].size() != MaxTextBytes)
                return false;
    }
    return true;
}

BENCHMARK(BM_FirstVisit)
    ->Arg(int(Exam::Sample))
    ->Arg(int(Exam::Maximal))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Revisit)
    ->Arg(int(Exam::Sample))
    ->Arg(int(Exam::Maximal))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize)
    ->Arg(int(Exam::Sample))
    ->Arg(int(Exam::Maximal))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!maximalExamIsFull()) {
        std::fprintf(stderr, "the largest exam does not read as 40 full questions\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"BM_FirstVisit/1", "BM_FirstVisit/0", "target: under 100 ms"},
                            {"BM_Revisit/1", "BM_Revisit/0", "target: under 10 ms"},
                            {"BM_Resize/1", "BM_Resize/0", "target: under 16 ms"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
