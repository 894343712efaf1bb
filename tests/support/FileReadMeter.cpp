/*
 * Defines a read(2) for the whole process that forwards each call to the next definition and,
 * while a meter lives, adds up what came from the watched file. The meter and the hook share only
 * the atomics below.
 */
#include "support/FileReadMeter.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace
{
std::atomic<bool> watching { false };
std::atomic<dev_t> watchedDevice { 0 };
std::atomic<ino_t> watchedInode { 0 };
std::atomic<std::int64_t> bytesRead { 0 };

using ReadFunction = ssize_t (*) (int, void*, size_t);

// The read(2) this one stands in front of: the C library's, or a sanitizer's.
ReadFunction nextRead()
{
    static const auto next = reinterpret_cast<ReadFunction> (dlsym (RTLD_NEXT, "read"));
    return next;
}

void noteRead (int fd, ssize_t got)
{
    // Counts the bytes delivered, not those asked for, so end of file and errors add nothing. The
    // device is compared too, because inode numbers repeat across file systems.
    struct stat status
    {
    };
    if (got > 0 && fstat (fd, &status) == 0 && status.st_ino == watchedInode.load() && status.st_dev == watchedDevice.load())
        bytesRead += got;
}
}   // namespace

extern "C" ssize_t read (int fd, void* buffer, size_t count)
{
    const auto got = nextRead() (fd, buffer, count);
    // Without a meter, a read costs one flag check and no fstat.
    if (watching.load (std::memory_order_relaxed))
        noteRead (fd, got);
    return got;
}

namespace test
{
FileReadMeter::FileReadMeter (const juce::File& file)
{
    struct stat status
    {
    };
    if (stat (file.getFullPathName().toRawUTF8(), &status) == 0)
    {
        watchedDevice = status.st_dev;
        watchedInode = status.st_ino;
    }
    bytesRead = 0;
    watching = true;
}

FileReadMeter::~FileReadMeter() { watching = false; }

std::int64_t FileReadMeter::bytes() const noexcept { return bytesRead.load(); }
}   // namespace test
