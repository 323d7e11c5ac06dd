#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace tentor::test {

// Keeps a named pipe from blocking a test for good. After a grace period it
// opens the pipe's writing end whenever a reader waits on it, which lets the
// reader's blocked open() return (and its reads end at once). rescued() tells
// whether that was ever needed, that is, whether someone blocked on the pipe.
class PipeWatchdog {
public:
    explicit PipeWatchdog(QByteArray path,
                          std::chrono::milliseconds grace = std::chrono::milliseconds(2000))
        : path_(std::move(path)), thread_([this, grace] { run(grace); }) {}
    ~PipeWatchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    bool rescued() const { return rescued_; }

private:
    void run(std::chrono::milliseconds grace) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, grace, [this] { return stop_; }))
            return;
        while (!wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; })) {
            // Succeeds only while a reader has the pipe open or waits for it.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                rescued_ = true;
                ::close(fd);
            }
        }
    }

    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

} // namespace tentor::test
