#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// File permissions that hold even when the tests run as root, who otherwise
// writes into read-only folders as if they were open.
namespace test
{
// Runs `action` on a thread of its own that has given up root's power to
// ignore file permissions, and waits for it to finish.
void runObeyingFilePermissions (const std::function<void()>& action);

// Gives up root's power over file permissions for the calling thread, for good:
// for a worker thread that lives on (a writer's) and must meet a locked folder.
void obeyFilePermissionsOnThisThread();

// Makes a folder read-only (r-x for everyone) for the life of the object.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (juce::File folderToLock);
    ~ReadOnlyFolder();

    ReadOnlyFolder (const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator= (const ReadOnlyFolder&) = delete;

private:
    juce::File folder;
};
}   // namespace test
