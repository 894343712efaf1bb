/*
 * Checks that a dropped file is judged by its path's last extension alone, in upper or lower case.
 * Each case passes raw bytes through stringFromBytes, as file names need not be valid UTF-8, and
 * then asks isAcceptedDropFile. A dot in a folder's name does not count, while a name that is
 * nothing but an extension does.
 */
#include "ui/look/AudioFileTypes.h"

#include "platform/PathBytes.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (AudioFileTypes, AcceptsTheSevenExtensionsInAnyLetterCase)
{
    struct Case
    {
        const char* path;
        bool accepted;
    };
    for (const auto& c : { Case { "m/a.Wav", true }, Case { "m/b.m4a", true }, Case { "m/c.aiff", true },
                           Case { "/m/Dub.FLAC", true }, Case { "/m/d.aif", true }, Case { "/m/e.mp3", true },
                           Case { "/m/f.OGG", true }, Case { "m/.wav", true },
                           Case { "m/notes.txt", false }, Case { "m/folder", false }, Case { "m/a.wav.txt", false },
                           Case { "m.wav/readme", false }, Case { "m/wav", false }, Case { "", false },
                           Case { ".", false }, Case { "m/a.wave", false }, Case { "m/a.wav ", false },
                           // Bytes that are no UTF-8 before the dot do not move it.
                           Case { "/m/caf\xe9.wav", true }, Case { "/M\xfasica/Dub.mp3", true },
                           Case { "/m/cut\xe2\x82.flac", true }, Case { "/m/\xc0\xaf.ogg", true },
                           Case { "/m/a.w\xe9v", false }, Case { "/m\xe9.wav/readme", false } })
    {
        SCOPED_TRACE (c.path);
        // The length is counted up to the terminating zero, which works because no case holds a
        // zero byte.
        EXPECT_EQ (isAcceptedDropFile (stringFromBytes (c.path, std::strlen (c.path))), c.accepted);
    }
}
