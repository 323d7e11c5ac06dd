// Draws the school's advertisement bitmap, examples/Reclame.bmp:
//   tentor-make-reclame <output.bmp>
// Flat colours keep it to few colours, so it is saved as an 8-bit bitmap.
#include "exam/school.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Width = 640;
constexpr int Height = 400;

const QColor Navy(16, 38, 84);
const QColor Sea(28, 92, 150);
const QColor Foam(236, 242, 248);
const QColor Signal(246, 176, 36);

QFont face(int pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A mast on the left with waves going out from its top.
void drawMast(QPainter& p) {
    const QPointF top(92, 132);
    p.setPen(QPen(Foam, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, QPointF(62, 268));
    p.drawLine(top, QPointF(122, 268));
    p.setPen(QPen(Foam, 3));
    for (int y = 164; y + 24 <= 268; y += 26) {
        const qreal spread = (y - top.y()) * 30 / 136;
        p.drawLine(QPointF(top.x() - spread, y), QPointF(top.x() + spread, y + 24));
        p.drawLine(QPointF(top.x() + spread, y), QPointF(top.x() - spread, y + 24));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Signal);
    p.drawEllipse(top, 9, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Signal, 4, Qt::SolidLine, Qt::RoundCap));
    for (int r = 24; r <= 72; r += 24) {
        const QRectF box(top.x() - r, top.y() - r, 2 * r, 2 * r);
        p.drawArc(box, -40 * 16, 80 * 16);
        p.drawArc(box, 140 * 16, 80 * 16);
    }
}

QImage draw() {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Navy);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The sea along the bottom, with one wave on its edge.
    QPainterPath sea;
    sea.moveTo(0, 300);
    for (int x = 0; x <= Width; x += 80)
        sea.quadTo(x + 20, 288, x + 40, 300), sea.quadTo(x + 60, 312, x + 80, 300);
    sea.lineTo(Width, Height);
    sea.lineTo(0, Height);
    sea.closeSubpath();
    p.fillPath(sea, Sea);
    drawMast(p);

    p.setPen(Foam);
    int titleSize = 34;
    while (
        titleSize > 12 &&
        QFontMetrics(face(titleSize, true)).horizontalAdvance(QLatin1String(tentor::school::Name)) >
            450)
        --titleSize;
    p.setFont(face(titleSize, true));
    p.drawText(QRect(170, 60, 450, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QLatin1String(tentor::school::Name));
    p.setPen(Signal);
    p.setFont(face(20));
    p.drawText(QRect(170, 110, 450, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Opleidingen radiotelefonie en marifonie"));
    p.setPen(Foam);
    p.setFont(face(17));
    p.drawText(QRect(170, 160, 450, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Oefen uw examen met Tentor voor Windows"));
    p.setFont(face(17, true));
    p.drawText(QRect(170, 206, 450, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tel/Fax ") + QLatin1String(tentor::school::PhoneFax));
    p.drawText(QRect(170, 236, 450, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("E-mail: ") + QLatin1String(tentor::school::Email));
    p.setFont(face(14));
    p.drawText(QRect(0, 340, Width, 40), Qt::AlignCenter,
               QStringLiteral("Veilig en vakkundig communiceren op het water"));
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tentor-make-reclame <output.bmp>\n");
        return 2;
    }
    const QImage image = draw();
    // The 256 most used colours make the colour table; the few rare blends
    // of the smoothed edges take the nearest of them.
    QHash<QRgb, int> uses;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++uses[image.pixel(x, y)];
    QList<QRgb> table = uses.keys();
    std::sort(table.begin(), table.end(),
              [&uses](QRgb a, QRgb b) { return uses[a] != uses[b] ? uses[a] > uses[b] : a < b; });
    if (table.size() > 256)
        table.resize(256);
    const QImage saved =
        image.convertToFormat(QImage::Format_Indexed8, QList<QRgb>(table), Qt::ThresholdDither);
    if (!saved.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "tentor-make-reclame: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d, %lld colours drawn, %d bits a pixel\n", argv[1], image.width(),
                image.height(), qlonglong(uses.size()), saved.depth());
    return 0;
}
