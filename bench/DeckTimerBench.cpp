// One tick of both deck panels' 33 ms timers: idle (no file, nothing changes,
// nothing to repaint) and with deck 1 playing a file (title, times, meter and
// PLAY followed at every tick). Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "engine/AudioFilePlayer.h"
#include "engine/DeckFilter.h"
#include "engine/DeckRewind.h"
#include "engine/Phaser.h"
#include "engine/SamplePadBank.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"
#include "engine/TapeStop.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

namespace
{
struct BenchDecks
{
    BenchDecks()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        deck1 = std::make_unique<PlayerPanel> (player1, "DECK 1", delay, reverb, tapeStop1, rewind1, controls1);
        deck2 = std::make_unique<PlayerPanel> (player2, "DECK 2", delay, reverb, tapeStop2, rewind2, controls2);
        for (auto* panel : { deck1.get(), deck2.get() })
        {
            panel->setSize (712, 395);
            panel->padBank = &pads;
            panel->isMicEnabled = [] { return false; };
            panel->isMicMuted = [] { return false; };
            panel->tick();   // settle: later ticks find nothing changed
        }
    }
    ~BenchDecks()
    {
        deck1.reset();
        deck2.reset();
        file.deleteFile();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // A 60 s WAV file on deck 1, playing.
    void playOnDeck1()
    {
        juce::AudioBuffer<float> audio (2, 8000 * 60);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (0, i, 0.3f * std::sin ((float) i * 0.1f));
        audio.copyFrom (1, 0, audio, 0, 0, audio.getNumSamples());
        juce::WavAudioFormat wav;
        file.deleteFile();
        if (auto writer = std::unique_ptr<juce::AudioFormatWriter> (
                wav.createWriterFor (file.createOutputStream().release(), 8000.0, 2, 16, {}, 0)))
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        player1.loadFile (file);
        player1.play();
        deck1->showLoadedFile (file.getFullPathName());
        deck1->tick();
    }

    RudovEzezareLookAndFeel lookAndFeel;
    AudioFilePlayer player1, player2;
    TapeDelay delay;
    SpringReverb reverb;
    TapeStop tapeStop1, tapeStop2;
    DeckRewind rewind1, rewind2;
    DeckFilter filter1, filter2;
    Phaser phaser1, phaser2;
    DeckControls controls1 { 0, player1, filter1, phaser1, delay, reverb }, controls2 { 1, player2, filter2, phaser2, delay, reverb };
    SamplePadBank pads;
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
