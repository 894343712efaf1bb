// A deck panel's sound controls on the message thread: one filter knob move
// (the knob's setting, the engine writes, both readouts) and the refresh that
// makes the whole deck show what the engine holds after a session load. Times
// in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "engine/AudioFilePlayer.h"
#include "engine/DeckFilter.h"
#include "engine/DeckRewind.h"
#include "engine/SamplePadBank.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"
#include "engine/TapeStop.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

namespace
{
struct SoundDeck
{
    SoundDeck()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        panel = std::make_unique<PlayerPanel> (player, "DECK 1", delay, reverb, tapeStop, rewind, filter);
        panel->setSize (712, 395);
        panel->padBank = &pads;
        panel->filterOnButton.setToggleState (true, juce::sendNotificationSync);
    }
    ~SoundDeck()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    AudioFilePlayer player;
    TapeDelay delay;
    SpringReverb reverb;
    TapeStop tapeStop;
    DeckRewind rewind;
    DeckFilter filter;
    SamplePadBank pads;
    std::unique_ptr<PlayerPanel> panel;
};

// The knob swept back and forth through the low-pass half, each step a new
// cutoff, as a performer's drag delivers it.
void BM_DeckFilterKnobMove (benchmark::State& state)
{
    SoundDeck deck;
    auto& knob = deck.panel->filterKnob->getSlider();
    double x = -0.1, step = -0.01;
    for (auto _ : state)
    {
        x += step;
        if (x < -0.99 || x > -0.05)
            step = -step;
        knob.setValue (x, juce::sendNotificationSync);
    }
}
BENCHMARK (BM_DeckFilterKnobMove)->Unit (benchmark::kMicrosecond);

// Every control moves: the engine values alternate between two sessions.
void BM_DeckSyncFromEngine (benchmark::State& state)
{
    SoundDeck deck;
    bool flip = false;
    for (auto _ : state)
    {
        flip = ! flip;
        deck.player.volume = flip ? 0.5f : 0.9f;
        deck.player.trimGain = flip ? 2.0f : 0.5f;
        deck.player.pitchPercent = flip ? 2.6f : -4.0f;
        deck.filter.enabled = flip;
        deck.filter.resonance = flip ? 4.0f : 0.707f;
        deck.delay.deck1SendLevel = flip ? 0.3f : 0.8f;
        deck.panel->syncFromEngine();
    }
}
BENCHMARK (BM_DeckSyncFromEngine)->Unit (benchmark::kMicrosecond);
} // namespace
