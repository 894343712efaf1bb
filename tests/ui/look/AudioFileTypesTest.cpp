#include "ui/look/AudioFileTypes.h"

#include <gtest/gtest.h>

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
                           Case { ".", false }, Case { "m/a.wave", false }, Case { "m/a.wav ", false } })
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (isAcceptedDropFile (c.path), c.accepted);
    }
}
