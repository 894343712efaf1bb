#pragma once

#include <cstddef>

// One UTF-8 character read from raw bytes by the standard's rules, which the
// framework's own decoder does not keep (it reads "\xc0\xaf" as '/' and a lone
// "\xe9" as a tab): no overlong form, no surrogate, nothing past U+10FFFF, no
// sequence cut short. Used wherever bytes from outside must be told from text:
// the XML scan before parsing, file names.
// Any thread: reads only its arguments.
struct Utf8Char
{
    char32_t code = 0;
    size_t length = 0;   // bytes taken; 0 when `p` starts no valid character
};

inline Utf8Char readUtf8Char (const unsigned char* p, const unsigned char* end) noexcept
{
    if (p >= end)
        return {};
    const auto lead = *p;
    if (lead < 0x80)
        return { lead, 1 };
    size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xbf;   // the bounds of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        length = 2;
        code = lead & 0x1fu;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        code = lead & 0x0fu;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        code = lead & 0x07u;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    }
    if (length == 0 || static_cast<size_t> (end - p) < length || p[1] < low || p[1] > high)
        return {};
    for (size_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xc0) != 0x80)
            return {};
        code = (code << 6) | (p[i] & 0x3fu);
    }
    return { code, length };
}
