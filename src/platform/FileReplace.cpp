#include "platform/FileReplace.h"

#include "platform/FolderListing.h"
#include "platform/PathBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace
{
constexpr int maxLinkHops = 40;   // the kernel's own limit for a chain of links

const char* pathOf (const juce::File& file) { return file.getFullPathName().toRawUTF8(); }

// Where an earlier version put every save's new content, and an interrupted one
// may have left it.
juce::File sharedTemporaryOf (const juce::File& destination)
{
    const auto path = destination.getFullPathName();
    return siblingOf (path, fileNameOf (path) + ".tmp");
}

// "<name>.<process>-<count>.tmp": a name no other writer uses, so two copies of
// the program saving one file at once (both quitting) never take each
// other's new content away; the last rename wins, and both saves are whole.
juce::File ownTemporaryOf (const juce::File& destination)
{
    static std::atomic<int> count { 0 };
    const auto path = destination.getFullPathName();
    return siblingOf (path, fileNameOf (path) + "." + juce::String (::getpid()) + "-" + juce::String (++count) + ".tmp");
}

juce::File folderOfFile (const juce::File& file)
{
    return folderOf (file.getFullPathName());
}

bool removeRegularFile (const juce::File& file)
{
    struct stat info
    {
    };
    return ::lstat (pathOf (file), &info) == 0 && S_ISREG (info.st_mode) && ::unlink (pathOf (file)) == 0;
}

// Writes all bytes; false on any short or failed write (the framework's buffered
// stream would not report a short one, such as a full disk).
bool writeAll (int fd, const char* bytes, size_t size)
{
    while (size > 0)
    {
        const auto done = ::write (fd, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<size_t> (done);
    }
    return true;
}

// An unnamed file in the folder, or -1 with errno set.
int openUnnamedIn (const juce::File& folder)
{
#ifdef O_TMPFILE
    // Linking it into the folder needs /proc; without it the named way is taken.
    if (::access ("/proc/self/fd", X_OK) != 0)
    {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open (pathOf (folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
#else
    juce::ignoreUnused (folder);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Why a step on the disk failed, in words a performer can act on.
juce::String wordsFor (int error)
{
    switch (error)
    {
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "its folder is write-protected";
        case ENOENT: return "its folder is missing";
        case ELOOP: return "a link on its way loops";
        default: return juce::String (std::strerror (error));
    }
}

// A file the performer made read-only (no write permission for anyone, or none
// for this user) is not to be changed, though renaming over it would work.
bool isWriteProtected (const juce::File& file)
{
    struct stat info
    {
    };
    if (::stat (pathOf (file), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;
    return (info.st_mode & 0222) == 0 || ::access (pathOf (file), W_OK) != 0;
}

// The new file keeps the permissions of the one it replaces (a private file stays private).
void keepModeOf (const juce::File& destination, int fd)
{
    struct stat old
    {
    };
    if (::stat (pathOf (destination), &old) == 0 && S_ISREG (old.st_mode))
        ::fchmod (fd, old.st_mode & 07777);
}

// After a rename the folder's own entry must reach the disk, or a power cut can
// bring the old name back. A failure here changes nothing already replaced.
void syncFolder (const juce::File& folder)
{
    const int fd = ::open (pathOf (folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync (fd);
    ::close (fd);
}
}   // namespace

bool renameOver (const juce::File& from, const juce::File& to)
{
    // Not the framework's replaceFileIn: when its rename fails it falls back to a
    // copy over the target, and a copy that fails half-way can leave the target
    // cut short or deleted. A bare rename either replaces the file whole or leaves it.
    return std::rename (pathOf (from), pathOf (to)) == 0;
}

LinkEnd followLinks (const juce::File& target)
{
    auto current = target;
    for (int hop = 0; hop < maxLinkHops; ++hop)
    {
        struct stat info
        {
        };
        if (::lstat (pathOf (current), &info) != 0)
            return { current, LinkEnd::Kind::nothing };   // a dangling link's file is made where it points
        if (S_ISREG (info.st_mode))
            return { current, LinkEnd::Kind::file };
        if (S_ISDIR (info.st_mode))
            return { current, LinkEnd::Kind::folder };
        if (! S_ISLNK (info.st_mode))
            return { current, LinkEnd::Kind::other };
        char link[PATH_MAX];
        const auto length = ::readlink (pathOf (current), link, sizeof (link) - 1);
        if (length <= 0)
            return { current, LinkEnd::Kind::other };
        // The link's own bytes, not the text the framework would make of them.
        const auto text = stringFromBytes (link, static_cast<size_t> (length));
        current = text.startsWithChar ('/') ? fileAtPath (text)
                  : isPlainText (text)      ? folderOfFile (current).getChildFile (text)
                                            : siblingOf (current.getFullPathName(), text);
    }
    return { target, LinkEnd::Kind::loop };
}

juce::File resolveLinks (const juce::File& target)
{
    const auto end = followLinks (target);
    return end.kind == LinkEnd::Kind::file || end.kind == LinkEnd::Kind::nothing ? end.file : target;
}

PreparedReplace::PreparedReplace (const juce::File& target, const juce::String& text, RenameFunction rename)
    : renameFunction (rename)
{
    const auto end = followLinks (target);
    destination = end.kind == LinkEnd::Kind::file || end.kind == LinkEnd::Kind::nothing ? end.file : target;
    temporary = ownTemporaryOf (destination);
    // What can never be replaced is known now, before a file that belongs with
    // this one is replaced. Nothing but a regular file is ever written through a
    // link or put in the place of one: a link that loops or points at a device
    // stays as it is, as one pointing into a folder does.
    const auto isLink = target.isSymbolicLink();
    if (end.kind == LinkEnd::Kind::folder)
        fail ("has a folder in its place");
    else if (end.kind == LinkEnd::Kind::loop)
        fail ("is a link that loops back on itself");
    else if (end.kind == LinkEnd::Kind::other && isLink)
        fail ("is a link to \"" + end.file.getFullPathName() + "\", which is not a regular file");
    else if (end.kind == LinkEnd::Kind::other)
        fail ("is not a regular file");
    else if (isWriteProtected (destination))
        fail ("is write-protected");
    else if (destination != target && ! folderOfFile (destination).isDirectory())
        fail ("is a link to \"" + destination.getFullPathName() + "\", whose folder is missing");
    else
        write (text);
}

void PreparedReplace::write (const juce::String& text)
{
    descriptor = openUnnamedIn (folderOfFile (destination));
    if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
    {
        named = true;
        descriptor = ::open (pathOf (temporary), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    if (descriptor < 0)
        return fail ("could not be written: " + wordsFor (errno));

    keepModeOf (destination, descriptor);
    ready = writeAll (descriptor, text.toRawUTF8(), byteCountOf (text)) && ::fsync (descriptor) == 0;
    auto error = ready ? 0 : errno;
    if (named)
    {
        if (::close (descriptor) != 0 && ready)
        {
            ready = false;
            error = errno;
        }
        descriptor = -1;
    }
    if (! ready)
        fail ("could not be written: " + wordsFor (error));
}

void PreparedReplace::fail (const juce::String& reason)
{
    whyNot = reason;
    discard();
}

PreparedReplace::~PreparedReplace() { discard(); }

PreparedReplace::PreparedReplace (PreparedReplace&& other) noexcept { *this = std::move (other); }

PreparedReplace& PreparedReplace::operator= (PreparedReplace&& other) noexcept
{
    if (this != &other)
    {
        discard();
        destination = other.destination;
        temporary = other.temporary;
        whyNot = other.whyNot;
        descriptor = std::exchange (other.descriptor, -1);
        named = other.named;
        ready = std::exchange (other.ready, false);
        renameFunction = other.renameFunction;
    }
    return *this;
}

bool PreparedReplace::commit (bool syncTheFolder)
{
    if (! ready)
        return false;
    if (! named)
    {
        // The name exists only from here to the rename, a few system calls. What
        // an interrupted save of an earlier version left goes now.
        removeRegularFile (sharedTemporaryOf (destination));
        const auto self = "/proc/self/fd/" + juce::String (descriptor);
        if (::linkat (AT_FDCWD, self.toRawUTF8(), AT_FDCWD, pathOf (temporary), AT_SYMLINK_FOLLOW) != 0)
        {
            fail ("could not be put in place: " + wordsFor (errno));
            return false;
        }
        named = true;
        ::close (std::exchange (descriptor, -1));
    }
    errno = 0;
    if (renameFunction == nullptr || ! renameFunction (temporary, destination))
    {
        const auto error = errno;
        // Its folder is there, so the new content itself had gone (taken away by
        // another program) and "its folder is missing" would mislead.
        const auto gone = error == ENOENT && folderOfFile (destination).isDirectory();
        fail ("could not be put in place"
              + (gone         ? juce::String (": its new copy was removed meanwhile")
                 : error != 0 ? ": " + wordsFor (error)
                              : juce::String()));
        return false;
    }
    named = ready = false;
    if (syncTheFolder)
        syncFolder (folderOfFile (destination));
    return true;
}

void PreparedReplace::discard()
{
    if (descriptor >= 0)
        ::close (std::exchange (descriptor, -1));
    if (named && temporary != juce::File())
        ::unlink (pathOf (temporary));
    named = ready = false;
}

namespace
{
// ".<name>_temp<1 to 8 lower-case hex digits><.extension>", as the framework's
// hidden temporary file names the file it replaces. Read at the bytes, as every
// name from a listing is (PathBytes.h).
bool isFrameworkTemporaryOf (const juce::String& candidate, const juce::File& target)
{
    const std::string name (candidate.toRawUTF8());
    const std::string start ("." + std::string (fileNameOf (target.getFullPathName(), true).toRawUTF8()) + "_temp");
    const std::string end (fileExtensionOf (target.getFullPathName()).toRawUTF8());
    if (name.size() < start.size() + end.size() || name.compare (0, start.size(), start) != 0
        || name.compare (name.size() - end.size(), end.size(), end) != 0)
        return false;
    const auto digits = name.substr (start.size(), name.size() - start.size() - end.size());
    return ! digits.empty() && digits.size() <= 8 && digits.find_first_not_of ("0123456789abcdef") == std::string::npos;
}

// "<name>.<process>-<count>.tmp" of a writer that is no longer running: one
// still running may be about to rename it.
bool isAbandonedTemporaryOf (const juce::String& candidate, const juce::File& target)
{
    const std::string name (candidate.toRawUTF8()), start (fileNameOf (target.getFullPathName()).toRawUTF8());
    const std::string end (".tmp");
    if (name.size() <= start.size() + 1 + end.size() || name.compare (0, start.size(), start) != 0
        || name[start.size()] != '.' || name.compare (name.size() - end.size(), end.size(), end) != 0)
        return false;
    const auto writer = name.substr (start.size() + 1, name.size() - start.size() - 1 - end.size());
    const auto dash = writer.find ('-');
    const auto isNumber = [] (const std::string& text) {
        return ! text.empty() && text.size() <= 9 && text.find_first_not_of ("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || ! isNumber (writer.substr (0, dash)) || ! isNumber (writer.substr (dash + 1)))
        return false;
    const auto pid = static_cast<pid_t> (std::stol (writer.substr (0, dash)));
    return pid == ::getpid() || (::kill (pid, 0) != 0 && errno == ESRCH);
}

}   // namespace

int removeStaleTemporaries (const juce::File& target)
{
    const auto destination = resolveLinks (target);
    auto removed = removeRegularFile (sharedTemporaryOf (destination)) ? 1 : 0;
    const auto folder = folderOfFile (destination).getFullPathName();
    for (const auto& entry : listFolder (folder))
        if ((isFrameworkTemporaryOf (entry.name, destination) || isAbandonedTemporaryOf (entry.name, destination))
            && removeRegularFile (fileAtPath (pathInFolder (folder, entry.name))))
            ++removed;
    return removed;
}

juce::String xmlFileText (const juce::XmlElement& document)
{
    return document.toString();   // declaration, UTF-8, CR LF, the writer's line wrapping
}

Replaced replaceFileWithXml (const juce::File& target, const juce::XmlElement& document, RenameFunction rename)
{
    if (folderOfFile (target).createDirectory().failed())
        return { false, "could not be written: its folder could not be made" };
    return replaceFileWithText (target, xmlFileText (document), rename);
}

Replaced replaceFileWithText (const juce::File& target, const juce::String& text, RenameFunction rename)
{
    PreparedReplace replace (target, text, rename);
    const auto done = replace.commit();
    return { done, replace.failure() };
}
