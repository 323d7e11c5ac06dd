#pragma once

#include <QByteArray>

// Windows bitmap files built byte by byte, so that tests can craft headers
// that lie about their pixel data.
struct BmpHeader {
    quint32 infoSize = 40; // 12: the old core header
    qint32 width = 1;
    qint32 height = 1;
    quint16 planes = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 coloursUsed = 0;
    qint64 pixelStart = -1; // -1: right after the header and colour table
    QByteArray signature = "BM";
};

// The colour table's size in bytes that the header implies.
qint64 bmpTableBytes(const BmpHeader& h);
qint64 bmpPixelStart(const BmpHeader& h);
// The bytes of one row of pixels in the file.
qint64 bmpRowBytes(const BmpHeader& h);

// The file header and the information header (with the colour masks of a
// bit-field bitmap), nothing after.
QByteArray bmpHeaderBytes(const BmpHeader& h);

// A whole file: the headers, a grey colour table and pixels, padded with
// zeros or cut to pixelStart + pixelBytes.
QByteArray bmpFile(const BmpHeader& h, const QByteArray& pixels, qint64 pixelBytes);
