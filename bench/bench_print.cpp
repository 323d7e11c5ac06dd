// Printing a 40-question exam to PDF through the printer channel: both
// documents, the question sheet and the answer key, from attaching the
// printer to handing each document over. Target: under half a second.
//   bench_print --benchmark_repetitions=5
// Prints examples/voorbeeld.tnr when it is there, else a generated exam of
// 40 questions with four answers each.

#include "exam/examreader.h"
#include "platform/printerchannel.h"
#include "print/printout.h"
#include "recordingdesktop.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tentor;

namespace {

QByteArray generatedExam() {
    QByteArray file;
    for (int i = 1; i <= SlotCount; ++i) {
        file += "Vraag " + QByteArray::number(i) +
                ": welk kanaal gebruikt een schip voor een oproep aan de haven, en wat\r\n"
                "zegt de marifonist als het bericht niet is verstaan? Kies het beste\r\n"
                "antwoord uit de vier hieronder.\r\n";
        for (char letter = 'A'; letter <= 'D'; ++letter)
            file += QByteArray(1, letter) + ". kanaal " + QByteArray::number(i + letter) +
                    ", met de roepnaam van het schip en daarna het woord herhaal\r\n";
        file += "*" + QByteArray(1, char('A' + i % 4)) + "\r\n";
    }
    return file;
}

Printout loadPrintout() {
    const QString sample = QFileInfo(QStringLiteral(__FILE__))
                               .dir()
                               .filePath(QStringLiteral("../examples/voorbeeld.tnr"));
    QByteArray bytes;
    QString path = QStringLiteral("/home/docent/examens/generated.tnr");
    QFile file(sample);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        path = QFileInfo(sample).absoluteFilePath();
    } else {
        bytes = generatedExam();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const ReadResult read = readExam(buffer);
    Printout printout{path, {}};
    for (int i = 1; i <= SlotCount; ++i) {
        const ReadSlot& slot = read.questions[i];
        if (!slot.loaded)
            continue;
        PrintedQuestion q{i, slot.question, {}, slot.correctLetter};
        for (int k = 1; k <= slot.answerCount; ++k)
            q.answers.append(slot.answers[k]);
        printout.questions.append(q);
    }
    return printout;
}

void BM_PrintExamToPdf(benchmark::State& state) {
    const Printout printout = loadPrintout();
    QTemporaryDir dir;
    RecordingDesktop desktop;
    int document = 0;
    desktop.printer = [&]() -> std::unique_ptr<PrintChannel> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath(QStringLiteral("print%1.pdf").arg(document++ % 2)));
        return std::make_unique<PrinterChannel>(std::move(printer));
    };
    for (auto _ : state)
        printExam(desktop, printout);
    state.counters["questions"] = double(printout.questions.size());
    state.counters["sheet_kB"] =
        double(QFileInfo(dir.filePath(QStringLiteral("print0.pdf"))).size()) / 1024;
}
BENCHMARK(BM_PrintExamToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
