#pragma once

// Small devices for reading tests: one that fails after a number of reads,
// and one that makes a large file up as it is read.

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <functional>

namespace tentor::testing {

// Delivers data in pieces of at most piece bytes; after reads successful reads
// every further read fails.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray data, int reads, qint64 piece)
        : data_(std::move(data)), readsLeft_(reads), piece_(piece) {}
    bool isSequential() const override { return true; }
    int readCalls = 0;

protected:
    qint64 readData(char* out, qint64 max) override {
        ++readCalls;
        if (readsLeft_-- <= 0)
            return -1;
        const qint64 n = std::min({max, piece_, qint64(data_.size()) - pos_});
        std::memcpy(out, data_.constData() + pos_, std::size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 pos_ = 0;
    int readsLeft_;
    qint64 piece_;
};

// size bytes: head, then filler repeated. Calls probe every 1024 reads.
class MadeUpDevice : public QIODevice {
public:
    MadeUpDevice(QByteArray head, char filler, qint64 size)
        : head_(std::move(head)), filler_(filler), size_(size) {}
    bool isSequential() const override { return true; }
    qint64 delivered() const { return pos_; }
    std::function<void()> probe;

protected:
    qint64 readData(char* out, qint64 max) override {
        if (probe && ++reads_ % 1024 == 0)
            probe();
        const qint64 n = std::min(max, size_ - pos_);
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = pos_ + i;
            if (at >= qint64(head_.size())) {
                std::memset(out + i, filler_, std::size_t(n - i));
                break;
            }
            out[i] = head_[at];
        }
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_;
    char filler_;
    qint64 size_;
    qint64 pos_ = 0;
    qint64 reads_ = 0;
};

} // namespace tentor::testing
