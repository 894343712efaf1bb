#include "app/FileReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace
{
// Writes all bytes and syncs them to the disk; false on any short or failed write
// (the framework's buffered stream would not report a short one, such as a full disk).
bool writeWholeFile (const juce::File& file, const char* bytes, size_t size)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && size > 0)
    {
        const auto done = ::write (fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        ok = done > 0;
        if (ok)
        {
            bytes += done;
            size -= static_cast<size_t> (done);
        }
    }
    ok = ok && ::fsync (fd) == 0;
    return ::close (fd) == 0 && ok;
}
} // namespace

bool renameOver (const juce::File& from, const juce::File& to)
{
    // Not the framework's replaceFileIn: when its rename fails it falls back to a
    // copy over the target, and a copy that fails half-way can leave the target
    // cut short or deleted. A bare rename either replaces the file whole or leaves it.
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

bool replaceFileWithXml (const juce::File& target, const juce::XmlElement& document, RenameFunction rename)
{
    if (target.getParentDirectory().createDirectory().failed())
        return false;
    return replaceFileWithText (target, document.toString(), rename);   // declaration, UTF-8, CR LF, the writer's line wrapping
}

bool replaceFileWithText (const juce::File& target, const juce::String& text, RenameFunction rename)
{
    // A stale temporary from an interrupted save is simply written over.
    const auto temporary = target.getSiblingFile (target.getFileName() + ".tmp");
    if (writeWholeFile (temporary, text.toRawUTF8(), text.getNumBytesAsUTF8()) && rename != nullptr
        && rename (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}
