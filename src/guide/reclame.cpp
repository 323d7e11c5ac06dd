#include "guide/reclame.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace tentor {

namespace {

quint32 u16(QByteArrayView b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

quint32 u32(QByteArrayView b, qsizetype at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

qint32 i32(QByteArrayView b, qsizetype at) {
    return qint32(u32(b, at));
}

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

const QString NotValid = QStringLiteral("Bitmap image is not valid");

} // namespace

std::optional<BitmapLayout> checkBitmapHeader(QByteArrayView head, qint64 fileSize) {
    constexpr qint64 fileHeader = 14;
    if (head.size() < fileHeader + 4 || head.size() > fileSize || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const qint64 pixelStart = u32(head, 10);
    const qint64 infoSize = u32(head, 14);

    qint64 width = 0, height = 0;
    quint32 planes = 0, bits = 0, compression = Rgb, colours = 0, dataSize = 0;
    qint64 colourEntry = 4;
    qint64 masks = 0;
    if (infoSize == 12) { // the old core header
        if (head.size() < fileHeader + 12)
            return std::nullopt;
        width = u16(head, 18);
        height = u16(head, 20);
        planes = u16(head, 22);
        bits = u16(head, 24);
        colourEntry = 3;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 ||
               infoSize == 124) {
        if (head.size() < fileHeader + 40)
            return std::nullopt;
        width = i32(head, 18);
        height = i32(head, 22);
        planes = u16(head, 26);
        bits = u16(head, 28);
        compression = u32(head, 30);
        dataSize = u32(head, 34);
        colours = u32(head, 46);
        if (compression == BitFields && infoSize == 40)
            masks = 12;
    } else {
        return std::nullopt;
    }

    if (planes != 1 || width < 1 || height == 0)
        return std::nullopt;
    switch (compression) {
    case Rgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return std::nullopt;
        break;
    case Rle8:
    case Rle4:
        if (bits != (compression == Rle8 ? 8u : 4u) || height < 0)
            return std::nullopt;
        break;
    case BitFields:
        if (bits != 16 && bits != 32)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    const qint64 rows = height < 0 ? -height : height;

    // The colour table follows the header and must lie before the pixels.
    qint64 tableEntries = 0;
    if (bits <= 8) {
        const qint64 most = qint64(1) << bits;
        if (colours > most)
            return std::nullopt;
        tableEntries = colours ? colours : most;
    }
    const qint64 tableEnd = fileHeader + infoSize + masks + tableEntries * colourEntry;
    if (pixelStart < tableEnd || pixelStart > fileSize)
        return std::nullopt;

    // The picture as it will be held in memory: one byte per pixel up to
    // 8 bits (a bit for monochrome), four bytes above, rows of whole words.
    // The row alone is checked first, so that the product cannot overflow.
    const qint64 memoryRow = bits == 1   ? (width + 31) / 32 * 4
                             : bits <= 8 ? (width + 3) / 4 * 4
                                         : width * 4;
    if (memoryRow > MaxBitmapBytes || memoryRow * rows > MaxBitmapBytes)
        return std::nullopt;

    qint64 pixelBytes = 0;
    if (compression == Rle8 || compression == Rle4) {
        pixelBytes = dataSize ? qint64(dataSize) : fileSize - pixelStart;
    } else {
        const qint64 fileRow = (width * bits + 31) / 32 * 4; // never above memoryRow
        pixelBytes = fileRow * rows;
    }
    if (pixelBytes > MaxBitmapBytes || pixelBytes > fileSize - pixelStart)
        return std::nullopt;
    const bool runLength = compression == Rle8 || compression == Rle4;
    return BitmapLayout{pixelStart + pixelBytes, int(width), int(rows), runLength};
}

QImage loadBitmap(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TentorError(NotValid);
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(qMin(fileSize, BitmapHeadBytes));
    const std::optional<BitmapLayout> layout = checkBitmapHeader(head, fileSize);
    if (!layout)
        throw TentorError(NotValid);
    const qint64 needed = layout->bytes;
    // Decode from the header just checked and the pixels after it, as read
    // now; the file itself may change meanwhile.
    QByteArray bytes = head;
    if (needed > bytes.size())
        bytes += file.read(needed - bytes.size());
    else
        bytes.truncate(needed);
    if (bytes.size() != needed)
        throw TentorError(NotValid);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(int(MaxBitmapBytes / (1024 * 1024)));
    // Run-length data may skip pixels, which the reader leaves as they were
    // in memory; start from a blank picture that it fills in.
    QImage image;
    if (layout->runLength) {
        image = QImage(layout->width, layout->height, QImage::Format_Indexed8);
        image.fill(0);
    }
    if (!reader.read(&image) || image.isNull())
        throw TentorError(NotValid);
    return image;
}

TReclameForm::TReclameForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("OMVA reclame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(ScrollBox);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(0, 0);
    ScrollBox->setWidget(Image1);

    const QScreen* screen = QGuiApplication::primaryScreen();
    move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
    resize(320, 240);
    setWindowState(Qt::WindowMaximized);

    // Escape closes the window as its close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TReclameForm::loadPicture(const QString& path) {
    const QImage picture = loadBitmap(path);
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setFixedSize(picture.size());
}

} // namespace tentor
