#include "exam/bytesource.h"

#include <QIODevice>

#include <algorithm>

namespace tentor {

namespace {

// The first buffer: all that is left of a device of known size (one byte
// more, so the read that finds the end needs no second buffer), or a small
// one on a sequential device.
qsizetype firstCapacity(const QIODevice& device) {
    if (device.isSequential())
        return ChunkedSource::FirstChunkBytes;
    const qint64 left = std::max<qint64>(0, device.size() - device.pos()) + 1;
    return qsizetype(std::min<qint64>(left, ChunkedSource::ChunkBytes));
}

} // namespace

ChunkedSource::ChunkedSource(QIODevice& device) : device_(device) {}

ChunkedSource::~ChunkedSource() = default;

qint64 ChunkedSource::left() const {
    return device_.isSequential() ? 0 : std::max<qint64>(0, device_.size() - device_.pos());
}

QByteArrayView ChunkedSource::next() {
    if (ended_)
        return {};
    if (!buffer_ || (filled_ && capacity_ < ChunkBytes)) {
        // The reads fill the buffer: a larger one takes fewer of them.
        capacity_ = buffer_ ? std::min(2 * capacity_, ChunkBytes) : firstCapacity(device_);
        buffer_.reset(new char[std::size_t(capacity_)]);
    }
    const qint64 n = device_.read(buffer_.get(), capacity_);
    if (n <= 0) {
        ended_ = true;
        failed_ = n < 0;
        return {};
    }
    filled_ = n == capacity_;
    return QByteArrayView(buffer_.get(), qsizetype(n));
}

} // namespace tentor
