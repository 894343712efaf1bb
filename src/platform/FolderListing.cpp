/*
 * Reads a folder through the POSIX calls and turns its entries into names, kinds, sizes and times.
 * listFolder() does the reading; filesWithExtension() filters its result, sorts it with
 * isNameBefore() and builds each file's path with pathInFolder(), so names stay bytes from the
 * disk to the finished path.
 */
#include "platform/FolderListing.h"

#include "platform/PathBytes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
struct FolderCloser
{
    void operator() (DIR* folder) const noexcept { ::closedir (folder); }
};

bool isDotOrDotDot (const char* name) noexcept
{
    return std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0;
}

juce::Time modificationTimeOf (const struct stat& status)
{
    // Whole milliseconds, the rest cut off: 5 s and 250,900,000 ns give 5000 + 250 = 5250.
    constexpr juce::int64 nanosecondsPerMillisecond = 1000000;
    return juce::Time (static_cast<juce::int64> (status.st_mtim.tv_sec) * 1000
                       + status.st_mtim.tv_nsec / nanosecondsPerMillisecond);
}
}   // namespace

std::vector<FolderEntry> listFolder (const juce::String& folder)
{
    std::vector<FolderEntry> entries;
    const std::unique_ptr<DIR, FolderCloser> handle (::opendir (folder.toRawUTF8()));
    if (handle == nullptr)
        return entries;
    // Belongs to the open folder, which closes it; it must not be closed on its own.
    const auto descriptor = ::dirfd (handle.get());
    while (const auto* found = ::readdir (handle.get()))
    {
        if (isDotOrDotDot (found->d_name))
            continue;
        FolderEntry entry;
        entry.name = stringFromBytes (found->d_name, std::strlen (found->d_name));
        // Following a link, as a performer expects: a link to a folder opens like one.
        struct stat status
        {
        };
        // Looked up relative to the open folder, so no path has to be joined. When it fails the
        // entry is still listed, with the defaults of FolderEntry.
        if (::fstatat (descriptor, found->d_name, &status, 0) == 0)
        {
            entry.isFolder = S_ISDIR (status.st_mode);
            entry.sizeBytes = entry.isFolder ? 0 : static_cast<juce::int64> (status.st_size);
            entry.modified = modificationTimeOf (status);
        }
        entries.push_back (std::move (entry));
    }
    return entries;
}

juce::String pathInFolder (const juce::String& folder, const juce::String& name)
{
    // Joined as bytes: the framework's getChildFile reads the folder's path as text.
    const std::string bytes (folder.toRawUTF8());
    // "/music" and "a.wav" give "/music/a.wav"; "/" gives "/a.wav" without a doubled slash. An
    // empty folder also gets the slash.
    const auto separator = bytes.empty() || bytes.back() != '/' ? juce::String ("/") : juce::String();
    return folder + separator + name;
}

bool isNameBefore (const juce::String& a, const juce::String& b)
{
    if (const auto order = readableText (a).compareIgnoreCase (readableText (b)); order != 0)
        return order < 0;
    // Settles ties so that different names never count as equal and the sorted order is the same
    // each time: "A.wav" comes before "a.wav", as 'A' is the smaller byte.
    return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0;
}

juce::Array<juce::File> filesWithExtension (const juce::File& folder, const juce::String& extension)
{
    std::vector<juce::String> names;
    for (const auto& entry : listFolder (folder.getFullPathName()))
        if (! entry.isFolder && hasExtension (entry.name, extension))
            names.push_back (entry.name);
    std::sort (names.begin(), names.end(), isNameBefore);

    juce::Array<juce::File> files;
    for (const auto& name : names)
        files.add (fileAtPath (pathInFolder (folder.getFullPathName(), name)));
    return files;
}
