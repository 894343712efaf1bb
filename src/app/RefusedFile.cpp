#include "app/RefusedFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace
{
constexpr int maxCopiesPerSecond = 100;

juce::String refusedLine (const juce::File& file, const juce::String& what, const juce::String& reason)
{
    return "Tarn Wick Hub: " + what + " \"" + file.getFullPathName() + "\" not used (" + reason + ")";
}

void tell (const juce::String& line)
{
    std::fprintf (stderr, "%s\n", line.toRawUTF8());
    std::fflush (stderr);
}

// A file left in place is read again and again (settings by every writer, the
// recent list at every menu): the same file is told once while the program runs.
void tellOnce (const juce::File& file, const juce::String& line)
{
    struct stat info {};
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    // The same name may come back as another file (a folder replaced by a pipe).
    const auto key = line + " " + juce::String ((juce::int64) info.st_dev) + ":" + juce::String ((juce::int64) info.st_ino)
                     + ":" + juce::String ((juce::int64) info.st_mode) + ":" + juce::String ((juce::int64) info.st_ctim.tv_sec)
                     + "." + juce::String ((juce::int64) info.st_ctim.tv_nsec);
    static std::mutex lock;
    static std::set<juce::String> told;
    const std::lock_guard<std::mutex> hold (lock);
    if (told.insert (key).second)
        tell (line);
}

// A name nobody has taken yet, or juce::File() when a hundred copies share the second.
juce::File freeKeptName (const juce::File& file)
{
    const auto stem = file.getFileName() + ".refused-" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
    for (int copy = 1; copy <= maxCopiesPerSecond; ++copy)
    {
        const auto kept = file.getSiblingFile (copy == 1 ? stem : stem + "-" + juce::String (copy));
        struct stat info {};
        if (::lstat (kept.getFullPathName().toRawUTF8(), &info) != 0)
            return kept;
    }
    return {};
}
} // namespace

void tellRefusedFile (const juce::File& file, const juce::String& what, const juce::String& reason)
{
    tellOnce (file, refusedLine (file, what, reason));
}

juce::File keepRefusedFile (const juce::File& file, const juce::String& what, const juce::String& reason)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    if (! S_ISREG (info.st_mode) && ! S_ISLNK (info.st_mode))
    {
        tellOnce (file, refusedLine (file, what, reason) + "; using the defaults");
        return {};
    }
    // A bare rename moves a link itself, never the file it points to.
    const auto kept = freeKeptName (file);
    if (kept == juce::File()
        || std::rename (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) != 0)
    {
        tellOnce (file, refusedLine (file, what, reason) + "; it could not be kept aside");
        return {};
    }
    tell (refusedLine (file, what, reason) + "; kept as \"" + kept.getFileName() + "\", using the defaults");
    return kept;
}
