/*
 * Takes away the capabilities that let root pass over file permissions, on the calling thread or
 * on a worker joined before returning, and locks a folder through its mode bits.
 */
#include "support/FilePermissions.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace test
{
namespace
{
// Capabilities belong to each thread: dropping them here leaves the rest of the
// test process as it was.
void dropPermissionOverrides()
{
    // Pid 0 in the header means the calling thread.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (syscall (SYS_capget, &header, data) != 0)
        return;
    for (const auto capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
    {
        data[CAP_TO_INDEX (capability)].effective &= ~CAP_TO_MASK (capability);
        // Cleared from the permitted set too, or the thread could make the capability effective
        // again.
        data[CAP_TO_INDEX (capability)].permitted &= ~CAP_TO_MASK (capability);
    }
    syscall (SYS_capset, &header, data);
}
}   // namespace

void obeyFilePermissionsOnThisThread()
{
    dropPermissionOverrides();
}

void runObeyingFilePermissions (const std::function<void()>& action)
{
    std::thread worker ([&action] {
        // The drop comes first so that all of `action` runs without the overrides.
        dropPermissionOverrides();
        action();
    });
    worker.join();
}

ReadOnlyFolder::ReadOnlyFolder (juce::File folderToLock) : folder (std::move (folderToLock))
{
    chmod (folder.getFullPathName().toRawUTF8(), S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    chmod (folder.getFullPathName().toRawUTF8(), S_IRWXU);
}
}   // namespace test
