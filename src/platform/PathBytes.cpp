#include "platform/PathBytes.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using Byte = unsigned char;

const Byte* bytesOf (const juce::String& text) noexcept
{
    return reinterpret_cast<const Byte*> (text.toRawUTF8());
}

bool isControl (char32_t code) noexcept
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

bool isPlainCharacter (char32_t code) noexcept
{
    return ! isControl (code) && code != 0xfffe && code != 0xffff;
}

// What a URI may hold as it is; every other byte is written as %XX.
bool isUnreservedOrSlash (Byte c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~' || c == '/';
}

int hexValue (Byte c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const auto lower = static_cast<Byte> (c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}
}   // namespace

juce::String stringFromBytes (const char* bytes, size_t size)
{
    // The framework's constructor from a range of UTF-8 copies the bytes as they
    // are. Not the one from a bare pointer: it sizes the copy by decoding, which
    // stops early at a byte that decodes to nothing (a lone 0x80), and then
    // copies every byte up to the end past what it made room for.
    const auto length = ::strnlen (bytes, size);
    return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + length));
}

size_t byteCountOf (const juce::String& text) noexcept
{
    return std::strlen (text.toRawUTF8());
}

bool isPlainText (const juce::String& text) noexcept
{
    const auto* p = bytesOf (text);
    const auto* end = p + byteCountOf (text);
    while (p < end)
    {
        const auto c = readUtf8Char (p, end);
        if (c.length == 0 || ! isPlainCharacter (c.code))
            return false;
        p += c.length;
    }
    return true;
}

juce::String storedPathText (const juce::String& path)
{
    if (isPlainText (path))
        return path;
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string uri (bytePathScheme);
    const auto* p = bytesOf (path);
    for (const auto* end = p + byteCountOf (path); p < end; ++p)
    {
        if (isUnreservedOrSlash (*p))
        {
            uri += static_cast<char> (*p);
            continue;
        }
        uri += '%';
        uri += hexDigits[*p >> 4];
        uri += hexDigits[*p & 0x0f];
    }
    return juce::String (uri);   // ASCII only
}

juce::String pathKey (const juce::String& path)
{
    const auto key = isPlainText (path) ? path : storedPathText (path);
    return juce::File::areFileNamesCaseSensitive() ? key : key.toLowerCase();
}

juce::String pathFromStoredText (const juce::String& text)
{
    if (! text.startsWith (bytePathScheme))
        return text;
    const auto* p = bytesOf (text) + std::strlen (bytePathScheme);
    const auto* end = bytesOf (text) + byteCountOf (text);
    if (p == end || *p != '/')
        return {};
    std::string bytes;
    bytes.reserve (static_cast<size_t> (end - p));
    for (; p < end; ++p)
    {
        if (*p != '%')
        {
            bytes += static_cast<char> (*p);
            continue;
        }
        const auto high = end - p > 2 ? hexValue (p[1]) : -1;
        const auto low = end - p > 2 ? hexValue (p[2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return {};
        bytes += static_cast<char> (high * 16 + low);
        p += 2;
    }
    return stringFromBytes (bytes.data(), bytes.size());
}

juce::File fileAtPath (const juce::String& path)
{
    if (path.startsWithChar ('/') && ! isPlainText (path))
        return juce::File::createFileWithoutCheckingPath (path);
    return juce::File (path);
}

juce::String readableText (const juce::String& text)
{
    if (isPlainText (text))
        return text;
    juce::String readable;
    const auto* p = bytesOf (text);
    const auto* end = p + byteCountOf (text);
    while (p < end)
    {
        const auto c = readUtf8Char (p, end);
        const auto shown = c.length > 0 && isPlainCharacter (c.code);
        readable += juce::String::charToString (shown ? static_cast<juce::juce_wchar> (c.code) : 0xfffd);
        p += c.length > 0 ? c.length : 1;
    }
    return readable;
}

juce::String fileNameOf (const juce::String& path, bool withoutExtension)
{
    // '/' and '.' never occur inside a valid character.
    const std::string bytes (path.toRawUTF8());
    auto name = bytes.substr (bytes.find_last_of ('/') + 1);   // npos + 1 is 0: the whole path
    if (const auto dot = name.find_last_of ('.'); withoutExtension && dot != std::string::npos && dot > 0)
        name.resize (dot);
    return stringFromBytes (name.data(), name.size());
}

juce::String fileExtensionOf (const juce::String& path)
{
    const std::string name (fileNameOf (path).toRawUTF8());
    const auto dot = name.find_last_of ('.');
    return dot == std::string::npos ? juce::String() : stringFromBytes (name.data() + dot, name.size() - dot);
}

bool hasExtension (const juce::String& path, const juce::String& extension)
{
    const std::string found (fileExtensionOf (path).toRawUTF8()), wanted (extension.toRawUTF8());
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c; };
    return std::equal (found.begin(), found.end(), wanted.begin(), wanted.end(),
                       [&] (char a, char b) { return lower (a) == lower (b); });
}

juce::File folderOf (const juce::String& path)
{
    const std::string bytes (path.toRawUTF8());
    const auto slash = bytes.find_last_of ('/');
    if (slash == std::string::npos)
        return {};
    const auto folder = slash == 0 ? std::string ("/") : bytes.substr (0, slash);
    return fileAtPath (stringFromBytes (folder.data(), folder.size()));
}

juce::File siblingOf (const juce::String& path, const juce::String& name)
{
    const std::string bytes (path.toRawUTF8());
    const auto folder = bytes.substr (0, bytes.find_last_of ('/') + 1);
    return fileAtPath (stringFromBytes (folder.data(), folder.size()) + name);
}

juce::File withExtension (const juce::File& file, const juce::String& extension)
{
    const auto path = file.getFullPathName();
    if (hasExtension (path, extension))
        return file;
    return siblingOf (path, fileNameOf (path, true) + extension);
}

juce::String readableFileName (const juce::String& path, bool withoutExtension)
{
    return readableText (fileNameOf (path, withoutExtension));
}
