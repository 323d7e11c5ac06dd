#include "system/filestamp.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>

namespace tentor {

namespace {

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec);
}

// File systems whose times another machine's clock (or a program) sets, and
// those of removable disks that keep no change time a user cannot set (FAT,
// exFAT, NTFS, HFS+, UDF: after mounting it comes from what is on the disk,
// written by whichever machine wrote it last).
bool localFileSystem(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
    case 0x564CUL:     // NCP
    case 0x0BD00BD0UL: // Lustre
    case 0x01161970UL: // GFS2
    case 0x7461636FUL: // OCFS2
    case 0x4D44UL:     // FAT
    case 0x2011BAB0UL: // exFAT
    case 0x5346544EUL: // NTFS
    case 0x482BUL:     // HFS+
    case 0x15013346UL: // UDF
        return false;
    default:
        return true;
    }
}

} // namespace

std::optional<FileStamp> stampOf(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{quint64(info.st_dev),      quint64(info.st_ino),      qint64(info.st_size),
                     nanoseconds(info.st_mtim), nanoseconds(info.st_ctim), localFileSystem(fd)};
}

qint64 clockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

qint64 fileClockStepNs() {
    timespec step{};
#ifdef CLOCK_REALTIME_COARSE
    if (::clock_getres(CLOCK_REALTIME_COARSE, &step) == 0 && nanoseconds(step) > 0)
        return nanoseconds(step);
#endif
    return 10000000; // the slowest tick of a kernel: 10 ms
}

} // namespace tentor
