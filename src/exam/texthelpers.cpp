#include "exam/texthelpers.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tentor {

QByteArray UpperAscii(const QByteArray& s) {
    QByteArray upper(s);
    for (char& c : upper)
        c = UpperAscii(c);
    return upper;
}

QByteArray IntToText(qint32 n) {
    return QByteArray::number(n);
}

qint32 TextLength(const char* p) {
    if (!p)
        return 0;
    const std::size_t n = std::strlen(p);
    return n > std::size_t(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                               : qint32(n);
}

QString FileNamePart(const QString& path) {
    qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
    return path.mid(cut + 1);
}

} // namespace tentor
