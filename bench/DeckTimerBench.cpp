// One tick of both deck panels' 33 ms timers: idle (no file, nothing changes,
// nothing to repaint) and with deck 1 playing a file (title, times, meter and
// PLAY followed at every tick). Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

namespace
{
// Builds two deck panels on one shared core and drives their ticks by hand, timing both panels
// together in each iteration. The constructor ticks each panel once so that its first-time updates
// stay outside the measurement. playOnDeck1() must come after construction, since it loads the
// player and then tells the existing panel about the file.
struct BenchDecks
{
    BenchDecks()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        deck1 = std::make_unique<PlayerPanel> (player1, "DECK 1", core.deck1Controls, core.delay, core.deck1Transport);
        deck2 = std::make_unique<PlayerPanel> (core.engine.deck2Player, "DECK 2", core.deck2Controls, core.delay,
                                               core.deck2Transport);
        for (auto* panel : { deck1.get(), deck2.get() })
        {
            panel->setSize (712, 395);
            panel->pads = &core.pads;
            panel->isMicEnabled = [] { return false; };
            panel->isMicMuted = [] { return false; };
            panel->tick();   // settle: later ticks find nothing changed
        }
    }
    ~BenchDecks()
    {
        // The panels hold references to the core's players and use the default look-and-feel, so
        // they go before the file is deleted and the default is cleared.
        deck1.reset();
        deck2.reset();
        file.deleteFile();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // A 60 s WAV file on deck 1, playing.
    void playOnDeck1()
    {
        juce::AudioBuffer<float> audio (2, 8000 * 60);
        // A quiet sine on the left channel, copied to the right below: 0.1 radian a sample at 8000
        // samples a second is about 127 Hz.
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (0, i, 0.3f * std::sin ((float) i * 0.1f));
        audio.copyFrom (1, 0, audio, 0, 0, audio.getNumSamples());
        juce::WavAudioFormat wav;
        // Without this, the new output stream would append to a file left by an earlier run.
        file.deleteFile();
        if (auto writer = std::unique_ptr<juce::AudioFormatWriter> (
                wav.createWriterFor (file.createOutputStream().release(), 8000.0, 2, 16, {}, 0)))
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        player1.loadFile (file);
        player1.play();
        deck1->showLoadedFile (file.getFullPathName());
        // Absorbs the one-off work of showing a new file, so the timed ticks measure steady
        // playback.
        deck1->tick();
    }

    RudovEzezareLookAndFeel lookAndFeel;
    HubCore core;
    // Bound to a player inside core, so it must be declared after core.
    AudioFilePlayer& player1 = core.engine.deck1Player;
    std::unique_ptr<PlayerPanel> deck1, deck2;
    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("twh-deck-timer-bench.wav");
};

void BM_DeckTimerTickBothIdle (benchmark::State& state)
{
    BenchDecks decks;
    for (auto _ : state)
    {
        decks.deck1->tick();
        decks.deck2->tick();
    }
}
BENCHMARK (BM_DeckTimerTickBothIdle)->Unit (benchmark::kMicrosecond);

// Deck 2 stays idle but is still ticked, so the difference from the idle benchmark is what deck
// 1's playback adds.
void BM_DeckTimerTickOnePlaying (benchmark::State& state)
{
    BenchDecks decks;
    decks.playOnDeck1();
    for (auto _ : state)
    {
        decks.deck1->tick();
        decks.deck2->tick();
    }
}
BENCHMARK (BM_DeckTimerTickOnePlaying)->Unit (benchmark::kMicrosecond);
}   // namespace
