// The full-control window's own message-thread work at 1440 x 800: a new layout,
// a full paint of the header and background (dots included), one 100 ms timer
// tick, idle and in radio mode, and 33 ms of the whole face with both decks
// playing. Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "support/MessageLoop.h"
#include "support/PlayingDecks.h"
#include "support/RepaintRecorder.h"
#include "support/TimerFrames.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include <array>

namespace
{
// Deck 1's radio face, taking what the tick gives it.
struct RadioFace final : RadioDeckDisplay
{
    void setRadioMode (bool, const juce::String&, const juce::String&, const juce::String&) override {}
    void setStationName (const juce::String& text) override { station = text; }
    void showStationNotice (const juce::String&, const juce::String&, const juce::String&) override {}
    void setRadioLive (bool isLive) override { live = isLive; }
    bool isInRadioMode() const override { return true; }
    void setRadioLevel (float l) override { level = l; }
    void addRadioScope (const std::array<float, scopeSize>& oldestFirst) override { scope = oldestFirst; }

    juce::String station;
    bool live = false;
    float level = 0.0f;
    std::array<float, scopeSize> scope {};
};

void measureTicks (benchmark::State& state, MainComponent& main)
{
    main.stopTimer();
    for (auto _ : state)
        main.timerCallback();
}

void BM_MainResized (benchmark::State& state)
{
    test::MainUnderTest main;
    for (auto _ : state)
        main.resized();
}
BENCHMARK (BM_MainResized)->Unit (benchmark::kMicrosecond);

void BM_MainPaint (benchmark::State& state)
{
    test::MainUnderTest main;
    main.header.recButton.setToggleState (true, juce::dontSendNotification);
    main.header.radioButton.setToggleState (true, juce::dontSendNotification);
    main.core.radio.on = true;
    juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        main.paint (g);
        main.header.paint (g);
        main.learnOverlay.paint (g);
    }
}
BENCHMARK (BM_MainPaint)->Unit (benchmark::kMicrosecond);

void BM_MainTickIdle (benchmark::State& state)
{
    test::MainUnderTest main;
    measureTicks (state, main);
}
BENCHMARK (BM_MainTickIdle)->Unit (benchmark::kMicrosecond);

// A station on the air: its text, level and 512-sample scope go to deck 1 and
// the RADIO dot is repainted. The radio clock stands still, so no failover starts.
void BM_MainTickRadio (benchmark::State& state)
{
    RadioFace face;
    test::MainUnderTest main { StationTable(), [] { return 0.0; } };
    main.radioFace.deck1Display = &face;
    main.core.radio.on = true;
    main.header.radioButton.setToggleState (true, juce::dontSendNotification);
    measureTicks (state, main);
    benchmark::DoNotOptimize (face.scope);
}
BENCHMARK (BM_MainTickRadio)->Unit (benchmark::kMicrosecond);

// Both decks playing in the 2 DECKS view, every meter moving: two 60 Hz frames,
// each the timers that fall due (the deck panels' 33 ms ticks, the waveforms' and
// meters' frames, the effect panels and the main timer at their own rates) and
// the areas they asked for painted through the component tree into the window's
// picture, as the window system's repaint manager paints them. The offline audio
// render between the frames is not counted. pixels: repainted per 33 ms.
// One 60 Hz frame of the playing scene: what the callgrind script counts
// (bench/callgrind-playing-decks.sh), so it is kept out of line.
[[gnu::noinline]] int playingDecksFrame (test::TimerFrames& timers, test::RepaintRecorder& window, double frameMs,
                                         double& areas)
{
    timers.advance (frameMs);
    areas += window.pending().getNumRectangles();
    return window.paintPending();
}

// Which learn mode the playing scene waits in, if any.
enum class Waiting
{
    none,
    inMidiLearn,
    inKeyAssign
};

// Both decks playing from `fromSeconds`, waiting in a learn mode or not; the
// frames that settle the scene after a seek are not counted. areas: the pieces
// of the window's repaint region per 33 ms, each a copy to the screen of its own.
void playTwoDecks (benchmark::State& state, double fromSeconds, Waiting waiting = Waiting::none)
{
    constexpr double frameMs = 1000.0 / 60.0;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("twh-playing-decks-bench");
    folder.createDirectory();
    {
        test::MainUnderTest main;
        test::PlayingDecks decks (main, folder);
        if (! decks.ready())
            state.SkipWithError ("the decks did not load, draw or analyse their tracks");
        if (waiting != Waiting::none)
        {
            auto& button = waiting == Waiting::inMidiLearn ? main.header.midiLearnButton : main.header.keyAssignButton;
            button.setToggleState (true, juce::dontSendNotification);
            button.onClick();
        }
        test::RepaintRecorder window (main);
        test::TimerFrames timers (main);
        if (fromSeconds > 0.0)
        {
            // A playing deck fades out, then its own timer moves it.
            main.engine.deck1Player.seek (fromSeconds);
            main.engine.deck2Player.seek (fromSeconds);
            const auto moved = test::runMessageLoopUntil ([&] {
                decks.render (frameMs);
                return main.engine.deck1Player.getPositionSeconds() >= fromSeconds
                       && main.engine.deck2Player.getPositionSeconds() >= fromSeconds;
            });
            if (! moved)
                state.SkipWithError ("the decks did not move to the middle of their tracks");
            for (int frame = 0; frame < 30; ++frame)
            {
                decks.render (frameMs);
                auto settling = 0.0;
                playingDecksFrame (timers, window, frameMs, settling);
            }
        }
        double pixels = 0.0, areas = 0.0;
        for (auto _ : state)
        {
            for (int frame = 0; frame < 2; ++frame)
            {
                state.PauseTiming();
                decks.render (frameMs);
                state.ResumeTiming();
                pixels += playingDecksFrame (timers, window, frameMs, areas);
            }
        }
        state.counters["pixels"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
        state.counters["areas"] = benchmark::Counter (areas, benchmark::Counter::kAvgIterations);
    }
    folder.deleteRecursively();
}

// The tracks' first seconds, where the view stands still and the playhead moves.
void BM_MainTwoDecksPlaying33ms (benchmark::State& state) { playTwoDecks (state, 0.0); }
BENCHMARK (BM_MainTwoDecksPlaying33ms)->Unit (benchmark::kMicrosecond);
// Mid-track, as a set mostly plays: the playhead stands still and the view scrolls.
void BM_MainTwoDecksPlayingMidTrack33ms (benchmark::State& state) { playTwoDecks (state, 60.0); }
BENCHMARK (BM_MainTwoDecksPlayingMidTrack33ms)->Unit (benchmark::kMicrosecond);
// Mid-track in MIDI LEARN with nothing mapped yet, as a first learn finds the
// face: every control that can be learnt pulses, repainted at the main timer's ticks.
void BM_MainTwoDecksPlayingInMidiLearn33ms (benchmark::State& state) { playTwoDecks (state, 60.0, Waiting::inMidiLearn); }
BENCHMARK (BM_MainTwoDecksPlayingInMidiLearn33ms)->Unit (benchmark::kMicrosecond);
// The same in KEY ASSIGN: the buttons and pads pulse, the sliders stand still.
void BM_MainTwoDecksPlayingInKeyAssign33ms (benchmark::State& state) { playTwoDecks (state, 60.0, Waiting::inKeyAssign); }
BENCHMARK (BM_MainTwoDecksPlayingInKeyAssign33ms)->Unit (benchmark::kMicrosecond);
// Fixed counts of ticks for the callgrind script: its instructions do not move with the machine's load.
BENCHMARK (BM_MainTwoDecksPlaying33ms)->Unit (benchmark::kMicrosecond)->Iterations (60);
BENCHMARK (BM_MainTwoDecksPlayingMidTrack33ms)->Unit (benchmark::kMicrosecond)->Iterations (60);
// 60 iterations of 33 ms: two seconds, twenty learn ticks.
BENCHMARK (BM_MainTwoDecksPlayingInMidiLearn33ms)->Unit (benchmark::kMicrosecond)->Iterations (60);
BENCHMARK (BM_MainTwoDecksPlayingInKeyAssign33ms)->Unit (benchmark::kMicrosecond)->Iterations (60);
}   // namespace
