#include "exam/bytesource.h"

#include <QIODevice>

#include <algorithm>

namespace tentor {

// The size of a device that has one is asked once, here: for a file it costs
// a system call.
ChunkedSource::ChunkedSource(QIODevice& device)
    : device_(device),
      left_(device.isSequential() ? 0 : std::max<qint64>(0, device.size() - device.pos())) {}

ChunkedSource::~ChunkedSource() = default;

QByteArrayView ChunkedSource::next() {
    if (ended_)
        return {};
    if (!buffer_) {
        // All that is left of a device of known size (one byte more, so that
        // the read that finds the end needs no other buffer), or a small one.
        capacity_ = device_.isSequential() ? FirstChunkBytes
                                           : qsizetype(std::min<qint64>(left_ + 1, ChunkBytes));
        buffer_.reset(new char[std::size_t(capacity_)]);
    } else if (filled_ && capacity_ < ChunkBytes) {
        // The reads fill the buffer: a larger one takes fewer of them.
        capacity_ = std::min(2 * capacity_, ChunkBytes);
        buffer_.reset(new char[std::size_t(capacity_)]);
    }
    const qint64 n = device_.read(buffer_.get(), capacity_);
    if (n <= 0) {
        ended_ = true;
        failed_ = n < 0;
        return {};
    }
    filled_ = n == capacity_;
    left_ = std::max<qint64>(0, left_ - n);
    return QByteArrayView(buffer_.get(), qsizetype(n));
}

} // namespace tentor
