#include "platform/XmlFileReader.h"

#include "platform/XmlPreScan.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* tooLarge = "too large";
constexpr const char* notRegular = "not a regular file";
constexpr const char* unreadable = "unreadable";

XmlReadResult refused (const char* reason)
{
    XmlReadResult result;
    result.outcome = XmlReadResult::Outcome::refused;
    result.reason = reason;
    return result;
}

// Closes the descriptor whichever way the read ends.
struct Descriptor
{
    explicit Descriptor (int fdToOwn) noexcept : fd (fdToOwn) {}
    ~Descriptor()
    {
        if (fd >= 0) ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    const int fd;
};

// Reads to the end, at most maxBytes + 1 bytes: one more than allowed tells a
// file that grew past the limit after it was measured.
bool readCapped (int fd, size_t expectedBytes, size_t maxBytes, std::vector<char>& bytes)
{
    const auto cap = maxBytes + 1;
    bytes.resize (std::min (expectedBytes + 1, cap));
    size_t filled = 0;
    for (;;)
    {
        if (filled == bytes.size())
        {
            if (filled == cap)
                break;
            bytes.resize (std::min (cap, std::max<size_t> (4096, 2 * filled)));
        }
        const auto got = ::read (fd, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        filled += static_cast<size_t> (got);
    }
    bytes.resize (filled);
    return true;
}
}   // namespace

XmlReadResult readXmlFile (const juce::File& file, const XmlLimits& limits)
{
    // Non-blocking, so a pipe without a writer cannot hold the caller; the type is
    // then checked on what was opened, not on the name, so nothing can swap it between.
    const Descriptor in (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? XmlReadResult {} : refused (unreadable);

    struct stat status
    {
    };
    if (::fstat (in.fd, &status) != 0)
        return refused (unreadable);
    if (! S_ISREG (status.st_mode))
        return refused (notRegular);
    // The framework's strings count in int: no limit reaches past that.
    const auto maxBytes = std::min (limits.maxBytes, static_cast<size_t> (INT_MAX));
    const auto fileBytes = static_cast<unsigned long long> (status.st_size);
    if (fileBytes > maxBytes)
        return refused (tooLarge);

    std::vector<char> bytes;
    if (! readCapped (in.fd, static_cast<size_t> (fileBytes), maxBytes, bytes))
        return refused (unreadable);
    return parseXmlBytes (bytes.data(), bytes.size(), limits);
}

XmlReadResult parseXmlBytes (const void* data, size_t size, const XmlLimits& limits)
{
    if (size > limits.maxBytes || size > static_cast<size_t> (INT_MAX))   // strings count in int
        return refused (tooLarge);
    const auto* text = static_cast<const char*> (data);
    if (const auto* hazard = xmlPreScan::findHazard (text, size, limits.maxDepth))
        return refused (hazard);

    const auto byteOrderMark = size >= 3 && std::equal (text, text + 3, "\xef\xbb\xbf") ? size_t { 3 } : size_t { 0 };
    juce::XmlDocument document (juce::String::fromUTF8 (text + byteOrderMark, static_cast<int> (size - byteOrderMark)));
    XmlReadResult result;
    result.root = document.getDocumentElement();
    if (result.root == nullptr)
        return refused (xmlPreScan::notXml);
    result.outcome = XmlReadResult::Outcome::parsed;
    return result;
}
