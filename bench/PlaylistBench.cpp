// Message-thread costs of the playlist panel with long lists: sorting, one
// search keystroke, repainting the table and the 100 ms deck-status tick when
// nothing changed. Times per call in ms (the tick in µs); the message thread has
// 16 ms a frame for everything.

#include <benchmark/benchmark.h>

#include "engine/AudioFilePlayer.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
// Names of a few words from a small vocabulary, so many share their start, as
// a music folder's do; tempi and keys spread, a tenth not yet analysed.
juce::Array<PlaylistEntry> makeEntries (int count)
{
    static const char* const words[] = { "Dub", "Plate", "Zion", "Roots", "Echo", "Rockers", "Steppers", "Version",
                                         "Skank", "Riddim", "Bass", "Chant", "Yard", "Sound", "System", "Mix" };
    juce::Random random (42);
    juce::Array<PlaylistEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        juce::String name;
        for (int w = 0; w < 3; ++w)
            name << (w > 0 ? " " : "") << words[random.nextInt (16)];
        name << " " << i;
        auto entry = PlaylistEntry::forPath ("/music/" + name + ".wav");
        if (i % 10 != 0)
        {
            entry.bpm = 70.0f + random.nextFloat() * 100.0f;
            entry.keyIndex = random.nextInt (24);
        }
        entry.seconds = 120.0 + random.nextDouble() * 300.0;
        entry.bpmText = juce::String (juce::roundToInt (entry.bpm));
        entry.keyText = "Am";
        entry.durationText = PlaylistPanel::formatDuration (entry.seconds);
        entry.played = i % 7 == 0;
        entries.add (entry);
    }
    return entries;
}

struct Panel
{
    RudovEzezareLookAndFeel lookAndFeel;
    AudioFilePlayer deck1, deck2;
    std::unique_ptr<PlaylistPanel> panel;

    explicit Panel (int count)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        panel = std::make_unique<PlaylistPanel> (&deck1, &deck2);
        panel->stopTimer();   // the benchmark drives it
        panel->setSize (1012, 700);
        panel->replaceEntries (makeEntries (count));
    }
    ~Panel()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};

void sortTenThousand (benchmark::State& state, int column)
{
    Panel p (10000);
    bool forwards = true;
    for (auto _ : state)
        p.panel->sortOrderChanged (column, forwards = ! forwards);   // each sort reverses the last
}

void playlistSortByName (benchmark::State& state) { sortTenThousand (state, PlaylistColumn::name); }
BENCHMARK (playlistSortByName)->Unit (benchmark::kMillisecond)->UseRealTime();

void playlistSortByBpm (benchmark::State& state) { sortTenThousand (state, PlaylistColumn::bpm); }
BENCHMARK (playlistSortByBpm)->Unit (benchmark::kMillisecond)->UseRealTime();

// Typing one letter and taking it back, in turn: each is one keystroke.
void playlistSearchKeystroke (benchmark::State& state)
{
    Panel p (10000);
    bool longer = false;
    for (auto _ : state)
    {
        p.panel->searchBox.setText ((longer = ! longer) ? "dub p" : "dub", false);
        p.panel->applySearchFilter();
    }
}
BENCHMARK (playlistSearchKeystroke)->Unit (benchmark::kMillisecond)->UseRealTime();

// A full repaint of a 1000 x 600 table; only the rows in view are drawn, so the
// length of the list must not matter.
void playlistTableRepaint (benchmark::State& state)
{
    Panel p (static_cast<int> (state.range (0)));
    p.panel->table.setSize (1000, 600);
    p.panel->table.selectRow (3);
    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        p.panel->table.paintEntireComponent (g, true);
    }
}
BENCHMARK (playlistTableRepaint)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();

// The 100 ms tick while one deck plays and nothing moves.
void playlistDeckStatusUnchanged (benchmark::State& state)
{
    const juce::TemporaryFile temp (".wav");
    {
        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        std::unique_ptr<juce::OutputStream> stream (temp.getFile().createOutputStream());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
        }
    }
    Panel p (10000);
    auto entries = makeEntries (10000);
    entries.getReference (5000).path = temp.getFile().getFullPathName();
    p.panel->replaceEntries (entries);
    p.deck1.loadFile (temp.getFile());
    p.deck1.play();
    p.panel->updateDeckStatus();
    for (auto _ : state)
        p.panel->updateDeckStatus();
}
BENCHMARK (playlistDeckStatusUnchanged)->Unit (benchmark::kMicrosecond)->UseRealTime();
} // namespace
