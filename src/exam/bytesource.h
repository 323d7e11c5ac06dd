#pragma once

#include <QByteArrayView>

#include <memory>

class QIODevice;

namespace tentor {

// Reads a device in large chunks. A read that delivers nothing ends the
// source: 0 bytes is the end, -1 a read error.
class ChunkedSource {
public:
    static constexpr qsizetype ChunkBytes = 64 * 1024;

    explicit ChunkedSource(QIODevice& device);
    ~ChunkedSource();

    // The next chunk, or an empty view once the source has ended. The view
    // stays valid until the next call.
    QByteArrayView next();
    bool failed() const { return failed_; }

private:
    QIODevice& device_;
    std::unique_ptr<char[]> buffer_;
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace tentor
