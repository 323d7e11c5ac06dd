#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;

namespace tentor {

// The most pixel memory a bitmap may claim, in the file or once decoded.
inline constexpr qint64 MaxBitmapBytes = qint64(64) * 1024 * 1024;

// What a Windows bitmap file's header promises, once it has been checked.
struct BitmapLayout {
    qint64 bytes = 0; // from the start of the file to the end of the pixel data
    int width = 0;
    int height = 0;         // rows, whichever way they run
    bool runLength = false; // RLE4 or RLE8: the pixel data may skip pixels
    friend bool operator==(const BitmapLayout&, const BitmapLayout&) = default;
};

// Checks a bitmap file's header (head: its first bytes) against the file's
// size alone, before any memory is set aside for the picture. Nothing when
// the header cannot be trusted: not "BM", an unknown header or compression,
// a width or height out of range, pixel data or the decoded picture beyond
// MaxBitmapBytes, or pixel data or a colour table past the end of the file.
std::optional<BitmapLayout> checkBitmapHeader(QByteArrayView head, qint64 fileSize);

// The most bytes of a file that checkBitmapHeader() looks at.
inline constexpr qint64 BitmapHeadBytes = 14 + 124 + 12 + 256 * 4;

// Reads the Windows bitmap at path; throws TentorError("Bitmap image is not
// valid") when it cannot be read, is no bitmap or fails checkBitmapHeader().
QImage loadBitmap(const QString& path);

// The advertisement window: a plain top-level window, maximized, whose
// picture sits at its own size in the top-left corner, with scroll bars
// when it is larger than the window. Restored it is 320 x 240 at the
// screen's top-left corner.
class TReclameForm : public QWidget {
    Q_OBJECT
public:
    explicit TReclameForm(QWidget* parent = nullptr);

    QScrollArea* ScrollBox = nullptr;
    QLabel* Image1 = nullptr;

    // Loads the picture from the bitmap file; throws as loadBitmap() does.
    void loadPicture(const QString& path);
};

} // namespace tentor
