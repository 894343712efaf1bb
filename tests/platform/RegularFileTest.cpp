/*
 * Checks that isRegularFile follows a symbolic link to a file but rejects a pipe, a device, a
 * missing file and paths that are not absolute, and that openAudioFileReader draws the same line
 * by giving null for the pipe and the device.
 */
#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST (RegularFile, OnlyRegularFilesByAbsolutePathPass)
{
    const auto wav = test::writeWavFile ("tone.wav", test::toneFile (440.0, 0.5));
    const auto fifo = test::homeFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto link = test::homeFile ("link.wav");
    ASSERT_TRUE (wav.createSymbolicLink (link, true));

    struct Case
    {
        juce::String path;
        bool regular;
    };
    // tone.wav exists, yet its bare name and its ~ form must fail: neither starts at the root.
    for (const auto& c : { Case { wav.getFullPathName(), true }, Case { link.getFullPathName(), true },
                           Case { fifo.getFullPathName(), false }, Case { test::homeFile ("").getFullPathName(), false },
                           Case { "/dev/zero", false }, Case { "tone.wav", false }, Case { "~/tone.wav", false },
                           Case { "C:\\tone.wav", false }, Case { test::homeFile ("missing.wav").getFullPathName(), false },
                           Case { "", false } })
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (isRegularFile (c.path), c.regular);
    }

    // A reader never opens a pipe: it would wait for a writer for good.
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    EXPECT_EQ (openAudioFileReader (formats, fifo), nullptr);
    EXPECT_EQ (openAudioFileReader (formats, juce::File ("/dev/zero")), nullptr);
    // Opening the link shows that the nulls above come from the kind of file, not from
    // unregistered formats.
    EXPECT_NE (openAudioFileReader (formats, link), nullptr);
}
