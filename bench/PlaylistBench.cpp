// Message-thread costs of the playlist panel with long lists: sorting, one
// search keystroke, repainting the table, the 100 ms deck-status tick when
// nothing changed, and what a performer does to a whole list of 100 000. Times per call in ms (the tick in µs); the message thread has
// 16 ms a frame for everything.

#include <benchmark/benchmark.h>

#include "PlaylistBenchRig.h"

#include "support/MessageLoop.h"
#include "support/TimeAllowance.h"

#include <algorithm>

namespace
{
using bench::makeEntries;
using bench::PlaylistPanelRig;

void sortTenThousand (benchmark::State& state, int column)
{
    PlaylistPanelRig p (10000);
    bool forwards = true;
    for (auto _ : state)
        p.panel->rows.sortOrderChanged (column, forwards = ! forwards);   // each sort reverses the last
}

void playlistSortByName (benchmark::State& state) { sortTenThousand (state, PlaylistColumn::name); }
BENCHMARK (playlistSortByName)->Unit (benchmark::kMillisecond)->UseRealTime();

void playlistSortByBpm (benchmark::State& state) { sortTenThousand (state, PlaylistColumn::bpm); }
BENCHMARK (playlistSortByBpm)->Unit (benchmark::kMillisecond)->UseRealTime();

// Typing one letter and taking it back, in turn: each is one keystroke.
void playlistSearchKeystroke (benchmark::State& state)
{
    PlaylistPanelRig p (10000);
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
    PlaylistPanelRig p (static_cast<int> (state.range (0)));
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

// Silence, 48 kHz stereo, into `file`.
void writeSilentWav (const juce::File& file, int seconds = 1)
{
    juce::AudioBuffer<float> silence (2, 48000 * seconds);
    silence.clear();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
    }
}

// The 100 ms tick while one deck plays and nothing moves.
void playlistDeckStatusUnchanged (benchmark::State& state)
{
    const juce::TemporaryFile temp (".wav");
    writeSilentWav (temp.getFile());
    PlaylistPanelRig p (10000);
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

// The panel's whole 100 ms tick with AUTO on while both decks play: the play
// buttons, the end watch of both decks and the deck status.
void playlistTimerTickBothPlaying (benchmark::State& state)
{
    const juce::TemporaryFile one (".wav"), two (".wav");
    // Mid-track, well before the end watch has anything to do.
    writeSilentWav (one.getFile(), 10);
    writeSilentWav (two.getFile(), 10);
    PlaylistPanelRig p (10000);
    auto entries = makeEntries (10000);
    entries.getReference (100).path = one.getFile().getFullPathName();
    entries.getReference (9000).path = two.getFile().getFullPathName();
    p.panel->replaceEntries (entries);
    p.panel->autoPlay = true;
    p.deck1.loadFile (one.getFile());
    p.deck2.loadFile (two.getFile());
    p.deck1.play();
    p.deck2.play();
    p.panel->timerCallback();
    for (auto _ : state)
        p.panel->timerCallback();
}
BENCHMARK (playlistTimerTickBothPlaying)->Unit (benchmark::kMicrosecond)->UseRealTime();
// Whole-list operations on 100 000 entries, every message turn they take, in
// CPU time of the message thread: the turn of the click or keystroke, the turns
// that bring back what a worker did (a long list's sort), and the first look-up
// by path after it (an analysis result arriving: the path index as it is then).
// Time is the sum of those turns; "largestTurnMs" the largest single turn over
// all repeats, "clickMs", "laterMs" and "lookupMs" the mean of each. The list is
// put back off the clock, and what an earlier round handed to the worker is let
// go of first.
enum class WholeList
{
    clear,
    removeAll,
    removeHalf,
    sortByName,
    sortByBpm,
    sortByKey,
    sortByLength,
    search,
    moveUp
};
void playlistWholeList (benchmark::State& state)
{
    const auto operation = static_cast<WholeList> (state.range (0));
    PlaylistPanelRig p (0);
    const auto entries = makeEntries (100000);
    double largestTurnMs = 0.0, clickMs = 0.0, laterMs = 0.0, lookupMs = 0.0;
    const auto timed = [&largestTurnMs] (auto&& turn) {
        const auto start = test::threadCpuMs();
        turn();
        const auto ms = test::threadCpuMs() - start;
        largestTurnMs = std::max (largestTurnMs, ms);
        return ms;
    };
    bool forwards = false;
    for (auto _ : state)
    {
        p.panel->searchBox.setText ({}, juce::dontSendNotification);
        p.panel->applySearchFilter();
        p.panel->replaceEntries (entries);
        p.panel->entryIndexForPath ({});   // the path index as a list in use has it
        while (p.panel->measurements.hasUnasked())
            p.panel->measurements.requestNextPart();
        p.panel->worker.waitUntilIdle();
        test::runPostedMessages();
        p.panel->table.deselectAllRows();
        if (operation == WholeList::removeAll)
            p.panel->table.selectRangeOfRows (0, p.panel->getNumRows() - 1, true);
        if (operation == WholeList::removeHalf)
            p.panel->table.selectRangeOfRows (0, p.panel->getNumRows() / 2 - 1, true);
        if (operation == WholeList::moveUp)
            p.panel->table.selectRow (50000);
        if (operation == WholeList::search)
            p.panel->searchBox.setText ("roots dub", juce::dontSendNotification);
        forwards = ! forwards;

        const auto click = timed ([&] {
            switch (operation)
            {
                case WholeList::clear: p.panel->clearPlaylist(); break;
                case WholeList::removeAll:
                case WholeList::removeHalf: p.panel->removeSelected(); break;
                case WholeList::sortByName: p.panel->rows.sortOrderChanged (PlaylistColumn::name, forwards); break;
                case WholeList::sortByBpm: p.panel->rows.sortOrderChanged (PlaylistColumn::bpm, forwards); break;
                case WholeList::sortByKey: p.panel->rows.sortOrderChanged (PlaylistColumn::key, forwards); break;
                case WholeList::sortByLength: p.panel->rows.sortOrderChanged (PlaylistColumn::duration, forwards); break;
                case WholeList::search: p.panel->applySearchFilter(); break;
                case WholeList::moveUp: p.panel->moveSelected (-1); break;
            }
        });
        // What a worker sends back arrives as a posted turn.
        p.panel->worker.waitUntilIdle();
        const auto later = timed ([] { test::runPostedMessages(); });
        const auto lookup = timed ([&] { p.panel->entryIndexForPath (entries.getReference (777).path); });
        clickMs += click;
        laterMs += later;
        lookupMs += lookup;
        state.SetIterationTime ((click + later + lookup) / 1000.0);
    }
    const auto n = static_cast<double> (std::max<benchmark::IterationCount> (1, state.iterations()));
    state.counters["largestTurnMs"] = largestTurnMs;
    state.counters["clickMs"] = clickMs / n;
    state.counters["laterMs"] = laterMs / n;
    state.counters["lookupMs"] = lookupMs / n;
}
BENCHMARK (playlistWholeList)
    ->ArgName ("clear0_removeAll1_removeHalf2_sortName3_Bpm4_Key5_Length6_search7_moveUp8")
    ->DenseRange (0, 8)
    ->UseManualTime()
    ->Iterations (8)
    ->Unit (benchmark::kMillisecond);
}   // namespace
