#include "app/SettingsFile.h"

#include "platform/UserFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
constexpr const char* fileName = "settings.xml";

// The text of a present attribute, trimmed; empty when the root or key is missing.
juce::String rawValue (const juce::XmlElement* root, const juce::String& key)
{
    if (root == nullptr || ! root->hasAttribute (key))
        return {};
    return root->getStringAttribute (key).trim();
}

// Writes all bytes and syncs them to the disk; false on any short or failed write.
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

juce::File SettingsFile::location()
{
    return getAppDataFolder().getChildFile (fileName);
}

std::unique_ptr<juce::XmlElement> SettingsFile::read()
{
    const auto file = location();
    if (! file.existsAsFile())
        return nullptr;
    auto root = juce::XmlDocument::parse (file);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
        return nullptr;
    return root;
}

juce::String SettingsFile::readText (const juce::XmlElement* root, const juce::String& key, const juce::String& fallback)
{
    if (root == nullptr || ! root->hasAttribute (key))
        return fallback;
    return root->getStringAttribute (key);
}

int SettingsFile::readInt (const juce::XmlElement* root, const juce::String& key, int fallback)
{
    const auto text = rawValue (root, key);
    if (text.isEmpty())
        return fallback;

    // The whole text must be one decimal integer: "1e999", "12abc" and "nan" are not.
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    errno = 0;
    const auto value = std::strtoll (utf8.c_str(), &end, 10);
    if (errno != 0 || end == utf8.c_str() || *end != '\0'
        || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int> (value);
}

double SettingsFile::readDecimal (const juce::XmlElement* root, const juce::String& key, double fallback)
{
    const auto text = rawValue (root, key);
    if (text.isEmpty())
        return fallback;

    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);
    if (end == utf8.c_str() || *end != '\0' || ! std::isfinite (value))
        return fallback;
    return value;
}

bool SettingsFile::writeKeepingOthers (const std::function<void (juce::XmlElement&)>& setAttributes)
{
    auto root = read();
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (rootTag);
    if (setAttributes)
        setAttributes (*root);
    return replaceWith (*root);
}

bool SettingsFile::writeReset()
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("uiTheme", "Black");
    return replaceWith (root);
}

bool SettingsFile::replaceWith (const juce::XmlElement& root)
{
    const auto target = location();
    if (target.getParentDirectory().createDirectory().failed())
        return false;

    // The framework's own replace deletes the target before moving the new file
    // in, and its buffered stream does not report a short write; this writes every
    // byte to a file beside the target, syncs it and renames it over in one step.
    const auto temporary = target.getSiblingFile (target.getFileName() + ".tmp");
    const auto text = root.toString();   // declaration, UTF-8, CR LF, the writer's line wrapping
    if (writeWholeFile (temporary, text.toRawUTF8(), text.getNumBytesAsUTF8())
        && std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    temporary.deleteFile();
    return false;
}
