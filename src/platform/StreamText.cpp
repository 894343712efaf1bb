#include "platform/StreamText.h"

namespace streamtext
{
namespace
{
bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// Bytes 0x00..0xff read as the code points of the same value.
juce::String fromLatin1 (const char* bytes, size_t numBytes)
{
    juce::String text;
    text.preallocateBytes (numBytes * 2);
    for (size_t i = 0; i < numBytes; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<unsigned char> (bytes[i])));
    return text;
}

// How many of the bytes form valid UTF-8 once a sequence cut short by the cap is
// dropped; -1 when they are not UTF-8.
int validUtf8Length (const char* bytes, size_t numBytes)
{
    const auto length = static_cast<int> (numBytes);
    if (juce::CharPointer_UTF8::isValidString (bytes, length))
        return length;

    // Walk back over continuation bytes (10xxxxxx) to the last sequence's lead byte.
    int lead = length - 1;
    while (lead > 0 && length - lead < 4 && (static_cast<unsigned char> (bytes[lead]) & 0xc0) == 0x80)
        --lead;
    if (lead >= 0 && (static_cast<unsigned char> (bytes[lead]) & 0xc0) == 0xc0
        && juce::CharPointer_UTF8::isValidString (bytes, lead))
        return lead;
    return -1;
}
}   // namespace

juce::String clean (const char* bytes, size_t numBytes, size_t maxBytes)
{
    if (bytes == nullptr)
        return {};
    numBytes = std::min (numBytes, maxBytes);
    for (size_t i = 0; i < numBytes; ++i)
        if (bytes[i] == '\0')
            numBytes = i;   // a NUL ends the text (the ICY block pads with them)

    const auto utf8Length = validUtf8Length (bytes, numBytes);
    const auto decoded = utf8Length >= 0 ? juce::String::fromUTF8 (bytes, utf8Length) : fromLatin1 (bytes, numBytes);

    juce::String text;
    text.preallocateBytes (decoded.getNumBytesAsUTF8());
    for (auto p = decoded.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isControl (*p))
            text += juce::String::charToString (*p);
    return text;
}
}   // namespace streamtext
