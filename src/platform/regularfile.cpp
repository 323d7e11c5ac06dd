#include "regularfile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tentor {

namespace {

RegularFile failure(const QString& reason) {
    return RegularFile{nullptr, reason};
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

RegularFile openRegularFile(const QString& path) {
    if (path.isEmpty())
        return failure(systemError(ENOENT));
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failure(systemError(errno));

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return failure(systemError(code));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failure(QStringLiteral("not a regular file"));
    }
    // Reading a regular file never waits; clear the flag all the same, so
    // the descriptor behaves as any other opened file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    auto file = std::make_unique<QFile>();
    file->setFileName(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file->errorString();
        ::close(fd);
        return failure(reason);
    }
    return RegularFile{std::move(file), QString()};
}

} // namespace tentor
