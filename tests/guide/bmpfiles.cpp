#include "bmpfiles.h"

#include <QtEndian>

namespace {

void put16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian<quint16>(v, c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}

qint64 maskBytes(const BmpHeader& h) {
    return h.compression == 3 && h.infoSize == 40 ? 12 : 0;
}

} // namespace

qint64 bmpTableBytes(const BmpHeader& h) {
    if (h.bits > 8)
        return 0;
    const qint64 entries = h.coloursUsed ? h.coloursUsed : qint64(1) << h.bits;
    return entries * (h.infoSize == 12 ? 3 : 4);
}

qint64 bmpPixelStart(const BmpHeader& h) {
    return h.pixelStart >= 0 ? h.pixelStart : 14 + h.infoSize + maskBytes(h) + bmpTableBytes(h);
}

qint64 bmpRowBytes(const BmpHeader& h) {
    return (qint64(h.width) * h.bits + 31) / 32 * 4;
}

QByteArray bmpHeaderBytes(const BmpHeader& h) {
    QByteArray b = h.signature;
    put32(b, 0);
    put32(b, 0);
    put32(b, quint32(bmpPixelStart(h)));
    put32(b, h.infoSize);
    if (h.infoSize == 12) {
        put16(b, quint16(h.width));
        put16(b, quint16(h.height));
        put16(b, h.planes);
        put16(b, h.bits);
        return b;
    }
    put32(b, quint32(h.width));
    put32(b, quint32(h.height));
    put16(b, h.planes);
    put16(b, h.bits);
    put32(b, h.compression);
    put32(b, h.imageSize);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, h.coloursUsed);
    put32(b, 0);
    if (h.infoSize > 40)
        b.append(QByteArray(h.infoSize - 40, '\0'));
    if (maskBytes(h)) {
        put32(b, h.bits == 16 ? 0xf800 : 0xff0000);
        put32(b, h.bits == 16 ? 0x07e0 : 0x00ff00);
        put32(b, h.bits == 16 ? 0x001f : 0x0000ff);
    }
    return b;
}

QByteArray bmpFile(const BmpHeader& h, const QByteArray& pixels, qint64 pixelBytes) {
    QByteArray b = bmpHeaderBytes(h);
    const qint64 entries = bmpTableBytes(h) / (h.infoSize == 12 ? 3 : 4);
    for (qint64 i = 0; i < entries; ++i) {
        const char grey = char(entries > 1 ? i * 255 / (entries - 1) : 0);
        b.append(grey).append(grey).append(grey);
        if (h.infoSize != 12)
            b.append('\0');
    }
    b = b.leftJustified(bmpPixelStart(h), '\0', true);
    b += pixels.leftJustified(pixelBytes, '\0', true);
    return b;
}
