#include "engine/TrackAnalyserFixture.h"
#include "ui/playlist/PlaylistRig.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using Names = std::vector<juce::String>;

juce::String at (const char* name) { return test::homeFile (name).getFullPathName(); }

// Never analysed, and no file behind them: each is asked for its length,
// tempo and key, and told "--" at once.
juce::Array<PlaylistEntry> unanalysed (const juce::String& stem, int count)
{
    juce::Array<PlaylistEntry> list;
    for (int i = 0; i < count; ++i)
    {
        auto e = PlaylistEntry::forPath (at ((stem + juce::String (i) + ".wav").toRawUTF8()));
        e.durationText = e.bpmText = e.keyText = "...";
        list.add (e);
    }
    return list;
}

// Analyses asked for since the overlay showed.
int requested (const PlaylistPanel& panel)
{
    return panel.measurements.progressText().fromLastOccurrenceOf ("/ ", false, false).getIntValue();
}

int answered (const PlaylistPanel& panel)
{
    auto n = 0;
    for (int i = 0; i < panel.getNumEntries(); ++i)
        n += panel.getEntry (i).durationText != "..." ? 1 : 0;
    return n;
}

// Runs first in each tick of the program's frame clock (it is made before the
// panel and its analyser), so it sees what the ticks before it did.
struct FrameWatch final : FrameTimer
{
    std::function<void()> onTick;
    explicit FrameWatch (std::function<void()> callback) : onTick (std::move (callback)) { startTimer (FrameClock::frameMs); }
    void timerCallback() override { onTick(); }
};
}   // namespace

// Only absolute paths of regular audio files enter the list, once each, in
// name order; nothing is read on the way in.
TEST (PlaylistAdding, TakesRegularAudioFilesOnceInNameOrder)
{
    for (const auto* name : { "z.wav", "A.wav", "b.wav", "Dub.wav", "dub.wav", "notes.txt", "Loud.WAV" })
        test::homeFile (name).replaceWithText ("not really audio");
    test::homeFile ("folder.wav").createDirectory();
    ASSERT_EQ (::mkfifo (at ("pipe.wav").toRawUTF8(), 0600), 0);

    struct Case
    {
        juce::StringArray paths;
        Names names;
    };
    const Case cases[] = {
        { { at ("folder.wav"), at ("notes.txt"), at ("Loud.WAV") }, { "Loud" } },
        { { at ("z.wav"), at ("A.wav"), at ("b.wav") }, { "A", "b", "z" } },
        { { at ("b.wav"), at ("b.wav") }, { "b" } },
        { { at ("dub.wav"), at ("Dub.wav") }, { "Dub", "dub" } },
        { { at ("pipe.wav"), "/dev/zero", "rel/z.wav", "~/z.wav", "C:\\z.wav", at ("missing.wav"), "" }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paths.joinIntoString (" | "));
        test::PlaylistRig r;
        r.panel.addFiles (c.paths);
        EXPECT_EQ (r.rowNames(), c.names);
        for (int i = 0; i < r.panel.getNumEntries(); ++i)
            EXPECT_EQ (r.textsOf (i), "... ... ...");   // shown at once, measured later
        r.panel.addFiles (c.paths);                     // again: nothing new
        EXPECT_EQ (r.rowNames(), c.names);
    }
}

// What no reader opens shows "--:--", "--", "--" and is not analysed; what
// opens shows its length, then the analyser's tempo and key.
TEST (PlaylistAdding, EachFileGetsItsLengthThenItsTempoAndKey)
{
    test::PlaylistRig r;
    test::ReaderOpens opens;
    r.watchWavReaders (opens);
    const auto kicks = test::writeWavFile ("kicks.wav", test::kickTrack (120.0, 5.0, 44100.0));
    test::homeFile ("broken.mp3").replaceWithText ("ID3 but nothing after it");
    test::homeFile ("broken.wav").replaceWithText ("RIFF but nothing after it");

    r.panel.addFiles ({ kicks.getFullPathName(), at ("broken.mp3"), at ("broken.wav") });
    EXPECT_TRUE (r.panel.measurements.isAnalyzing());
    EXPECT_EQ (r.panel.measurements.progressText(), "ANALYZING... 0 / 3");
    ASSERT_TRUE (r.waitUntilMeasured());

    EXPECT_EQ (r.rowNames(), (Names { "broken", "broken", "kicks" }));
    EXPECT_EQ (r.textsOf (0), "--:-- -- --");
    EXPECT_EQ (r.textsOf (1), "--:-- -- --");
    const auto expected = test::analyseFile (kicks);
    EXPECT_EQ (r.textsOf (2), "0:05 " + expected.bpmText + " " + expected.keyText);
    EXPECT_EQ (r.panel.getEntry (2).bpm, expected.bpm);
    EXPECT_EQ (r.panel.getEntry (2).seconds, 5.0);
    EXPECT_FALSE (r.panel.measurements.isAnalyzing());
    EXPECT_FALSE (opens.onMessageThread.load());

    r.panel.timerCallback();   // the tick sums what arrived
    EXPECT_EQ (r.panel.status.totalLabel.getText(), "TOTAL  0m 05s");
}

// A steady tone has no beat: its row shows "--" for the tempo, as for an
// unknown key, and the key it has.
TEST (PlaylistAdding, ASteadyToneShowsNoTempoButItsKey)
{
    test::PlaylistRig r;
    const auto tone = test::writeWavFile ("tone.wav", test::sine (440.0, 0.5f, 5 * 48000), 48000.0);
    r.panel.addFiles ({ tone.getFullPathName() });
    ASSERT_TRUE (r.waitUntilMeasured());
    EXPECT_EQ (r.textsOf (0), "0:05 -- A");
    EXPECT_EQ (r.panel.getEntry (0).bpm, 0.0f);
    EXPECT_EQ (r.panel.getBpmForPath (tone.getFullPathName()), 0.0f);
}

// FLAC and MP3 (made by ffmpeg) are measured as WAV is: the length first,
// then what the analyser gives. One path 10 000 times is listed once.
TEST (PlaylistAdding, FlacAndMp3AreMeasuredAndRepeatsListedOnce)
{
    const auto kicks = test::kickTrack (120.0, 5.0, 44100.0);
    const auto flac = test::writeAudioFile ("flac", kicks, 44100.0);
    const auto mp3 = test::writeAudioFile ("mp3", kicks, 44100.0);
    ASSERT_TRUE (flac.existsAsFile() && mp3.existsAsFile()) << "could not write the FLAC or the MP3";

    test::PlaylistRig r;
    juce::StringArray paths { flac.getFullPathName() };
    for (int i = 0; i < 10000; ++i)
        paths.add (mp3.getFullPathName());
    r.panel.addFiles (paths);
    ASSERT_EQ (r.panel.getNumEntries(), 2);
    ASSERT_TRUE (r.waitUntilMeasured());
    for (const auto& file : { flac, mp3 })
    {
        SCOPED_TRACE (file.getFileName());
        const auto index = r.panel.entryIndexForPath (file.getFullPathName());
        const auto expected = test::analyseFile (file);
        EXPECT_EQ (r.textsOf (index), "0:05 " + expected.bpmText + " " + expected.keyText);
        EXPECT_EQ (r.panel.getEntry (index).bpm, expected.bpm);
    }
}

// 500 files at once: the list shows them at once, every reader opens on the
// worker, and the overlay counts the analyses until the last is in.
TEST (PlaylistAdding, FiveHundredFilesNeverOpenAReaderOnTheMessageThread)
{
    test::PlaylistRig r;
    test::ReaderOpens opens;
    r.watchWavReaders (opens);
    juce::StringArray paths;
    for (const auto& f : test::writeShortWavs ("many", 500))
        paths.add (f.getFullPathName());

    r.panel.addFiles (paths);
    EXPECT_EQ (r.panel.getNumEntries(), 500);
    // The worker may already be reading by now (how far it got depends on the
    // machine); none of its opens may have been on this thread.
    EXPECT_FALSE (opens.onMessageThread.load());
    auto highest = 0;
    auto countsUp = true;
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        if (r.panel.measurements.isAnalyzing())
        {
            const auto text = r.panel.measurements.progressText();
            const auto done = text.fromFirstOccurrenceOf ("... ", false, false).getIntValue();
            countsUp = countsUp && done >= highest && text.endsWith (" / 500");
            highest = juce::jmax (highest, done);
        }
        return ! r.panel.measurements.isAnalyzing() && ! r.panel.measurements.analyser.isBusy();
    },
                                            120000));
    EXPECT_TRUE (countsUp);
    EXPECT_FALSE (opens.onMessageThread.load());
    EXPECT_EQ (opens.count.load(), 1000);   // a header read and an analysis each
    for (int i = 0; i < 500; i += 50)
        EXPECT_EQ (r.panel.getEntry (i).durationText, "0:00") << i;
    EXPECT_NE (r.panel.getEntry (499).bpmText, "...");
}

TEST (PlaylistAdding, RemovedOrClearedEntriesHearNothingMore)
{
    test::PlaylistRig r;
    juce::StringArray paths;
    for (const auto& f : test::writeShortWavs ("gone", 20))
        paths.add (f.getFullPathName());
    r.panel.addFiles (paths);
    r.selectRows ({ 0, 1, 2 });
    r.panel.removeSelected();
    EXPECT_EQ (r.panel.measurements.progressText(), "ANALYZING... 0 / 17");
    ASSERT_TRUE (r.waitUntilMeasured());
    EXPECT_EQ (r.panel.getNumEntries(), 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_NE (r.panel.getEntry (i).bpmText, "...") << i;

    r.panel.clearPlaylist();
    r.panel.addFiles (paths);
    r.panel.clearPlaylist();   // every request dropped
    EXPECT_FALSE (r.panel.measurements.isAnalyzing());
    EXPECT_FALSE (r.panel.measurements.analyser.isBusy());
    r.panel.addFiles ({ paths[5] });   // one of them again: only its own result counts
    ASSERT_TRUE (r.waitUntilMeasured());
    EXPECT_EQ (r.panel.getNumEntries(), 1);
    EXPECT_EQ (r.panel.measurements.progressText(), "ANALYZING... 0 / 0");
}

// Going away with 500 files queued: no reader opens after the panel is gone,
// and its worker has ended (it read through the panel's own formats).
TEST (PlaylistAdding, DestructionDropsTheQueueAndJoinsTheWorker)
{
    test::ReaderOpens opens;
    juce::StringArray paths;
    for (const auto& f : test::writeShortWavs ("queued", 500))
        paths.add (f.getFullPathName());
    {
        test::PlaylistRig r;
        r.watchWavReaders (opens);
        r.panel.addFiles (paths);
    }
    const auto afterDestruction = opens.count.load();
    EXPECT_LT (afterDestruction, 1000);
    test::runMessageLoopFor (300);
    EXPECT_EQ (opens.count.load(), afterDestruction);
}

// A read playlist of many tracks is asked for a part a message turn, so the
// window answers between parts; a list swapped in again, or a panel gone, hears
// nothing more of the parts its old list still had to ask for.
TEST (PlaylistAdding, ALongReadListIsAskedForAPartATurn)
{
    const int part = PlaylistMeasurements::perTurn;

    // Results and posted parts wait for the message loop: each step is counted.
    test::PlaylistRig r;
    r.panel.replaceEntries (unanalysed ("first", 2 * part + 5));
    EXPECT_EQ (requested (r.panel), part);   // the first part only, in this turn
    EXPECT_TRUE (r.panel.measurements.hasUnasked());
    r.panel.measurements.requestNextPart();
    EXPECT_EQ (requested (r.panel), 2 * part);
    r.panel.measurements.requestNextPart();
    EXPECT_EQ (requested (r.panel), 2 * part + 5);
    EXPECT_FALSE (r.panel.measurements.hasUnasked());
    r.panel.measurements.requestNextPart();   // nothing left: nothing more
    EXPECT_EQ (requested (r.panel), 2 * part + 5);

    r.panel.replaceEntries (unanalysed ("second", 3 * part));
    r.panel.replaceEntries (unanalysed ("third", 2 * part));   // the second's parts dropped
    EXPECT_EQ (requested (r.panel), part);
    // The posted turns ask for the rest by themselves.
    ASSERT_TRUE (r.waitUntilMeasured());
    EXPECT_EQ (r.panel.getNumEntries(), 2 * part);
    for (const auto i : { 0, part, 2 * part - 1 })
        EXPECT_EQ (r.textsOf (i), "--:-- -- --") << i;
    EXPECT_EQ (r.panel.getEntry (0).shownName(), "third0");

    {
        PlaylistPanel gone (nullptr, nullptr);
        gone.replaceEntries (unanalysed ("gone", 2 * part));
    }
    EXPECT_TRUE (test::runPostedMessages());   // its posted part finds no panel
}

// Between two ticks of the frame clock a long list asks for one part of its
// measurements and hears one part of its answers, no more: the window's
// clicks, keys and pointer are read between ticks, and parts that came every
// millisecond ran together into passes of the message loop that held them
// back for 700 ms.
TEST (PlaylistAdding, ALongListIsAskedAndAnsweredAtMostAPartAFrame)
{
    const int part = PlaylistMeasurements::perTurn, answersPart = TrackAnalyser::answersPerTurn;
    struct Seen
    {
        int ticks, unasked, answered;
    };
    std::vector<Seen> seen;
    // Counted in ticks whose work is done: a look from the watch comes before
    // the rest of its tick.
    std::function<void (int ticksDone)> look;
    const FrameWatch watch ([&look] {
        if (look)
            look (FrameClock::shared().ticks() - 1);
    });
    test::PlaylistRig r;
    look = [&] (int ticksDone) { seen.push_back ({ ticksDone, r.panel.measurements.unaskedCount(), answered (r.panel) }); };

    constexpr int count = 4000;
    r.panel.replaceEntries (unanalysed ("frame", count));
    look (FrameClock::shared().ticks());
    ASSERT_TRUE (r.waitUntilMeasured());
    look (FrameClock::shared().ticks());
    EXPECT_EQ (seen.front().unasked, count - part);   // the first part goes with the swap
    EXPECT_EQ (seen.back().answered, count);
    for (size_t i = 1; i < seen.size(); ++i)
    {
        const auto ticks = seen[i].ticks - seen[i - 1].ticks;
        EXPECT_LE (seen[i - 1].unasked - seen[i].unasked, ticks * part) << "look " << i;
        EXPECT_LE (seen[i].answered - seen[i - 1].answered, ticks * answersPart) << "look " << i;
    }
}

// A long list's answers come a bounded part a turn, each to its entry, and
// the totals follow them: the length of what is there, the count of what was
// played, kept as answers, marks and removals come.
TEST (PlaylistAdding, ALongListTakesItsAnswersABoundedPartATurnAndKeepsItsTotals)
{
    const auto kicks = test::kickTrack (120.0, 5.0, 44100.0);
    std::vector<juce::String> real;
    for (int i = 0; i < 4; ++i)
        real.push_back (test::writeWavFile ("five-" + juce::String (i) + ".wav", kicks, 44100.0).getFullPathName());
    constexpr int count = 3000;   // a long list: its index is made off the message thread
    juce::Array<PlaylistEntry> list;
    for (int i = 0; i < count; ++i)
    {
        auto e = PlaylistEntry::forPath (i % 750 == 0 ? real[(size_t) (i / 750)]
                                                      : at (("gone/t" + juce::String (i) + ".wav").toRawUTF8()));
        e.durationText = e.bpmText = e.keyText = "...";
        e.played = i % 1000 == 1;
        list.add (e);
    }

    test::PlaylistRig r;
    r.panel.replaceEntries (list);
    EXPECT_EQ (r.panel.list.playedCount, 3);
    auto turnsBefore = r.panel.measurements.analyser.deliveryTurnsTaken(), answeredBefore = 0;
    auto bounded = true;
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        const auto turns = r.panel.measurements.analyser.deliveryTurnsTaken(), now = answered (r.panel);
        bounded = bounded && now - answeredBefore <= (turns - turnsBefore) * TrackAnalyser::answersPerTurn;
        turnsBefore = turns;
        answeredBefore = now;
        return ! r.panel.measurements.analyser.isBusy() && ! r.panel.measurements.hasUnasked();
    },
                                            60000));
    EXPECT_TRUE (bounded);
    EXPECT_EQ (answered (r.panel), count);
    for (int i = 0; i < count; i += 750)
        EXPECT_EQ (r.panel.getEntry (i).durationText, "0:05") << i;
    EXPECT_EQ (r.textsOf (1), "--:-- -- --");

    r.panel.timerCallback();   // the tick shows what arrived
    EXPECT_EQ (r.panel.status.totalLabel.getText(), "TOTAL  0m 20s");
    r.panel.setPlayed (2);
    r.panel.setPlayed (2);   // once is counted once
    EXPECT_EQ (r.panel.list.playedCount, 4);
    r.selectRows ({ 0, 1 });   // one that is there and one played
    r.panel.removeSelected();
    EXPECT_EQ (r.panel.list.playedCount, 3);
    EXPECT_EQ (r.panel.status.totalLabel.getText(), "TOTAL  0m 15s");
}
