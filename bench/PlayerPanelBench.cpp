// A deck panel's message-thread work at the two-deck size (712 x 395): a new
// layout, its own paint (background, frames, meter box, lit LIM lamp, a siren
// flash) and the whole panel with its children painted by the software
// renderer; and the main timer's limiter step, which writes both decks' lamps
// and repaints them when they flip; one filter knob move and the refresh from
// the engine. Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

namespace
{
struct BenchDeck
{
    BenchDeck()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        panel = std::make_unique<PlayerPanel> (player, "DECK 1", core.deck1Controls, core.delay, core.deck1Transport);
        panel->setSize (712, 395);
        panel->limLamp.lit = true;
        panel->sirenFlash.slot = 2;
        panel->sirenFlash.untilMs = juce::Time::getMillisecondCounter() + 600000;
    }
    ~BenchDeck()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    HubCore core;
    AudioFilePlayer& player = core.engine.deck1Player;
    TapeDelay& delay = core.engine.delay;
    DeckFilter& filter = core.engine.deck1Filter;
    std::unique_ptr<PlayerPanel> panel;
    juce::Image image { juce::Image::ARGB, 712, 395, true, juce::SoftwareImageType() };
};

void BM_DeckPanelResized (benchmark::State& state)
{
    BenchDeck deck;
    for (auto _ : state)
        deck.panel->resized();
}
BENCHMARK (BM_DeckPanelResized)->Unit (benchmark::kMicrosecond);

void BM_DeckPanelOwnPaint (benchmark::State& state)
{
    BenchDeck deck;
    for (auto _ : state)
    {
        juce::Graphics g (deck.image);
        deck.panel->paint (g);
        deck.panel->paintOverChildren (g);
    }
}
BENCHMARK (BM_DeckPanelOwnPaint)->Unit (benchmark::kMicrosecond);

void BM_DeckPanelPaintWithChildren (benchmark::State& state)
{
    BenchDeck deck;
    for (auto _ : state)
    {
        juce::Graphics g (deck.image);
        deck.panel->paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_DeckPanelPaintWithChildren)->Unit (benchmark::kMicrosecond);

// The main timer's tick while the limiter's reduction swings across the lamp's
// threshold every tick: both decks flip and are marked for repaint each time.
void BM_MainTickLimiterFlipsBothDecks (benchmark::State& state)
{
    test::MainUnderTest main;
    main.stopTimer();
    bool high = false;
    for (auto _ : state)
    {
        high = ! high;
        main.engine.limiter.gainReduction = high ? 0.08f : 0.0f;
        main.timerCallback();
    }
}
BENCHMARK (BM_MainTickLimiterFlipsBothDecks)->Unit (benchmark::kMicrosecond);

// One filter knob move (the knob's setting, the engine writes, both readouts),
// swept back and forth through the low-pass half as a drag delivers it.
void BM_DeckFilterKnobMove (benchmark::State& state)
{
    BenchDeck deck;
    deck.panel->filterOnButton.setToggleState (true, juce::sendNotificationSync);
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

// The refresh after a session load with every control moving: the engine
// values alternate between two sessions.
void BM_DeckSyncFromEngine (benchmark::State& state)
{
    BenchDeck deck;
    deck.panel->pads = &deck.core.pads;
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
}   // namespace
