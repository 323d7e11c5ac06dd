#pragma once

#include "system/filestamp.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <optional>

namespace tentor::test {

// The SHA-256 of bytes as the log and the records write it: 64 lower-case
// hex digits, made by Qt, not by the program's own digest.
inline QByteArray sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The identity of the file at path as the digest cache sees it (taken from
// the opened file), or nothing when it cannot be opened.
inline std::optional<FileStamp> stampAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return stampOf(file.handle());
}

} // namespace tentor::test
