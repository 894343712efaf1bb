#include "engine/AudioFilePlayer.h"
#include "engine/PlayerRig.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// Devices run with blocks of up to several thousand frames on a loaded machine:
// each block must still play whole and every stop still fade.
namespace
{
constexpr int longBlock = 8192;
constexpr int longBlockTailFrames = 1024;
}   // namespace

// Just after a load the read-ahead holds the start of the file but not yet all a
// long device block needs: that block waits in silence rather than break off half
// way with a click.
TEST (AudioFilePlayer, ALongBlockJustAfterALoadPlaysWholeOrWaits)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 2.0));
    AudioFilePlayer player;
    player.prepareToPlay (longBlock, test::defaultRate);
    juce::AudioBuffer<float> out (2, longBlock);
    for (int trial = 0; trial < 20; ++trial)
    {
        SCOPED_TRACE (trial);
        ASSERT_TRUE (player.loadFile (file));
        player.play();
        test::waitForReadAhead (player, 1);   // the first stretch is in, the rest on its way
        player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, 0, longBlock));
        if (out.getMagnitude (0, longBlock) > 0.0f)
        {
            EXPECT_NEAR (out.getMagnitude (longBlock - longBlockTailFrames, longBlockTailFrames), test::minusSixDb, 0.01f);
        }
    }

    test::waitForReadAhead (player);
    player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, 0, longBlock));
    EXPECT_NEAR (out.getMagnitude (longBlock - longBlockTailFrames, longBlockTailFrames), test::minusSixDb, 0.01f);
}

// Between two long device blocks no render runs for a long while: a stop asked for
// then is still heard as a fade in the next block, not as a cut.
TEST (AudioFilePlayer, AStopBetweenTwoLongBlocksStillFades)
{
    constexpr int hugeBlock = 16384;   // 341 ms at 48 kHz
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    AudioFilePlayer player;
    player.prepareToPlay (hugeBlock, test::defaultRate);
    juce::AudioBuffer<float> out (2, hugeBlock);

    // A fade no render plays is completed by the message thread after three of
    // these blocks (about a second) without one. A test thread kept off its core
    // that long while the loop ran has played a stalled device, not a slow one:
    // that round says nothing and is tried again. A cut heard in a round that
    // kept time is a failure.
    constexpr juce::uint32 stalledMs = 900;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (player.loadFile (file));
        player.play();
        test::waitForReadAhead (player);
        player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, 0, hugeBlock));

        const auto stoppedAt = juce::Time::getMillisecondCounter();   // read first: never later than the fade's own
        player.stop();
        test::runMessageLoopFor (300);   // the device thread is still on its way
        test::waitForReadAhead (player);
        if (juce::Time::getMillisecondCounter() - stoppedAt >= stalledMs)
            continue;
        player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, 0, hugeBlock));
        EXPECT_GT (out.getMagnitude (0, 0, test::fadeFrames / 4), 0.7f * test::minusSixDb);   // fading, not cut
        EXPECT_EQ (out.getMagnitude (test::fadeFrames, hugeBlock - test::fadeFrames), 0.0f);
        EXPECT_TRUE (player.paused.load());
        return;
    }
    GTEST_SKIP() << "the test thread was kept off its core for a second in each round";
}
