#pragma once

#include <QtGlobal>

#include <optional>

// What the system tells of an opened file that changes whenever its bytes
// do, so that a digest made of the file once can be known again without
// reading it: which file it is (device and file number), its size, and its
// modification and change times. The change time is set by the system on
// every write and on every change of the other times, and nobody can set it
// back.

namespace tentor {

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0; // nanoseconds since 1970 (UTC)
    qint64 ctimeNs = 0;
    // On a file system of this machine, whose times come from its own clock
    // (not a network share, not a file system in user space, not a removable
    // disk's FAT, exFAT, NTFS, HFS+ or UDF).
    bool local = true;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file open as fd; nothing when it is not a regular file
// or the system cannot say.
std::optional<FileStamp> stampOf(int fd);

// The clock the system takes files' times from, now: nanoseconds since 1970.
qint64 clockNs();
// How far behind clockNs() the time the system gives a changed file can be:
// the step of the coarse clock that file times are taken from.
qint64 fileClockStepNs();

} // namespace tentor
