#include "exam/bytesource.h"

#include <QIODevice>

namespace tentor {

ChunkedSource::ChunkedSource(QIODevice& device) : device_(device), buffer_(new char[ChunkBytes]) {}

ChunkedSource::~ChunkedSource() = default;

QByteArrayView ChunkedSource::next() {
    if (ended_)
        return {};
    const qint64 n = device_.read(buffer_.get(), ChunkBytes);
    if (n <= 0) {
        ended_ = true;
        failed_ = n < 0;
        return {};
    }
    return QByteArrayView(buffer_.get(), qsizetype(n));
}

} // namespace tentor
