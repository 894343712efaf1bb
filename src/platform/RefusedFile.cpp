#include "platform/RefusedFile.h"

#include "platform/Notices.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace
{
constexpr int maxCopiesPerSecond = 100;

// What is told of a refused file: one line on standard error, and a notice in
// the window with the same facts in the performer's order.
struct Refusal
{
    juce::File file;
    juce::String what, reason;
    juce::String line() const
    {
        return "Tarn Wick Hub: " + what + " \"" + file.getFullPathName() + "\" not used (" + reason + ")";
    }
};

// `lineTail` ends the line on standard error, `outcome` the notice.
void tell (const Refusal& refusal, const juce::String& lineTail, const juce::String& outcome)
{
    tellPerformer (refusal.what.substring (0, 1).toUpperCase() + refusal.what.substring (1) + " not used",
                   "\"" + refusal.file.getFileName() + "\" in " + refusal.file.getParentDirectory().getFullPathName()
                       + ": " + refusal.reason + ". " + outcome,
                   refusal.line() + lineTail);
}

// A file left in place is read again and again (settings by every writer, the
// recent list at every menu): the same file is told once while the program runs.
void tellOnce (const Refusal& refusal, const juce::String& lineTail, const juce::String& outcome)
{
    const auto& file = refusal.file;
    const auto line = refusal.line() + lineTail;
    struct stat info
    {
    };
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    // The same name may come back as another file (a folder replaced by a pipe).
    const auto key = line + " " + juce::String ((juce::int64) info.st_dev) + ":" + juce::String ((juce::int64) info.st_ino)
                     + ":" + juce::String ((juce::int64) info.st_mode) + ":" + juce::String ((juce::int64) info.st_ctim.tv_sec)
                     + "." + juce::String ((juce::int64) info.st_ctim.tv_nsec);
    static std::mutex lock;
    static std::set<juce::String> told;
    const std::lock_guard<std::mutex> hold (lock);
    if (told.insert (key).second)
        tell (refusal, lineTail, outcome);
}

// A name nobody has taken yet, or juce::File() when a hundred copies share the second.
juce::File freeKeptName (const juce::File& file)
{
    const auto stem = file.getFileName() + ".refused-" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
    for (int copy = 1; copy <= maxCopiesPerSecond; ++copy)
    {
        const auto kept = file.getSiblingFile (copy == 1 ? stem : stem + "-" + juce::String (copy));
        struct stat info
        {
        };
        if (::lstat (kept.getFullPathName().toRawUTF8(), &info) != 0)
            return kept;
    }
    return {};
}
}   // namespace

void tellRefusedFile (const juce::File& file, const juce::String& what, const juce::String& reason)
{
    tellOnce ({ file, what, reason }, {}, "It was left as it is.");
}

juce::File keepRefusedFile (const juce::File& file, const juce::String& what, const juce::String& reason)
{
    struct stat info
    {
    };
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    const Refusal refusal { file, what, reason };
    if (! S_ISREG (info.st_mode) && ! S_ISLNK (info.st_mode))
    {
        tellOnce (refusal, "; using the defaults", "The defaults are used.");
        return {};
    }
    // A bare rename moves a link itself, never the file it points to.
    const auto kept = freeKeptName (file);
    if (kept == juce::File()
        || std::rename (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) != 0)
    {
        tellOnce (refusal, "; it could not be kept aside", "It could not be moved aside, so nothing will be saved over it.");
        return {};
    }
    tell (refusal, "; kept as \"" + kept.getFileName() + "\", using the defaults",
          "Kept beside it as \"" + kept.getFileName() + "\"; the defaults are used.");
    return kept;
}
