// Throughput of the exam reader against a plain line-feed scan (memchr) over
// the same bytes, the limit any line-by-line reader can reach.
//   bench_reader --benchmark_repetitions=5

#include "exam/examreader.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace tentor;

namespace {

QByteArray textLine(QRandomGenerator& random) {
    static const char words[][12] = {"kanaal", "zestien", "marifoon", "schip", "roepnaam", "Mayday",
                                     "oproep", "de",      "het",      "een",   "bericht",  "haven"};
    QByteArray line;
    const int length = 40 + random.bounded(60);
    while (line.size() < length) {
        line += words[random.bounded(12)];
        line += ' ';
    }
    return line;
}

// Forty questions whose question and five answers each run past the text cap.
const QByteArray& cappedTexts() {
    static const QByteArray file = [] {
        QRandomGenerator random(1);
        QByteArray f;
        const auto text = [&](const QByteArray& first) {
            QByteArray part = first;
            qsizetype size = 0;
            while (size <= MaxTextBytes) {
                const QByteArray line = textLine(random);
                part += line + "\r\n";
                size += line.size() + 1;
            }
            return part;
        };
        for (int q = 1; q <= SlotCount; ++q) {
            f += text("");
            for (char letter = 'A'; letter <= 'E'; ++letter)
                f += text(QByteArray(1, letter) + ". ");
            f += "*" + QByteArray(1, char('A' + q % 5)) + "\r\n";
        }
        return f;
    }();
    return file;
}

// 256 MiB of text lines and not one key line.
const QByteArray& textLines() {
    static const QByteArray file = [] {
        QRandomGenerator random(2);
        QByteArray f;
        const qsizetype size = qsizetype(256) << 20;
        f.reserve(size + 200);
        while (f.size() < size)
            f += (random.bounded(8) == 0 ? "   " : "") + textLine(random) + "\r\n";
        f.truncate(size);
        return f;
    }();
    return file;
}

// A small exam of 1 KiB: a few questions of four answers each, the size of a
// typical file, where the reader's fixed cost per read shows.
const QByteArray& smallExam() {
    static const QByteArray file = [] {
        QRandomGenerator random(3);
        QByteArray f;
        for (int q = 0; f.size() < 1024; ++q) {
            f += textLine(random) + "\r\n";
            for (char letter = 'A'; letter <= 'D'; ++letter)
                f += QByteArray(1, letter) + ". " + textLine(random).left(30) + "\r\n";
            f += "*" + QByteArray(1, char('A' + q % 4)) + "\r\n";
        }
        f.truncate(1024);
        return f;
    }();
    return file;
}

using MakeFile = const QByteArray& (*)();

void readThroughDevice(benchmark::State& state, MakeFile make) {
    const QByteArray& file = make();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        ReadResult r = readExam(buffer);
        benchmark::DoNotOptimize(r.loadedCount);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * file.size());
}

void readInMemory(benchmark::State& state, MakeFile make) {
    const QByteArray& file = make();
    for (auto _ : state) {
        ExamReader reader;
        reader.feed(file);
        ReadResult r = reader.finish();
        benchmark::DoNotOptimize(r.loadedCount);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * file.size());
}

void scanLineFeeds(benchmark::State& state, MakeFile make) {
    const QByteArray& file = make();
    for (auto _ : state) {
        const char* p = file.constData();
        const char* const end = p + file.size();
        qint64 lines = 0;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * file.size());
}

// Prints the usual table, then each reader's speed as a share of the scan's,
// from the medians when there are repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.counters.count("bytes_per_second") == 0)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            speeds_[run.run_name.function_name] = run.counters.at("bytes_per_second");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %12s %12s %8s\n", "median throughput", "reader", "memchr scan",
                    "ratio");
        for (const auto& [name, speed] : speeds_) {
            const auto cut = name.find('/');
            if (name.compare(0, cut, "scan") == 0)
                continue;
            const auto scan = speeds_.find("scan" + name.substr(cut));
            if (scan == speeds_.end())
                continue;
            std::printf("%-34s %8.0f MB/s %7.0f MB/s %8.2f\n", name.c_str(), speed / 1e6,
                        scan->second / 1e6, speed / scan->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> speeds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("reader/capped_texts", readThroughDevice, cappedTexts);
    benchmark::RegisterBenchmark("reader_core/capped_texts", readInMemory, cappedTexts);
    benchmark::RegisterBenchmark("scan/capped_texts", scanLineFeeds, cappedTexts);
    benchmark::RegisterBenchmark("reader/text_lines_256MiB", readThroughDevice, textLines);
    benchmark::RegisterBenchmark("reader_core/text_lines_256MiB", readInMemory, textLines);
    benchmark::RegisterBenchmark("scan/text_lines_256MiB", scanLineFeeds, textLines);
    benchmark::RegisterBenchmark("reader/exam_1KiB", readThroughDevice, smallExam);
    benchmark::RegisterBenchmark("reader_core/exam_1KiB", readInMemory, smallExam);
    benchmark::RegisterBenchmark("scan/exam_1KiB", scanLineFeeds, smallExam);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
