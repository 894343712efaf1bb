#include "engine/AudioFilePlayer.h"
#include "engine/PlayerRig.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace
{

// Writes a copy of a WAV or AIFF file with some 16-bit fields of one chunk changed;
// each offset counts from the chunk's size field.
void writeWithShortFields (const juce::MemoryBlock& original, const char* name, const char* chunkId,
                           std::initializer_list<std::pair<size_t, juce::uint16>> fields, bool bigEndian)
{
    juce::MemoryBlock copy (original);
    const auto sizeField = test::chunkSizeOffset (original, chunkId);
    for (const auto& [offset, value] : fields)
    {
        const juce::uint8 bytes[] = { static_cast<juce::uint8> (bigEndian ? value >> 8 : value & 0xff),
                                      static_cast<juce::uint8> (bigEndian ? value & 0xff : value >> 8) };
        copy.copyFrom (bytes, sizeField + offset, 2);
    }
    test::homeFile (name).replaceWithData (copy.getData(), copy.getSize());
}
}   // namespace

TEST (AudioFilePlayer, EveryFormatPlaysTheToneAtItsPitchLevelAndLength)
{
    struct Case
    {
        const char* kind;
        double lengthToleranceSeconds;
    };
    for (const auto c : { Case { "wav", 0.001 }, Case { "aiff", 0.001 }, Case { "flac", 0.001 },
                          Case { "ogg", 0.001 }, Case { "mp3", 0.06 } })
    {
        SCOPED_TRACE (c.kind);
        const auto file = test::writeAudioFile (c.kind, test::toneFile (1000.0, 3.0), test::fileRate);
        test::Deck deck;
        ASSERT_TRUE (deck.start (file));
        const auto out = deck.render (48000);

        EXPECT_NEAR (test::measureFrequencyHz (out, 0, out.getNumSamples()), 1000.0, 1.0);
        EXPECT_NEAR (test::toneDb (out, 1000.0, 48000.0, 0), test::gainToDb (test::minusSixDb), 0.2);
        EXPECT_NEAR (test::toneDb (out, 1000.0, 48000.0, 1), test::gainToDb (test::minusSixDb), 0.2);
        EXPECT_NEAR (deck.player.getLengthSeconds(), 3.0, c.lengthToleranceSeconds);
        EXPECT_EQ (deck.player.getCurrentPath(), file.getFullPathName());
    }
}

TEST (AudioFilePlayer, OnlyTheLaterOfTwoQuickBackgroundLoadsLandsAndCompletes)
{
    const auto first = test::writeWavFile ("first.wav", test::toneFile (500.0, 1.0));
    const auto second = test::writeWavFile ("second.wav", test::toneFile (2000.0, 1.0));
    AudioFilePlayer player;
    int firstCalls = 0, secondCalls = 0;
    bool secondResult = false;
    player.loadFileAsync (first, [&] (bool) { ++firstCalls; });
    player.loadFileAsync (second, [&] (bool ok) { ++secondCalls; secondResult = ok; });

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return secondCalls > 0; }));
    test::runMessageLoopFor (100);
    EXPECT_EQ (firstCalls, 0);
    EXPECT_EQ (secondCalls, 1);
    EXPECT_TRUE (secondResult);
    EXPECT_EQ (player.getCurrentPath(), second.getFullPathName());
    EXPECT_TRUE (player.loaded.load());
}

TEST (AudioFilePlayer, UnplayableFilesLeaveAPlayingDeckAsItWas)
{
    const auto good = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 5.0));
    test::homeFile ("text.wav").replaceWithText ("this is not audio at all, just some words\n");
    test::homeFile ("empty.wav").create();
    test::homeFile ("folder.wav").createDirectory();
    juce::MemoryBlock whole;
    ASSERT_TRUE (good.loadFileAsData (whole));
    const auto dataStart = test::chunkSizeOffset (whole, "data") + 4;
    test::homeFile ("cut.wav").replaceWithData (whole.getData(), 30);
    test::homeFile ("header-only.wav").replaceWithData (whole.getData(), dataStart);
    {
        juce::MemoryBlock zeroRate (whole.getData(), dataStart + 600);
        const juce::uint32 zero = 0;
        zeroRate.copyFrom (&zero, test::chunkSizeOffset (whole, "fmt ") + 8, 4);   // the sample rate field
        test::homeFile ("zero-rate.wav").replaceWithData (zeroRate.getData(), zeroRate.getSize());
    }
    // Frames larger than the framework's read slice: its WAV and AIFF readers would
    // never return from a read.
    writeWithShortFields (whole, "many-channels.wav", "fmt ", { { 6, 2000 }, { 16, 6000 } }, false);
    juce::MemoryBlock aiff;
    ASSERT_TRUE (test::writeAudioFile ("aiff", test::toneFile (1000.0, 1.0), test::fileRate).loadFileAsData (aiff));
    writeWithShortFields (aiff, "32000-bit.aiff", "COMM", { { 10, 32000 } }, true);

    test::Deck deck;
    ASSERT_TRUE (deck.start (good));
    for (const auto* name : { "missing.wav", "text.wav", "empty.wav", "folder.wav", "cut.wav", "header-only.wav",
                              "zero-rate.wav", "many-channels.wav", "32000-bit.aiff" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (deck.player.loadFile (test::homeFile (name)));

        bool called = false, result = true;
        deck.player.loadFileAsync (test::homeFile (name), [&] (bool ok) { called = true; result = ok; });
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return called; }));
        EXPECT_FALSE (result);

        EXPECT_TRUE (deck.player.loaded.load());
        EXPECT_TRUE (deck.player.isPlaying());
        EXPECT_EQ (deck.player.getCurrentPath(), good.getFullPathName());
        EXPECT_NEAR (test::toneDb (deck.render (test::defaultBlock * 8), 1000.0), test::gainToDb (test::minusSixDb), 0.2);
    }
}

TEST (AudioFilePlayer, HeaderClaimingMoreFramesThanTheFileHoldsIsCutToTheData)
{
    const auto file = test::writeWavFile ("long-claim.wav", test::toneFile (1000.0, 1.0));
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    const juce::uint32 hugeDataSize = 0x7ffffff0;
    data.copyFrom (&hugeDataSize, test::chunkSizeOffset (data, "data"), 4);
    file.replaceWithData (data.getData(), data.getSize());

    AudioFilePlayer player;
    ASSERT_TRUE (player.loadFile (file));
    EXPECT_NEAR (player.getLengthSeconds(), 1.0, 0.001);
}

// Cut-off downloads and damaged copies of every format: each either fails to load
// or plays finite sound, and the deck can always be ejected.
TEST (AudioFilePlayer, DamagedFilesOfEveryFormatLoadOrFailWithoutHarm)
{
    juce::Random random (4);   // the same damage every run
    for (const auto* kind : { "wav", "aiff", "flac", "ogg", "mp3" })
    {
        juce::MemoryBlock whole;
        ASSERT_TRUE (test::writeAudioFile (kind, test::toneFile (1000.0, 1.0), test::fileRate).loadFileAsData (whole));
        for (int variant = 0; variant < 6; ++variant)
        {
            SCOPED_TRACE (testing::Message() << kind << ", variant " << variant);
            juce::MemoryBlock damaged (whole);
            if (variant < 3)
                damaged.setSize (whole.getSize() * static_cast<size_t> (variant + 1) / 4);   // a quarter, half, three quarters
            for (int i = 0; variant >= 3 && i < 8 * variant; ++i)                            // bytes overwritten, half of them in the header
            {
                const auto range = i % 2 == 0 ? 256 : static_cast<int> (whole.getSize());
                damaged[static_cast<size_t> (random.nextInt (range))] = static_cast<char> (random.nextInt (256));
            }
            const auto file = test::homeFile (juce::String ("damaged.") + kind);
            ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));

            test::Deck deck;
            if (deck.player.loadFile (file))
            {
                deck.player.play();
                EXPECT_TRUE (test::allFinite (deck.render (test::defaultBlock * 16)));
            }
            deck.player.unload();
            EXPECT_FALSE (deck.player.loaded.load());
        }
    }
}

TEST (AudioFilePlayer, LoadOntoAPausedDeckWithNoDeviceReturnsAtOnce)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    AudioFilePlayer player;   // never prepared: no device runs
    const auto pause = [&] {
        player.play();
        player.stop();   // with no render pulling the deck, the stop lands on the message thread
        return test::runMessageLoopUntil ([&] { return player.paused.load(); }, 1000);
    };
    // Neither call may wait for a fade that no render will ever play (at least
    // 200 ms): counted as time blocked, which a busy machine does not stretch.
    // Opening the file and handing the reader over can still wait a little for
    // the disk and for the read-ahead thread's turn on a core, so the limit is
    // just under the shortest fade.
    constexpr double underTheShortestFadeMs = 150.0;
    ASSERT_TRUE (player.loadFile (file));
    ASSERT_TRUE (pause());
    EXPECT_LT (test::blockedMsDuring ([&] { EXPECT_TRUE (player.loadFile (file)); }), underTheShortestFadeMs);
    ASSERT_TRUE (pause());
    EXPECT_LT (test::blockedMsDuring ([&] { player.unload(); }), underTheShortestFadeMs);
}

TEST (AudioFilePlayer, DestroyingThePlayerDuringABackgroundLoadDropsTheResult)
{
    const auto file = test::writeWavFile ("long.wav", test::toneFile (1000.0, 60.0));
    bool called = false;
    {
        AudioFilePlayer player;
        player.loadFileAsync (file, [&] (bool) { called = true; });
    }
    test::runMessageLoopFor (500);
    EXPECT_FALSE (called);
}
