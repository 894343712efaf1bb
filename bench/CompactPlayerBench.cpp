// The compact player's message-thread costs: one 41 ms tick with deck 1
// playing and the siren sounding, repainting what a tick repaints (the display
// and the meter), and a full paint of the biggest face (470 x 635: section and
// playlist). Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "app/HubCore.h"
#include "engine/AudioEngine.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/playlist/CompactPlayerComponent.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
// Sets up a compact player over a real engine and measures its tick and paints by calling them
// directly, so no window or running timer is involved. Each benchmark builds its own fixture,
// which writes a temporary track, loads and plays it, and triggers the siren before the player
// exists. The destructor undoes this in dependency order: player, engine, file, then the default
// look-and-feel.
struct BenchPlayer
{
    BenchPlayer()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        engine.prepareToPlay (512, 48000.0);
        writeTrack();
        engine.deck1Player.loadFile (file);
        engine.deck1Player.play();
        core.siren.pressTrigger();
        const CompactPlayerComponent::Controls controls { core.equaliser, core.master, core.pads, core.crossover,
                                                          core.siren, core.gestures, core.deck1Controls, core.deck1Transport };
        player = std::make_unique<CompactPlayerComponent> (engine, controls);
        // From here a tick happens only when a benchmark calls timerCallback(), so none can land
        // between measurements.
        player->stopTimer();
        player->setSize (470, 278);
        // One tick up front lets the player pick up the playing deck and siren before timing
        // starts.
        player->timerCallback();
    }
    ~BenchPlayer()
    {
        if (player != nullptr)
            player->setPlaylistPanel (nullptr);
        player.reset();
        engine.releaseResources();
        file.deleteFile();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // A 60 s WAV whose long name makes the title scroll.
    void writeTrack()
    {
        juce::AudioBuffer<float> audio (2, 8000 * 60);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (0, i, 0.3f * std::sin ((float) i * 0.1f));
        audio.copyFrom (1, 0, audio, 0, 0, audio.getNumSamples());
        juce::WavAudioFormat wav;
        // A JUCE output stream appends to an existing file, so a leftover from an earlier run has
        // to go first.
        file.deleteFile();
        // The writer takes over the released stream. It is destroyed when the if ends, which
        // completes the WAV header and closes the file before the constructor loads it.
        if (auto writer = std::unique_ptr<juce::AudioFormatWriter> (
                wav.createWriterFor (file.createOutputStream().release(), 8000.0, 2, 16, {}, 0)))
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    void paintArea (juce::Graphics& g, juce::Rectangle<int> area)
    {
        // The benchmark reuses one Graphics, and reduceClipRegion() only ever shrinks the clip.
        // Without the restore, the meter's paint would be limited to its overlap with the
        // display's area.
        const juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (area);
        player->paintEntireComponent (g, false);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    HubCore core;
    // Refers into core, so core must stay declared above it.
    AudioEngine& engine = core.engine;
    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("twh-compact-bench A long title that scrolls across the display.wav");
    std::unique_ptr<CompactPlayerComponent> player;
};

void BM_CompactPlayerTick (benchmark::State& state)
{
    BenchPlayer bench;
    for (auto _ : state)
        bench.player->timerCallback();
}
BENCHMARK (BM_CompactPlayerTick)->Unit (benchmark::kMicrosecond);

void BM_CompactPlayerDisplayAndMeterRepaint (benchmark::State& state)
{
    BenchPlayer bench;
    juce::Image image (juce::Image::ARGB, 470, 278, true);
    juce::Graphics g (image);
    for (auto _ : state)
    {
        bench.paintArea (g, bench.player->display.area.expanded (2));
        bench.paintArea (g, bench.player->display.meterArea);
    }
}
BENCHMARK (BM_CompactPlayerDisplayAndMeterRepaint)->Unit (benchmark::kMicrosecond);

void BM_CompactPlayerFullPaintBiggestFace (benchmark::State& state)
{
    BenchPlayer bench;
    PlaylistPanel panel (&bench.engine.deck1Player, &bench.engine.deck2Player);
    bench.player->crossoverPadsButton.onClick();
    bench.player->setPlaylistPanel (&panel);
    bench.player->setSize (470, 635);
    juce::Image image (juce::Image::ARGB, 470, 635, true);
    juce::Graphics g (image);
    for (auto _ : state)
        bench.player->paintEntireComponent (g, true);
    // The panel is a local declared after bench and so is destroyed first; the player must let go
    // of it before that.
    bench.player->setPlaylistPanel (nullptr);
}
BENCHMARK (BM_CompactPlayerFullPaintBiggestFace)->Unit (benchmark::kMicrosecond);
}   // namespace
