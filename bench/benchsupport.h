#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tentor::bench {

// The largest exam the reader takes in: 40 questions of five answers, every
// text (the question and each answer) exactly MaxTextBytes long once read.
// The texts are lines of varied words, numbers and punctuation, some short,
// most long enough to wrap several times, so that the pages measure and
// paint thousands of lines. The same bytes every time.
QByteArray maximalExam();

// The sample exam shipped with the program (examples/voorbeeld.tnr).
QByteArray sampleExam();

// Prints Google Benchmark's console output and, after the runs, the ratio of
// the medians (the only run when there are no repetitions) of each pair of
// benchmarks given, all measured in this one run.
class RatioReporter : public ::benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string measured;
        std::string reference;
        std::string target; // what the ratio is held to, in words
    };
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void printRatios() const;

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> medians_; // by benchmark name, in nanoseconds
};

// This run's own temporary folder (removed at exit), for the files a
// benchmark makes, and the file in it that a program's output is sent to
// when only its cost matters.
std::string benchFolder();
std::string discardedOutput();

// Runs a program (arguments[0], the system's bytes) to its end, its standard
// output and error sent to discardedOutput(); its peak resident memory in
// KiB (the kernel's ru_maxrss), or -1 when it did not run or ended with an
// exit status above highestStatus.
long peakKiBOfRun(const std::vector<std::string>& arguments, int highestStatus);

// Waits (at most seconds) until a digest of the file at path made now would
// be remembered (exam/digestcache.h): a file just written is hashed again on
// every opening until it is older than the coarseness of file times.
bool waitUntilSettled(const QString& path, int seconds = 10);

// The remembered digests of this run in a folder of its own (XDG_CACHE_HOME),
// never the user's, for as long as it lives; made before the application.
class OwnDigestCache {
public:
    OwnDigestCache();

private:
    QTemporaryDir home_;
};

// Warm: the digests made in earlier rounds are remembered, as when a file is
// opened again; Cold: forgotten before each round, as at a file's first
// opening.
enum class Cache { Warm, Cold };

// Forgets every remembered digest when cache is Cold, outside the timing.
void forgetDigestsWhenCold(benchmark::State& state, Cache cache);

} // namespace tentor::bench
