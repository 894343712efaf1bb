// The delay panel's tempo request through the window to the core's tempo: the
// tempo of the playing deck's file, estimated off the message thread, with only
// the latest request's answer applied and no answer reaching a window that is
// gone.

#include "ui/main/MainDeckRig.h"

#include "engine/TrackAnalyserFixture.h"
#include "support/MessageLoop.h"
#include "ui/effects/DelayPanel.h"
#include "app/FileTempoDetection.h"

namespace
{
using MainDelayTempo = test::MainDeckTest;

bool allAnswered()
{
    return test::runMessageLoopUntil ([] { return FileTempoDetection::running() == 0; }, 60000);
}

juce::File kicks (const juce::String& name, double bpm, double seconds = 12.0)
{
    return test::writeWavFile (name, test::kickTrack (bpm, seconds, 48000.0), 48000.0);
}
}   // namespace

TEST_F (MainDelayTempo, TheRequestReadsThePlayingDecksFile)
{
    const auto at120 = kicks ("kicks120.wav", 120.0), at90 = kicks ("kicks90.wav", 90.0);
    struct Case
    {
        const char* what;
        bool deck1Plays, deck2Plays;
        double expected;
    };
    const Case cases[] = {
        { "deck 1 playing", true, true, 120.0 },
        { "only deck 2 playing", false, true, 90.0 },
        { "neither playing: deck 1", false, false, 120.0 },
    };
    ASSERT_TRUE (player (0).loadFile (at120));
    ASSERT_TRUE (player (1).loadFile (at90));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int i : { 0, 1 })
            (i == 0 ? c.deck1Plays : c.deck2Plays) ? player (i).play() : player (i).stop();
        // A stop fades out over the next blocks.
        ASSERT_TRUE (renderUntil ([&] { return player (0).isPlaying() == c.deck1Plays && player (1).isPlaying() == c.deck2Plays; }));
        engine().tapTempo.bpm = 0.0;
        main->delayPanel->onTempoRequest();
        ASSERT_TRUE (allAnswered());
        EXPECT_NEAR (engine().tapTempo.bpm, c.expected, 0.015 * c.expected);
        EXPECT_EQ (main->delayPanel->bpmLabel.getText(), DelayPanel::tempoText (engine().tapTempo.bpm));
    }
}

TEST_F (MainDelayTempo, NoFileOrNoTempoLeavesTheTempo)
{
    main->delayPanel->bpmLabel.setText ("...detecting", juce::dontSendNotification);
    engine().tapTempo.bpm = 0.0;
    main->delayPanel->onTempoRequest();
    EXPECT_EQ (FileTempoDetection::running(), 0) << "no file: no thread";
    EXPECT_EQ (main->delayPanel->bpmLabel.getText(), "-- BPM");

    player (0).loadFile (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    engine().tapTempo.bpm = 101.0;
    main->delayPanel->onTempoRequest();
    EXPECT_EQ (FileTempoDetection::running(), 0) << "a folder: no thread";
    EXPECT_EQ (main->delayPanel->bpmLabel.getText(), "101.0 BPM");

    // Too short to time two beats: no estimate.
    ASSERT_TRUE (player (0).loadFile (test::writeWavFile ("blip.wav", test::kickTrack (120.0, 0.05, 48000.0), 48000.0)));
    main->delayPanel->onTempoRequest();
    ASSERT_TRUE (allAnswered());
    EXPECT_EQ (engine().tapTempo.bpm, 101.0) << "an estimate of 0 keeps the tempo";

    // A steady tone has no beat: nothing reaches the echo.
    ASSERT_TRUE (player (0).loadFile (test::writeWavFile ("tone.wav", test::sine (440.0, 0.5f, 12 * 48000), 48000.0)));
    main->delayPanel->onTempoRequest();
    ASSERT_TRUE (allAnswered());
    EXPECT_EQ (engine().tapTempo.bpm, 101.0);
    EXPECT_EQ (main->delayPanel->bpmLabel.getText(), "101.0 BPM");
}

TEST_F (MainDelayTempo, OnlyTheLatestRequestIsApplied)
{
    ASSERT_TRUE (player (0).loadFile (kicks ("slow-long.wav", 120.0, 60.0)));
    ASSERT_TRUE (player (1).loadFile (kicks ("short.wav", 90.0, 10.0)));
    main->delayPanel->onTempoRequest();   // neither plays: deck 1, the long file
    player (1).play();
    ASSERT_TRUE (player (1).isPlaying());
    main->delayPanel->onTempoRequest();   // deck 2, answered first or last
    ASSERT_TRUE (allAnswered());
    EXPECT_NEAR (engine().tapTempo.bpm, 90.0, 1.5);
}

TEST_F (MainDelayTempo, ClosingTheWindowDuringDetectionIsSafe)
{
    ASSERT_TRUE (player (0).loadFile (kicks ("long.wav", 120.0, 120.0)));
    main->delayPanel->onTempoRequest();
    EXPECT_EQ (FileTempoDetection::running(), 1);
    main.reset();
    ASSERT_TRUE (allAnswered());
}
