#pragma once

#include <QByteArrayView>

#include <memory>

class QIODevice;

namespace tentor {

// Reads a device in chunks of up to ChunkBytes. A read that delivers nothing
// ends the source: 0 bytes is the end, -1 a read error. The buffer is sized
// to what is left of a device of known size, and on a sequential device starts
// small and doubles while the reads fill it, so a small file costs little.
class ChunkedSource {
public:
    static constexpr qsizetype ChunkBytes = 64 * 1024;
    static constexpr qsizetype FirstChunkBytes = 4 * 1024;

    explicit ChunkedSource(QIODevice& device);
    ~ChunkedSource();

    // The next chunk, or an empty view once the source has ended. The view
    // stays valid until the next call.
    QByteArrayView next();
    bool failed() const { return failed_; }
    // The bytes known to follow the last chunk: what is left of a device of
    // known size as it was at the start, 0 on a sequential device.
    qint64 left() const { return left_; }

private:
    QIODevice& device_;
    std::unique_ptr<char[]> buffer_;
    qint64 left_;
    qsizetype capacity_ = 0;
    bool filled_ = false; // the last read filled the buffer
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace tentor
