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
    std::string bytes;
    bool plain;   // valid UTF-8 without controls: stored as it is
};

inline std::vector<ByteName> byteNames()
{
    return {
        { "plain", "Dub Plate.wav", true },
        { "markup characters", "a&b <c> \"d\" 'e'.wav", true },
        { "blanks around", " lead and trail .wav", true },
        { "a no-break space", "no\xc2\xa0"
                              "break.wav",
          true },
        { "letters beyond ASCII", "Caf\xc3\xa9 \xe2\x99\xab.wav", true },
        { "a tab", "tab\there.wav", false },
        { "a newline", "line\nbreak.wav", false },
        { "a carriage return", "carriage\rreturn.wav", false },
        { "controls", "ctl\x01\x1b\x7f.wav", false },
        { "a C1 control", "next\xc2\x85line.wav", false },
        { "Latin-1", "caf\xe9.wav", false },
        { "byte-order bytes", "\xff\xfe"
                              "bom.wav",
          false },
        { "an overlong slash", "\xc0\xaf"
                               "slash.wav",
          false },
        { "overlong dots", "\xc0\xae\xc0\xae"
                           "dots.wav",
          false },
        { "an encoded surrogate", "\xed\xa0\x80"
                                  "half.wav",
          false },
        { "a lone continuation byte", "\x80"
                                      "lone.wav",
          false },
        { "a cut sequence", "cut\xe2\x82"
                            ".wav",
          false },
        { "past U+10FFFF", "\xf4\x90\x80\x80"
                           "far.wav",
          false },
        { "a five-byte form", "\xf8\x88\x80\x80\x80"
                              "five.wav",
          false },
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
