// Laying out the shown question page (LayoutActiveQuestion) with a long
// question and five long answers, in browse mode, on a shown main window.
// It runs on every size change while the book shows. Target: under 1 ms median.
// BM_LayoutNewWidth gives the page another width before every layout, as a
// live resize does, so every text is broken into lines anew; BM_LayoutSameWidth
// lays the page out again at the width it has (coming back to a question).
//   QT_QPA_PLATFORM=offscreen bench_layout --benchmark_repetitions=9

#include "app/tentorform.h"
#include "recordingdesktop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tentor;

namespace {

QByteArray longText(const char* start, int words) {
    QByteArray text = start;
    for (int n = 0; n < words; ++n)
        text += n % 9 == 8 ? " marifoonkanaal" : " het schip meldt zich";
    return text;
}

QByteArray examWithLongAnswers() {
    QByteArray file = longText("Wat doet u", 60) + "\r\n" + longText("en daarna", 30) + "\r\n";
    for (char letter = 'A'; letter <= 'E'; ++letter)
        file += QByteArray(1, letter) + ". " + longText("Antwoord", 40) + "\r\n";
    file += "*C\r\n";
    return file;
}

void layoutBenchmark(benchmark::State& state, bool newWidth) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.tnr"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(examWithLongAnswers()) < 0) {
        state.SkipWithError("cannot write the exam");
        return;
    }
    file.close();
    RecordingDesktop desktop;
    TTentorForm form(desktop);
    form.show();
    QCoreApplication::processEvents();
    form.loadFile(path);
    form.Mode = mdBrowse;
    form.Vragen->show();
    form.Vragen->setActivePage(form.Vragen->Sheets[1]);
    form.LayoutActiveQuestion();
    if (!form.Vragen->Sheets[1]->AnswerButtons[5]->isVisible()) {
        state.SkipWithError("the page was not laid out");
        return;
    }
    TvragenSheet* page = form.Vragen->Sheets[1];
    const QSize wide = page->size();
    const QSize narrow = wide - QSize(37, 0);
    bool toggle = false;
    for (auto _ : state) {
        if (newWidth) {
            toggle = !toggle;
            page->resize(toggle ? narrow : wide);
        }
        form.LayoutActiveQuestion();
        benchmark::DoNotOptimize(page->AnswerBox->height());
    }
    state.counters["lines"] = double(page->QuestionLabel->height() + page->AnswerBox->height()) /
                              form.Vragen->fontMetrics().lineSpacing();
}

void BM_LayoutNewWidth(benchmark::State& state) {
    layoutBenchmark(state, true);
}
void BM_LayoutSameWidth(benchmark::State& state) {
    layoutBenchmark(state, false);
}
BENCHMARK(BM_LayoutNewWidth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutSameWidth)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
