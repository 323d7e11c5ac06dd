#include "regularfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tentor {

namespace {

RegularFile failure(const QString& reason, bool notRegular = false) {
    return RegularFile{nullptr, reason, notRegular};
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

RegularFile openRegularFile(const QString& path) {
    return openRegularFile(QFile::encodeName(path));
}

RegularFile openRegularFile(const QByteArray& name) {
    if (name.isEmpty())
        return failure(systemError(ENOENT));
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A socket cannot be opened at all: say what it is.
        const int code = errno;
        struct stat info {};
        const bool there = ::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode);
        return failure(there ? QStringLiteral("not a regular file") : systemError(code), there);
    }

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return failure(systemError(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(QStringLiteral("not a regular file"), true);
    }
    // Reading a regular file never waits; clear the flag all the same, so
    // the descriptor behaves as any other opened file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    auto file = std::make_unique<QFile>();
    file->setFileName(QFile::decodeName(name));
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file->errorString();
        ::close(fd);
        return failure(reason);
    }
    return RegularFile{std::move(file), QString(), false};
}

} // namespace tentor
