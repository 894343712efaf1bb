#pragma once

#include "platform/PathBytes.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

// File names as other systems and old collections leave them on a disk: text
// with characters a file of lines or XML must carry with care, and bytes that
// are no UTF-8 at all. Each ends in ".wav", so every reader of audio takes it.
namespace test
{
struct ByteName
{
    const char* what;
    std::string bytes;   // octal escapes: they end after three digits, as "\xe9" would not before "a"
    bool plain;          // valid UTF-8 without controls: stored as it is
};

inline std::vector<ByteName> byteNames()
{
    return {
        { "plain", "Dub Plate.wav", true },
        { "markup characters", "a&b <c> \"d\" 'e'.wav", true },
        { "blanks around", " lead and trail .wav", true },
        { "a no-break space", "no\302\240break.wav", true },
        { "letters beyond ASCII", "Caf\303\251 \342\231\253.wav", true },
        { "a tab", "tab\there.wav", false },
        { "a newline", "line\nbreak.wav", false },
        { "a carriage return", "carriage\rreturn.wav", false },
        { "controls", "ctl\001\033\177.wav", false },
        { "a C1 control", "next\302\205line.wav", false },
        { "Latin-1", "caf\351.wav", false },
        // "\xe0" then a blank decodes to nothing in the framework: these two were one to it.
        { "Latin-1 from a grave a", "\340 bient\364t.wav", false },
        { "another from a grave a", "\340 la claire fontaine.wav", false },
        { "byte-order bytes", "\377\376bom.wav", false },
        { "an overlong slash", "\300\257slash.wav", false },
        { "overlong dots", "\300\256\300\256dots.wav", false },
        { "an encoded surrogate", "\355\240\200half.wav", false },
        { "a lone continuation byte", "\200lone.wav", false },
        { "a cut sequence", "cut\342\202.wav", false },
        { "past U+10FFFF", "\364\220\200\200far.wav", false },
        { "a five-byte form", "\370\210\200\200\200five.wav", false },
    };
}

// The path of `name` in `folder`, as its bytes.
inline juce::String pathIn (const juce::File& folder, const std::string& name)
{
    const auto bytes = folder.getFullPathName().toStdString() + "/" + name;
    return stringFromBytes (bytes.data(), bytes.size());
}

// Writes `content` into the file named by exactly these bytes (POSIX, past the
// framework's text handling); false when it could not.
inline bool writeByteNamedFile (const juce::String& path, const juce::MemoryBlock& content)
{
    const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const auto written = ::write (fd, content.getData(), content.getSize());
    return ::close (fd) == 0 && written == static_cast<ssize_t> (content.getSize());
}

// The bytes of a string, shown so a failing case can be read ("caf\xe9.wav").
inline std::string shownBytes (const juce::String& text)
{
    std::string shown;
    for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char> (*p);
        if (c >= 0x20 && c < 0x7f && c != '\\')
            shown += static_cast<char> (c);
        else
            shown += juce::String::formatted ("\\x%02x", c).toStdString();
    }
    return shown;
}
}   // namespace test
