#include "benchsupport.h"

#include "exam/digestcache.h"
#include "exam/examreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace tentor::bench {

namespace {

// A small linear congruential generator: the same exam on every machine.
class Numbers {
public:
    quint32 next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state_ >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint64 state_ = 20261218;
};

constexpr std::array Words{"het",
                           "schip",
                           "meldt",
                           "zich",
                           "bij",
                           "de",
                           "verkeerspost",
                           "op",
                           "kanaal",
                           "zestien",
                           "marifoon",
                           "noodoproep",
                           "wordt",
                           "herhaald",
                           "driemaal",
                           "gevolgd",
                           "door",
                           "positie",
                           "aard",
                           "van",
                           "nood",
                           "benodigde",
                           "hulp",
                           "aantal",
                           "personen",
                           "aan",
                           "boord",
                           "zeilen",
                           "motor",
                           "vaarwater",
                           "stroming",
                           "windkracht",
                           "Beaufort",
                           "meteo",
                           "bericht",
                           "luisteren",
                           "wacht",
                           "antenne",
                           "Rijkswaterstaat",
                           "reddingsboot",
                           "een",
                           "is",
                           "niet",
                           "altijd",
                           "eerst",
                           "daarna",
                           "zonder",
                           "onderbreking",
                           "Onafhankelijkheidsverklaring",
                           "verplicht",
                           "toegestaan",
                           "verboden",
                           "binnen"};

constexpr std::array Tails{"", "", "", "", "", ",", ".", "?", ";", ":"};

// Text of exactly `bytes` bytes once read: lines joined by one line break,
// the first one after `prefix` in the file.
QByteArray text(Numbers& n, qsizetype bytes, const QByteArray& prefix) {
    QByteArray file = prefix;
    qsizetype length = 0;  // of the text as read
    qsizetype lineEnd = 0; // where the current line is to end
    bool lineStart = true;
    auto newLineEnd = [&] {
        // Mostly long paragraphs that wrap, now and then a short line.
        lineEnd = length + (n.below(8) == 0 ? 10 + n.below(40) : 200 + n.below(1800));
    };
    newLineEnd();
    while (length < bytes) {
        QByteArray word = Words[std::size_t(n.below(int(Words.size())))];
        if (n.below(12) == 0)
            word = QByteArray::number(n.below(100000));
        word += Tails[std::size_t(n.below(int(Tails.size())))];
        const qsizetype gap = lineStart ? 0 : 1;
        const qsizetype left = bytes - length;
        if (gap + word.size() >= left) {
            // The end: fill up to the byte.
            if (left == 1 && gap == 1)
                file += 'x';
            else
                file += QByteArray(gap, ' ') + QByteArray(left - gap, 'x');
            length = bytes;
            break;
        }
        if (!lineStart && length + gap + word.size() > lineEnd && left > 2 + word.size()) {
            file += "\r\n";
            ++length;
            lineStart = true;
            newLineEnd();
            continue;
        }
        if (gap)
            file += ' ';
        file += word;
        length += gap + word.size();
        lineStart = false;
    }
    return file + "\r\n";
}

} // namespace

QByteArray maximalExam() {
    Numbers n;
    QByteArray exam;
    for (int q = 1; q <= SlotCount; ++q) {
        exam += text(n, MaxTextBytes, QByteArray());
        for (int a = 0; a < MaxAnswers; ++a)
            exam += text(n, MaxTextBytes, QByteArray(1, char('A' + a)) + ". ");
        exam += "*" + QByteArray(1, char('A' + n.below(MaxAnswers))) + "\r\n";
    }
    return exam;
}

QByteArray sampleExam() {
    QFile file(QStringLiteral(TENTOR_EXAMPLES_DIR "/voorbeeld.tnr"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.run_name.str();
        if (run.aggregate_name == "median" ||
            (run.run_type == Run::RT_Iteration && !medians_.count(name)))
            medians_[name] =
                run.GetAdjustedRealTime() * (run.time_unit == ::benchmark::kMillisecond   ? 1e6
                                             : run.time_unit == ::benchmark::kMicrosecond ? 1e3
                                                                                          : 1.0);
    }
}

void RatioReporter::printRatios() const {
    for (const Ratio& r : ratios_) {
        const auto measured = medians_.find(r.measured);
        const auto reference = medians_.find(r.reference);
        if (measured == medians_.end() || reference == medians_.end() || reference->second <= 0)
            continue;
        std::printf("%s / %s (medians): %.2f; %s %.2f ms (%s)\n", r.measured.c_str(),
                    r.reference.c_str(), measured->second / reference->second, r.measured.c_str(),
                    measured->second / 1e6, r.target.c_str());
    }
}

std::string benchFolder() {
    static const QTemporaryDir folder;
    return QFile::encodeName(folder.path()).toStdString();
}

std::string discardedOutput() {
    return benchFolder() + "/uitvoer";
}

long peakKiBOfRun(const std::vector<std::string>& arguments, int highestStatus) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string discarded = discardedOutput();
    posix_spawn_file_actions_addopen(&actions, 1, discarded.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > highestStatus)
        return -1;
    return usage.ru_maxrss;
}

bool waitUntilSettled(const QString& path, int seconds) {
    for (int waited = 0; waited <= seconds * 1000; ++waited) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const std::optional<FileStamp> stamp = stampOf(file.handle());
        if (stamp && settledBy(*stamp, clockNs()))
            return true;
        QThread::msleep(1);
    }
    return false;
}

OwnDigestCache::OwnDigestCache() {
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.path()));
}

void forgetDigestsWhenCold(benchmark::State& state, Cache cache) {
    if (cache != Cache::Cold)
        return;
    state.PauseTiming();
    QFile::remove(DigestCache::defaultPath());
    state.ResumeTiming();
}

} // namespace tentor::bench
