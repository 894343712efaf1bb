/*
 * Plays synthetic WAV files through a deck player and measures the rendered samples: level, tone,
 * largest step between neighbours, and position. Two sides do the work. Rendering plays the fades
 * and moves the position, while the message loop lands a playing deck's jump and reports state
 * changes, so a test that waits for either has to run that loop. Most tests pull blocks through a
 * deck helper, some call the render directly to control what happens between two blocks, and one
 * renders on a second thread.
 */
#include "engine/AudioFilePlayer.h"
#include "engine/PlayerRig.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
}   // namespace

// Pitch works like a turntable's: speed is 1 + percent / 100. At 8 percent the 1000 Hz tone reads
// 1080 Hz and one second of output uses 1.08 s of track; at -18 percent it is 820 Hz and 0.82 s.
TEST (AudioFilePlayer, PitchChangesToneAndSpeedTogether)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 5.0));
    for (const float percent : { 8.0f, -18.0f })
    {
        SCOPED_TRACE (percent);
        test::Deck deck;
        deck.player.pitchPercent = percent;
        ASSERT_TRUE (deck.start (file));
        const auto before = deck.player.getPositionSeconds();
        const auto out = deck.render (48000);
        const auto speed = 1.0 + percent / 100.0;

        EXPECT_NEAR (test::measureFrequencyHz (out, 0, out.getNumSamples()), 1000.0 * speed, 2.0);
        EXPECT_NEAR (deck.player.getPositionSeconds() - before, speed, 0.005);
    }
}

TEST (AudioFilePlayer, StopFadesToSilenceIn8msAndPlayDuringTheFadeRestoresFullLevel)
{
    // With a constant 0.5 in the file every output sample is the gain times 0.5, so the shape of
    // the fade can be read from single samples.
    const auto file = test::writeWavFile ("dc.wav", test::constant (0.5f, 48000 * 4), 48000.0);
    test::Deck deck;
    ASSERT_TRUE (deck.start (file));

    deck.player.stop();
    auto out = deck.render (test::defaultBlock);
    EXPECT_NEAR (out.getSample (0, 0), 0.5f, 0.01f);
    // Half way through a straight fade the gain is 0.5, which gives 0.25. The sample at fadeFrames
    // - 1 must already be exact silence.
    EXPECT_NEAR (out.getSample (0, test::fadeFrames / 2), 0.25f, 0.01f);
    EXPECT_EQ (test::peakDb (out, -1, test::fadeFrames - 1), test::silenceDb);
    EXPECT_TRUE (deck.player.paused.load());
    EXPECT_FALSE (deck.player.isPlaying());
    EXPECT_EQ (test::peakDb (deck.render (test::defaultBlock * 4)), test::silenceDb);

    // Stop again, then play while the fade is half way down.
    deck.player.play();
    // Two blocks bring the deck back to full level, so the next stop starts its fade from there.
    deck.render (test::defaultBlock * 2);
    deck.player.stop();
    // This buffer ends in the middle of the fade, which leaves the gain near one half when play is
    // called.
    juce::AudioBuffer<float> half (2, test::fadeFrames / 2);
    deck.renderInto (half, 0, test::fadeFrames / 2);
    deck.player.play();
    out = deck.render (test::defaultBlock);
    // Play cancels the fade outright: the first sample is back at 0.5, not at the 0.25 where the
    // half fade left off. The deck must not pause afterwards either.
    EXPECT_NEAR (out.getSample (0, 0), 0.5f, 0.005f);
    EXPECT_NEAR (test::peakDb (out), test::gainToDb (0.5f), 0.05f);
    EXPECT_GT (out.getSample (0, test::defaultBlock - 1), 0.495f);
    EXPECT_FALSE (deck.player.paused.load());
}

TEST (AudioFilePlayer, SeekWhilePlayingFadesJumpsAndFadesInWithoutAClick)
{
    // Two seconds of 500 Hz, then two of 2 kHz: the tone tells where the deck plays.
    auto audio = test::sine (500.0, 0.5f, 96000, 48000.0);
    const auto high = test::sine (2000.0, 0.5f, 96000, 48000.0);
    // The last argument keeps the first two seconds. The added frames hold nothing defined until
    // the copies below fill them.
    audio.setSize (2, 192000, true);
    for (int ch = 0; ch < 2; ++ch)
        audio.copyFrom (ch, 96000, high, ch, 0, 96000);
    const auto file = test::writeWavFile ("two-tones.wav", audio, 48000.0);

    test::Deck deck;
    ASSERT_TRUE (deck.start (file));
    // Three seconds is one second into the 2 kHz half, so 500 Hz heard late in the output would
    // mean that the jump was not made.
    deck.player.seek (3.0);
    juce::AudioBuffer<float> out (2, 48000 / 2);
    out.clear();
    for (int start = 0; start < out.getNumSamples(); start += test::defaultBlock)
    {
        // Without this wait a block could be silent for lack of data, which would look like a gap
        // left by the seek.
        test::waitForReadAhead (deck.player);
        deck.player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, start, std::min (test::defaultBlock, out.getNumSamples() - start)));
        // The message thread has its turn between two device blocks.
        test::runMessageLoopUntil ([&] { return ! deck.player.seekPending.load(); }, 1000);
    }

    // The steepest step of a sine is its amplitude times 2 pi f / rate, here 0.5 * 0.262 = 0.131.
    // A larger step than that, plus a small margin, is a click.
    const auto ownStep = 0.5f * juce::MathConstants<float>::twoPi * 2000.0f / 48000.0f;
    EXPECT_LT (test::largestStep (out), ownStep + 0.01f);
    // The first 4800 frames are left out because they hold the fade-out, the jump and the fade-in.
    EXPECT_NEAR (test::toneDb (out, 2000.0, 48000.0, 0, 4800, 12000), test::gainToDb (0.5f), 0.2);
    EXPECT_LT (test::toneDb (out, 500.0, 48000.0, 0, 4800, 12000), -60.0f);
    // Half a second of output after a jump to 3.0 ends near 3.5. The margin covers the time spent
    // on the fade-out and on the rest of its block.
    EXPECT_NEAR (deck.player.getPositionSeconds(), 3.5, 0.03);
    EXPECT_TRUE (deck.player.isPlaying());

    // The jump follows the fade-out by no more than the rest of its block.
    int silentFrames = 0;
    // Exact zeros in the first 100 ms show how long the deck was silent between the end of the
    // fade-out and the jump.
    for (int i = 0; i < 4800; ++i)
        silentFrames += out.getSample (0, i) == 0.0f ? 1 : 0;
    EXPECT_LT (silentFrames, test::defaultBlock);
}

TEST (AudioFilePlayer, SeekWhilePausedJumpsAtOnceAndStaysSilent)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 5.0));
    test::Deck deck;
    ASSERT_TRUE (deck.start (file));
    deck.player.stop();
    // The pause only comes when the fade has been rendered, so the deck needs these blocks before
    // it counts as paused.
    deck.render (test::defaultBlock * 2);
    ASSERT_TRUE (deck.player.paused.load());

    deck.player.seek (2.5);
    // A paused deck has nothing to fade, so the new position is there as soon as seek returns,
    // without a render or a turn of the message loop. The silent blocks after it must not move it.
    EXPECT_NEAR (deck.player.getPositionSeconds(), 2.5, 0.001);
    EXPECT_EQ (test::peakDb (deck.render (test::defaultBlock * 8, 2)), test::silenceDb);
    EXPECT_NEAR (deck.player.getPositionSeconds(), 2.5, 0.001);
}

TEST (AudioFilePlayer, SeekTargetsAreClampedAndNaNIgnored)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 2.0));
    test::Deck deck;
    ASSERT_TRUE (deck.player.loadFile (file));
    struct Case
    {
        double target, expected;
    };
    // The order matters, as one deck takes the cases in turn: NaN is expected to leave the 1.0 set
    // by the case before it. Targets below zero go to the start, those past the end to the file's
    // length of 2.0 s.
    for (const auto c : { Case { 1.0, 1.0 }, Case { std::nan (""), 1.0 }, Case { -4.0, 0.0 },
                          Case { 99.0, 2.0 }, Case { INFINITY, 2.0 } })
    {
        SCOPED_TRACE (c.target);
        deck.player.seek (c.target);
        EXPECT_NEAR (deck.player.getPositionSeconds(), c.expected, 0.001);
    }
}

TEST (AudioFilePlayer, VolumeChangeRampsLinearlyOver20ms)
{
    const auto file = test::writeWavFile ("dc.wav", test::constant (0.5f, 48000 * 2), 48000.0);
    test::Deck deck;
    ASSERT_TRUE (deck.start (file));
    deck.player.setVolume (0.5f);
    const auto out = deck.render (test::defaultBlock * 3);

    // The ramp runs from 1 to 0.5 over 960 frames. At frame 480 the gain is 0.75 and the sample
    // 0.375, at 240 the gain is 0.875 and the sample 0.4375, and from 959 on the sample stays at
    // 0.25.
    EXPECT_NEAR (out.getSample (0, 480), 0.75f * 0.5f, 0.75f * 0.5f * 0.01f);
    EXPECT_NEAR (out.getSample (0, 240), 0.875f * 0.5f, 0.005f);
    EXPECT_NEAR (out.getSample (0, 959), 0.25f, 0.001f);
    EXPECT_NEAR (out.getSample (1, 1200), 0.25f, 0.001f);
    // The ramp moves by 0.25 / 960, about 0.00026 a frame. The limit is about twice that, far
    // below the 0.25 step of a sudden change.
    EXPECT_LT (test::largestStep (out), 0.5f / 960.0f * 1.1f);
}

TEST (AudioFilePlayer, MetersReadTheBlockPeakAndMonoBlocksCopyLeftToRight)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        test::Deck deck;
        ASSERT_TRUE (deck.start (file));
        deck.render (test::defaultBlock, 0, channels);
        EXPECT_NEAR (deck.player.peakLeft.load(), test::minusSixDb, 0.005f);
        EXPECT_NEAR (deck.player.peakRight.load(), test::minusSixDb, 0.005f);
        EXPECT_NEAR (deck.player.peakLevel.load(), test::minusSixDb, 0.005f);
        // A mono block has no right channel to measure, so the right meter has to take over the
        // left one's value rather than drop to zero.
        EXPECT_EQ (deck.player.peakLeft.load(), deck.player.peakRight.load());
    }
}

TEST (AudioFilePlayer, RendersAnyChannelCountAnyBlockLengthAndEmptyBlocks)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    const auto ownStep = test::minusSixDb * juce::MathConstants<float>::twoPi * 1000.0f / 48000.0f;
    // Blocks longer than 1024 frames are resampled in several passes that must join seamlessly.
    struct Case
    {
        int channels, blockFrames;
    };
    for (const auto c : { Case { 1, test::defaultBlock }, Case { 2, 8192 }, Case { 3, 1500 }, Case { 8, test::defaultBlock } })
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels, blocks of " << c.blockFrames);
        test::Deck deck;
        ASSERT_TRUE (deck.start (file));
        juce::AudioBuffer<float> none (c.channels, 16);
        // A block of no frames comes first, to show that it does not upset the rendering that
        // follows.
        deck.player.renderDeckBlock (juce::AudioSourceChannelInfo (&none, 0, 0));
        // 24576 frames are three blocks of 8192, but 1500 does not divide them: sixteen such
        // blocks leave 576 frames over.
        juce::AudioBuffer<float> out (c.channels, 3 * 8192);
        deck.renderInto (out, 0, c.blockFrames);
        EXPECT_TRUE (test::allFinite (out));
        EXPECT_NEAR (test::toneDb (out, 1000.0, 48000.0, 0), test::gainToDb (test::minusSixDb), 0.2);
        EXPECT_NEAR (test::measureFrequencyHz (out, 0, out.getNumSamples()), 1000.0, 1.0);
        // A bad join between two passes or two blocks would show as a step steeper than the tone's
        // own.
        EXPECT_LT (test::largestStep (out), ownStep + 0.01f);
        // The deck plays in stereo, so channels from the third on must come out silent.
        for (int ch = 2; ch < c.channels; ++ch)
            EXPECT_EQ (test::peakDb (out, ch), test::silenceDb);
    }
}

TEST (AudioFilePlayer, NewDeviceRateKeepsThePitchRight)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 5.0));
    test::Deck deck;
    deck.player.pitchPercent = 8.0f;
    ASSERT_TRUE (deck.start (file));
    for (const double rate : { 96000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        // The rate changes under a deck that is already playing, with no new load or start. The
        // tone must stay at 1080 Hz at either rate, or the step through the file was not worked
        // out anew.
        deck.player.prepareToPlay (test::defaultBlock, rate);
        const auto out = deck.render (static_cast<int> (rate));
        // The first 4096 frames are skipped so that the changeover itself does not disturb the
        // measurement.
        EXPECT_NEAR (test::measureFrequencyHz (out, 4096, out.getNumSamples() - 4096, rate), 1080.0, 2.0);
    }
}

TEST (AudioFilePlayer, PlaysToTheEndThenStopsAndLoopsWhenAsked)
{
    const auto file = test::writeWavFile ("short.wav", test::toneFile (1000.0, 0.25));
    test::Deck deck;
    int changes = 0;
    deck.player.onStateChanged = [&] { ++changes; };
    ASSERT_TRUE (deck.start (file));
    // Half a second is twice the length of the file, so the end is certain to fall inside this
    // render.
    deck.render (48000 / 2, 2);
    EXPECT_FALSE (deck.player.isPlaying());
    EXPECT_NEAR (deck.player.getPositionSeconds(), 0.25, 0.001);
    // State changes arrive through the message loop, so the count has to be waited for.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return changes >= 3; }, 1000));   // load, start, end
    EXPECT_EQ (test::peakDb (deck.render (test::defaultBlock)), test::silenceDb);

    // The position still stands at the end, so the deck is taken back to the start before it is
    // set to loop.
    deck.player.seek (0.0);
    deck.player.setLooping (true);
    deck.player.play();
    // One lap is 12000 frames, so 48000 frames make four laps and the extra blocks lead into the
    // fifth.
    const auto out = deck.render (48000 + test::defaultBlock * 5);
    EXPECT_TRUE (deck.player.isPlaying());
    // This half second spans two laps. A gap where a lap joins the next would lower the measured
    // tone.
    EXPECT_NEAR (test::toneDb (out, 1000.0, 48000.0, 0, 24000, 24000), test::gainToDb (test::minusSixDb), 0.3);

    // Loop off in the fifth lap: the device's next block plays on at once, and the
    // deck stops at the end of this lap.
    const auto lapLeftSeconds = 0.25 - deck.player.getPositionSeconds();
    deck.player.setLooping (false);
    juce::AudioBuffer<float> next (2, test::defaultBlock);
    // The block is rendered directly, with no wait for the read-ahead first: switching the loop
    // off must not throw away what is ready to play.
    deck.player.renderDeckBlock (juce::AudioSourceChannelInfo (&next, 0, test::defaultBlock));
    EXPECT_NEAR (next.getMagnitude (0, test::defaultBlock), test::minusSixDb, 0.005f);
    const auto ownStep = test::minusSixDb * juce::MathConstants<float>::twoPi * 1000.0f / 48000.0f;
    // The last sample before the switch and the first one after it must follow each other as
    // neighbours in the tone do.
    EXPECT_LT (std::abs (next.getSample (0, 0) - out.getSample (0, out.getNumSamples() - 1)), ownStep + 0.01f);
    // The remaining lap was worked out before the block above was played, so this render runs past
    // the end with room to spare.
    deck.render (static_cast<int> (lapLeftSeconds * 48000.0) + test::defaultBlock, 2);
    EXPECT_FALSE (deck.player.isPlaying());
    EXPECT_NEAR (deck.player.getPositionSeconds(), 0.25, 0.001);
}

// A playing deck looks for the end of its file on the frame clock, a few frames
// apart, and only while it moves: a paused deck, or one that has ended, leaves
// the clock (and so the thread that would wake for it) alone.
TEST (AudioFilePlayer, TheEndIsWatchedOnTheFrameClockOnlyWhileTheDeckPlays)
{
    // Time only moves when runFrames moves it, so the watch runs just when the test lets it. The
    // clock is declared before the deck that uses it and so outlives it.
    double nowMs = 0.0;
    FrameClock clock ([&] { return nowMs; });
    const auto runFrames = [&] (int frames) {
        for (int i = 0; i < frames; ++i)
        {
            nowMs += FrameClock::frameMs;
            clock.advance();
        }
    };
    const auto file = test::writeWavFile ("short.wav", test::toneFile (1000.0, 0.25));
    test::Deck deck (test::defaultRate, clock);
    int changes = 0;
    deck.player.onStateChanged = [&] { ++changes; };
    ASSERT_TRUE (deck.start (file));
    EXPECT_EQ (clock.numRunning(), 1) << "a playing deck watches for its end";

    deck.player.stop();
    deck.render (test::defaultBlock * 4);
    // The frames run after the fade is over, which gives the watch its chance to see the paused
    // deck and leave the clock.
    runFrames (6);
    EXPECT_FALSE (deck.player.isPlaying());
    EXPECT_EQ (clock.numRunning(), 0) << "a paused deck cannot reach its end";

    deck.player.play();
    EXPECT_EQ (clock.numRunning(), 1);
    deck.render (48000 / 2);
    // Rendering has already brought the track to its end here, but no frame has run since, so the
    // count taken next does not yet include the notice.
    ASSERT_FALSE (deck.player.isTransportRunning());
    const auto before = changes;
    runFrames (4);   // the watch runs every 50 ms, on the frames
    EXPECT_EQ (changes, before + 1) << "the end was noticed once";
    EXPECT_EQ (clock.numRunning(), 0) << "an ended deck still watched";
    // Further frames must not report the same end again.
    runFrames (10);
    EXPECT_EQ (changes, before + 1);
}

// PLAY on a track that has played out plays it again from the top, heard at
// once, and only an end the track played on to is counted: a stop, a vinyl-style
// pause or a load never is.
TEST (AudioFilePlayer, PlayAtTheEndStartsFromTheTopAndOnlyRealEndsAreCounted)
{
    const auto file = test::writeWavFile ("short.wav", test::toneFile (1000.0, 0.25));
    const auto other = test::writeWavFile ("other.wav", test::toneFile (1000.0, 0.25));
    test::Deck deck;
    ASSERT_TRUE (deck.start (file));
    deck.render (48000 / 2, 2);
    ASSERT_FALSE (deck.player.isPlaying());
    // The end is counted by the time the render returns; the message loop is not needed for it.
    EXPECT_EQ (deck.player.endsReached.load(), 1);

    deck.player.play();
    const auto again = deck.render (test::defaultBlock * 4);
    EXPECT_TRUE (deck.player.isPlaying());
    EXPECT_NEAR (deck.player.getPositionSeconds(), 4.0 * test::defaultBlock / 48000.0, 0.01);
    // The first block is left out so that a fade-in at the start does not lower the reading.
    EXPECT_NEAR (test::toneDb (again, 1000.0, 48000.0, 0, test::defaultBlock, test::defaultBlock * 3), test::gainToDb (test::minusSixDb), 0.3);
    EXPECT_EQ (deck.player.endsReached.load(), 1);

    // Stopped a block before its end, then paused there, then a file loaded: no end.
    deck.render (static_cast<int> ((0.25 - deck.player.getPositionSeconds()) * 48000.0) - test::defaultBlock);
    // One block of the track is left at this point. The fade is shorter than a block, so the deck
    // falls silent before the end is reached.
    deck.player.stop();
    deck.render (test::defaultBlock * 4);
    deck.player.stopAndReturnToStart();
    deck.render (test::defaultBlock * 4);
    ASSERT_TRUE (deck.player.loadFile (other));
    deck.render (test::defaultBlock * 4);
    EXPECT_EQ (deck.player.endsReached.load(), 1);

    deck.player.play();
    deck.render (48000 / 2);
    // The count carries on across a load: the new file's end makes it two, not one.
    EXPECT_EQ (deck.player.endsReached.load(), 2);
}

TEST (AudioFilePlayer, RewindHoldSilencesAndStopWhileHeldOnlyPauses)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    test::Deck deck;
    ASSERT_TRUE (deck.start (file));
    deck.player.rewindHold = true;
    EXPECT_EQ (test::peakDb (deck.render (test::defaultBlock * 2)), test::silenceDb);
    EXPECT_EQ (deck.player.peakLevel.load(), 0.0f);

    // The held deck is already silent, so there is nothing to fade: stop pauses it at once and
    // leaves no fade waiting for a later render.
    deck.player.stop();
    EXPECT_TRUE (deck.player.paused.load());
    EXPECT_EQ (deck.player.fadeAction.load(), AudioFilePlayer::fadeNone);

    // The engine's restart after the rewind: back to the start, fading in.
    deck.player.seek (0.0);
    // The jump and the fade-in are set up before the hold is lifted, so that the first block heard
    // starts quietly at the new place.
    deck.player.restartFadeIn();
    deck.player.rewindHold = false;
    deck.player.play();
    const auto out = deck.render (test::defaultBlock * 4);
    EXPECT_LT (test::peakDb (out, 0, 0, 96), test::gainToDb (test::minusSixDb * 0.3f));   // still fading in
    EXPECT_NEAR (test::toneDb (out, 1000.0, 48000.0, 0, 512, 1536), test::gainToDb (test::minusSixDb), 0.2);
    EXPECT_NEAR (deck.player.getPositionSeconds(), 4.0 * test::defaultBlock / 48000.0, 0.002);
}

// Files no deck can play: each load fails, and a playing deck plays on untouched.
TEST (AudioFilePlayer, HostileParametersAreClampedInTheRender)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 10.0));
    // What the render must make of them: pitch -18..18 (NaN 0), trim 0..4 (NaN 1),
    // volume 0..1 (NaN 1).
    struct Case
    {
        // The expected gain is trim times volume after clamping: a trim of 100 and a volume of 7
        // become 4 and 1, giving 4, while 2 and 0.25 are kept and give 0.5.
        float pitch, trim, volume, expectedHz, expectedGain;
    };
    for (const auto c : { Case { NAN, NAN, NAN, 1000.0f, 1.0f },
                          Case { 1.0e9f, 100.0f, 7.0f, 1180.0f, 4.0f },
                          Case { -INFINITY, -3.0f, 0.5f, 820.0f, 0.0f },
                          Case { -100.0f, 0.5f, -5.0f, 820.0f, 0.0f },
                          Case { INFINITY, 2.0f, 0.25f, 1180.0f, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << c.pitch << " " << c.trim << " " << c.volume);
        test::Deck deck;
        // The values are written straight into the fields, past setters such as setVolume, so only
        // the render itself can bring them into range.
        deck.player.pitchPercent = c.pitch;
        deck.player.trimGain = c.trim;
        deck.player.volume = c.volume;
        ASSERT_TRUE (deck.start (file));
        // These frames are thrown away so that a ramp towards the clamped gain is over before the
        // peak is read.
        deck.render (4800);
        const auto out = deck.render (24000);
        ASSERT_TRUE (test::allFinite (out));
        // The floor passed here turns a silent result into a gain of exactly 0, which the cases
        // with no gain are compared with.
        const auto peak = juce::Decibels::decibelsToGain (test::peakDb (out), test::silenceDb);
        // The margin grows with the gain. At a gain of 4 the peak is about 2.0, so this also shows
        // that the deck does not limit its output to 1.
        EXPECT_NEAR (peak, test::minusSixDb * c.expectedGain, 0.01f * std::max (1.0f, c.expectedGain));

        // Two of the cases are silent, so level is restored before the tone is measured. The pitch
        // field keeps its extreme value.
        deck.player.volume = 1.0f;
        deck.player.trimGain = 1.0f;
        const auto check = deck.render (48000);
        EXPECT_NEAR (test::measureFrequencyHz (check, 2400, 45000), c.expectedHz, 2.0);
    }
}

TEST (AudioFilePlayer, RendersWithoutAllocatingThroughFadesSeeksAndRamps)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 30.0));
    test::Deck deck;
    deck.player.pitchPercent = 8.0f;
    ASSERT_TRUE (deck.start (file));

    juce::AudioBuffer<float> out (2, test::defaultBlock);
    std::size_t allocations = 0;
    for (int i = 0; i < 10000; ++i)
    {
        // Volume swings over 0 to 1, pitch over -18 to 18 and trim over 0.5 to 1.5, at different
        // speeds, so the ramps meet the fades in changing combinations.
        deck.player.volume = 0.5f + 0.5f * std::sin (i * 0.01f);
        deck.player.pitchPercent = 18.0f * std::sin (i * 0.003f);
        deck.player.trimGain = 1.0f + 0.5f * std::cos (i * 0.02f);
        // A round takes 400 blocks: stop at 100, play at 150, seek at 250, return to the start at
        // 300, play at 350. The 10000 blocks make 25 rounds.
        if (i % 400 == 100)
            deck.player.stop();
        if (i % 400 == 150)
            deck.player.play();
        if (i % 400 == 250)
            deck.player.seek (1.0 + (i % 7));
        if (i % 400 == 300)
            deck.player.stopAndReturnToStart();
        if (i % 400 == 350)
            deck.player.play();
        if (i % 400 == 260)   // the seek's fade is over: its jump lands, the renders after it are guarded too
            EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! deck.player.seekPending.load(); }, 1000));
        else if (i % 10 == 0)
            test::runMessageLoopFor (0);   // the fade timer has its turn now and then, as beside a device
        test::waitForReadAhead (deck.player);

        // The guard is made after the message loop and the wait, which may allocate, so that it
        // counts the render call alone.
        test::AllocationGuard guard;
        deck.player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
        allocations += guard.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (test::allFinite (out));
}

// As with no device running, or deck 1 playing the radio: nothing renders the deck.
TEST (AudioFilePlayer, StopsAndSeeksTakeEffectWhenNoRenderPullsTheDeck)
{
    const auto file = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 5.0));
    // A bare player is used instead of the deck helper, and the test renders nothing, so whatever
    // takes effect does so through the message loop.
    AudioFilePlayer player;
    player.prepareToPlay (test::defaultBlock, 48000.0);
    ASSERT_TRUE (player.loadFile (file));
    player.play();

    player.seek (2.0);
    // With no block to play the fade, the message thread has to complete it and make the jump. The
    // deck must still count as playing afterwards.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return std::abs (player.getPositionSeconds() - 2.0) < 0.001; }, 1000));
    EXPECT_TRUE (player.isPlaying());

    player.stop();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return player.paused.load(); }, 1000));

    player.play();
    // The stop follows play at once. Both signs are awaited together, since a deck that is stopped
    // but not yet back at zero is only half done.
    player.stopAndReturnToStart();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return player.stopped.load() && player.getPositionSeconds() == 0.0; },
                                            1000));
    EXPECT_FALSE (player.isPlaying());
}

// The device thread renders while the message thread loads, loops, starts, stops,
// seeks and ejects: nothing a render reads is freed or torn under it.
TEST (AudioFilePlayer, MessageThreadCallsWhileAnotherThreadRenders)
{
    const auto low = test::writeWavFile ("low.wav", test::toneFile (500.0, 3.0));
    const auto high = test::writeWavFile ("high.wav", test::toneFile (2000.0, 3.0, 0.5f, 48000.0), 48000.0);
    AudioFilePlayer player;
    player.prepareToPlay (test::defaultBlock, 48000.0);

    std::atomic<bool> finished { false };
    std::atomic<int> blocksRendered { 0 };
    // These two are plain variables: only the device thread writes them, and they are read after
    // the join.
    float loudest = 0.0f;
    bool finite = true;
    std::thread device ([&] {
        juce::AudioBuffer<float> out (2, test::defaultBlock);
        while (! finished.load())
        {
            player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
            finite = finite && test::allFinite (out);
            loudest = std::max (loudest, out.getMagnitude (0, test::defaultBlock));
            ++blocksRendered;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    // Six kinds of call take turns, 50 rounds in all. The two loads pick their files so that the
    // second one in a round brings in the other file.
    for (int i = 0; i < 300; ++i)
    {
        switch (i % 6)
        {
            case 0: player.loadFile (i % 12 == 0 ? low : high); break;
            case 1:
                // The cases that reach this are 1, 7, 13 and so on, so looping is switched on and
                // off in turn.
                player.setLooping (i % 4 == 1);
                player.play();
                break;
            // The targets run from 0 to 1.8 s, inside either file.
            case 2: player.seek (0.1 * (i % 20)); break;
            case 3: player.stop(); break;
            case 4: player.loadFileAsync (i % 12 == 4 ? high : low, {}); break;
            default:
                // One in five of these steps ejects the file, ten in all; the others return to the
                // start.
                if (i % 30 == 5)
                    player.unload();
                else
                    player.stopAndReturnToStart();
                break;
        }
        test::runMessageLoopFor (2);
    }
    finished.store (true);
    device.join();

    EXPECT_TRUE (finite);
    // The tones peak near 0.5, so a louder sample would mean torn or doubled audio.
    EXPECT_LE (loudest, 0.51f);
    // Enough blocks must have been rendered to show that the two threads really ran side by side.
    EXPECT_GT (blocksRendered.load(), 100);
}
