#include "platform/XmlPreScan.h"

#include "platform/Utf8.h"

#include <array>
#include <cstring>

namespace xmlPreScan
{
namespace
{
using Byte = unsigned char;

// What each byte can be, looked up once per byte so the common runs (names,
// values, text, indentation) stay in tight loops:
//   space: the four XML whitespace bytes;
//   name: ASCII name characters as the framework's parser reads them (letters,
//         digits, "_-:."); non-ASCII ones are checked as UTF-8 where they are read;
//   plain: what text and attribute values take as it is: printable ASCII but the
//          bytes that start markup or references or end a value, plus whitespace.
enum ByteClass : Byte
{
    space = 1,
    name = 2,
    plain = 4
};

constexpr std::array<Byte, 256> byteClasses = [] {
    std::array<Byte, 256> classes {};
    for (int c = 0x20; c < 0x7f; ++c)
        if (c != '<' && c != '&' && c != '"' && c != '\'')
            classes[static_cast<size_t> (c)] |= plain;
    for (const auto c : { ' ', '\t', '\n', '\r' })
        classes[static_cast<size_t> (c)] |= space | plain;
    for (int c = 0; c < 0x80; ++c)
    {
        const auto lower = c | 0x20;
        if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.')
            classes[static_cast<size_t> (c)] |= name;
    }
    return classes;
}();

bool is (Byte c, ByteClass kind) noexcept
{
    return (byteClasses[c] & kind) != 0;
}

int digitValue (Byte c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const auto lower = static_cast<Byte> (c | 0x20);
    return hex && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

class Scanner
{
public:
    Scanner (const char* data, size_t size, int maxDepthToAllow) noexcept
        : p (reinterpret_cast<const Byte*> (data)), end (p + size), maxDepth (maxDepthToAllow)
    {
    }

    const char* run() noexcept
    {
        if (startsWith ("\xef\xbb\xbf"))
            p += 3;
        if (readProlog() && readElements())
            readEpilogue();
        return refusal;
    }

private:
    const Byte* p;
    const Byte* const end;
    const int maxDepth;
    int depth = 0;
    const char* refusal = nullptr;

    bool fail (const char* reason) noexcept
    {
        refusal = reason;
        return false;
    }

    bool atEnd() const noexcept { return p >= end; }

    bool startsWith (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        return static_cast<size_t> (end - p) >= length && std::memcmp (p, literal, length) == 0;
    }

    void skipSpace() noexcept
    {
        while (! atEnd() && is (*p, space))
            ++p;
    }

    void skipPlain() noexcept
    {
        while (! atEnd() && is (*p, plain))
            ++p;
    }

    // One character of any content: no control characters but tab and line ends.
    bool readChar() noexcept
    {
        if (*p >= 0x80)
            return readMultiByte();
        if (*p < 0x20 && ! is (*p, space))
            return fail (notXml);
        ++p;
        return true;
    }

    // One multi-byte UTF-8 character: no overlong form, no surrogate, nothing past U+10FFFF.
    bool readMultiByte() noexcept
    {
        const auto length = readUtf8Char (p, end).length;
        if (length == 0)
            return fail (notUtf8);
        p += length;
        return true;
    }

    // Characters up to and past `terminator` (comments, CDATA, the declaration).
    bool skipPast (const char* terminator) noexcept
    {
        const auto first = static_cast<Byte> (terminator[0]);
        for (;;)
        {
            if (atEnd())
                return fail (notXml);
            if (*p == first && startsWith (terminator))
            {
                p += std::strlen (terminator);
                return true;
            }
            if (! readChar())
                return false;
        }
    }

    bool readName() noexcept
    {
        const auto* start = p;
        while (! atEnd())
        {
            if (is (*p, name))
                ++p;
            else if (*p < 0x80)
                break;
            else if (! readMultiByte())
                return false;
        }
        return p != start || fail (notXml);
    }

    // After '&': one of the five predefined entities, or a reference to a character
    // a text can hold (not NUL, at most U+10FFFF). Anything else would send the
    // parser looking for an entity definition. A surrogate passes: the framework's
    // writer puts one there for a file name holding its bytes (ED A0 80), and the
    // parser turns it back into those bytes, so documents saved so still read,
    // and the one path is judged, not the whole file.
    bool readReference() noexcept
    {
        ++p;
        for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (startsWith (name))
            {
                p += std::strlen (name);
                return true;
            }
        if (atEnd() || *p++ != '#')
            return fail (notXml);
        const auto hex = ! atEnd() && *p == 'x';
        p += hex ? 1 : 0;
        unsigned long code = 0;
        int digits = 0;
        for (; ! atEnd() && digitValue (*p, hex) >= 0; ++p)
        {
            if (++digits > 7)   // U+10FFFF has seven decimal digits
                return fail (notXml);
            code = code * (hex ? 16u : 10u) + static_cast<unsigned long> (digitValue (*p, hex));
        }
        if (digits == 0 || atEnd() || *p++ != ';')
            return fail (notXml);
        return (code != 0 && code <= 0x10ffff) || fail (notXml);
    }

    bool readAttribute() noexcept
    {
        if (! readName())
            return false;
        skipSpace();
        if (atEnd() || *p++ != '=')
            return fail (notXml);
        skipSpace();
        if (atEnd() || (*p != '"' && *p != '\''))
            return fail (notXml);
        const auto quote = *p++;
        for (;;)
        {
            skipPlain();
            if (atEnd() || *p == '<')
                return fail (notXml);
            if (*p == quote)
            {
                ++p;
                return true;
            }
            if (! (*p == '&' ? readReference() : readChar()))
                return false;
        }
    }

    bool readStartTag() noexcept
    {
        ++p;
        if (! readName())
            return false;
        if (++depth > maxDepth)
            return fail (nestedTooDeep);
        for (;;)
        {
            skipSpace();
            if (atEnd())
                return fail (notXml);
            if (*p == '>')
            {
                ++p;
                return true;
            }
            if (startsWith ("/>"))
            {
                p += 2;
                --depth;
                return true;
            }
            if (! readAttribute())
                return false;
        }
    }

    bool readEndTag() noexcept
    {
        p += 2;
        if (! readName())
            return false;
        skipSpace();
        if (atEnd() || *p++ != '>')
            return fail (notXml);
        --depth;
        return true;
    }

    // Markup or text that has no place here: a processing instruction, a
    // declaration of the kind a DTD holds, or plain garbage (bytes that are not
    // even UTF-8 are told as such).
    bool refuseMarkup() noexcept
    {
        if (*p >= 0x80 && ! readMultiByte())
            return false;
        if (startsWith ("<?"))
            return fail (instructionsRefused);
        if (startsWith ("<!") && static_cast<size_t> (end - p) > 2 && ((p[2] | 0x20) >= 'a' && (p[2] | 0x20) <= 'z'))
            return fail (entitiesRefused);
        return fail (notXml);
    }

    bool readMarkup() noexcept
    {
        if (startsWith ("</"))
            return readEndTag();
        if (startsWith ("<!--"))
        {
            p += 4;
            return skipPast ("-->");
        }
        if (startsWith ("<![CDATA["))
        {
            p += 9;
            return skipPast ("]]>");
        }
        if (startsWith ("<?") || startsWith ("<!"))
            return refuseMarkup();
        return readStartTag();
    }

    // Whitespace and comments, as they may stand before and after the root.
    bool readMisc() noexcept
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return true;
            p += 4;
            if (! skipPast ("-->"))
                return false;
        }
    }

    bool readProlog() noexcept
    {
        skipSpace();
        if (startsWith ("<?xml") && static_cast<size_t> (end - p) > 5 && (is (p[5], space) || p[5] == '?'))
        {
            p += 5;
            if (! skipPast ("?>"))
                return false;
        }
        if (! readMisc())
            return false;
        if (atEnd())
            return fail (notXml);
        const auto rootStarts = *p == '<' && end - p > 1 && (is (p[1], name) || p[1] >= 0x80);
        return rootStarts || refuseMarkup();
    }

    // From the root's start tag to its end tag, without recursion.
    bool readElements() noexcept
    {
        if (! readStartTag())
            return false;
        while (depth > 0)
        {
            skipPlain();
            if (atEnd())
                return fail (notXml);
            const auto ok = *p == '<' ? readMarkup() : *p == '&' ? readReference()
                                                                 : readChar();
            if (! ok)
                return false;
        }
        return true;
    }

    void readEpilogue() noexcept
    {
        if (readMisc() && ! atEnd())
            refuseMarkup();
    }
};
}   // namespace

const char* findHazard (const char* data, size_t size, int maxDepth) noexcept
{
    return Scanner (data, size, maxDepth).run();
}
}   // namespace xmlPreScan
