// AUTO on the engine's own decks, rendered offline: only a track that plays on
// to its end moves the set on. The other deck's PLAY (with a fade or a vinyl
// stop), STOP and a load stop a deck too, right in its last second here, and
// none of them may start the next row.
#include "engine/AudioEngine.h"
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"
#include "ui/main/ScriptedRecordingDialogs.h"
#include "ui/playlist/PlaylistPanel.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr int block = 512;
constexpr int blocksPerTick = 9;   // 96 ms at 48 kHz: one playlist timer tick
constexpr double fileRate = 8000.0;

// The playlist wired to the engine as the main component wires it: its PLAY
// goes through the engine, which stops the other deck.
struct EngineSet
{
    std::unique_ptr<AudioEngine> engine = std::make_unique<AudioEngine>();
    PlaylistPanel panel { &engine->deck1Player, &engine->deck2Player };
    ScriptedRecordingDialogs* dialogs = nullptr;

    EngineSet()
    {
        auto scripted = std::make_unique<ScriptedRecordingDialogs>();
        dialogs = scripted.get();
        panel.dialogs = std::move (scripted);
        engine->prepareToPlay (block, test::defaultRate);
        panel.stopTimer();
        panel.sirenBetweenTracks = false;
        panel.onPlayDeck1 = [this] { engine->playDeck1(); };
        panel.onPlayDeck2 = [this] { engine->playDeck2(); };
    }

    AudioFilePlayer& player (int deck) { return deck == 0 ? engine->deck1Player : engine->deck2Player; }

    static juce::File track (const juce::String& name, double seconds)
    {
        return test::writeWavFile (name, test::toneFile (300.0, seconds, 0.5f, fileRate), fileRate);
    }

    void listFiles (const std::vector<juce::File>& files)
    {
        juce::Array<PlaylistEntry> entries;
        for (const auto& f : files)
            entries.add (PlaylistEntry::forPath (f.getFullPathName()));
        panel.replaceEntries (entries);
    }

    void render (int blocks)
    {
        juce::AudioBuffer<float> out (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            for (auto* p : { &engine->deck1Player, &engine->deck2Player })
                if (p->loaded.load())
                    test::waitForReadAhead (*p);
            engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
        }
    }

    // What the message thread does between two ticks, then the playlist's tick.
    void tick()
    {
        render (blocksPerTick);
        test::runMessageLoopFor (1);
        engine->processPendingDeckActions();
        panel.timerCallback();
    }

    bool tickUntil (const std::function<bool()>& done, int most = 600)
    {
        for (int i = 0; i < most && ! done(); ++i)
            tick();
        return done();
    }

    double remaining (int deck) { return player (deck).getLengthSeconds() - player (deck).getPositionSeconds(); }

    // The set asked for its next row: a load onto deck 2, or the question before replacing its track.
    bool movedOn() { return player (1).loadGeneration.load() > 0 || ! dialogs->boxes.empty(); }
};

struct StopCause
{
    const char* what;
    bool vinylStopMode;
    std::function<void (EngineSet&)> stopDeck1;
    bool advances;
};

const StopCause stopCauses[] = {
    { "the track plays on to its end: the next row starts on deck 2", false, [] (EngineSet&) {}, true },
    { "deck 2's PLAY fades deck 1 out", false, [] (EngineSet& s) { s.engine->playDeck2(); }, false },
    { "deck 2's PLAY stops deck 1 with a vinyl stop", true, [] (EngineSet& s) { s.engine->playDeck2(); }, false },
    { "STOP fades deck 1 out", false, [] (EngineSet& s) { s.player (0).stop(); }, false },
    { "STOP in vinyl-stop mode runs a vinyl stop", true, [] (EngineSet& s) { s.engine->startVinylStop (0); }, false },
    { "a file loaded onto deck 1", false,
      [] (EngineSet& s) { ASSERT_TRUE (s.player (0).loadFile (EngineSet::track ("other.wav", 20.0))); }, false },
};
}   // namespace

// Deck 1 plays the first row with AUTO on and stands in its last second when it
// is stopped; deck 2 holds a track of its own (not from the list) for the PLAY cases.
TEST (PlaylistStopCauses, OnlyATrackThatPlaysToItsEndStartsTheNextRow)
{
    for (const auto& c : stopCauses)
    {
        SCOPED_TRACE (c.what);
        EngineSet s;
        s.engine->vinylStopMode = c.vinylStopMode;
        s.listFiles ({ EngineSet::track ("first.wav", 3.0), EngineSet::track ("second.wav", 20.0) });
        ASSERT_TRUE (s.player (1).loadFile (EngineSet::track ("beside.wav", 20.0)));
        s.panel.autoPlay = true;
        s.panel.decks.loadEntryToDeck (0, 0, true);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return s.player (0).isPlaying(); }));
        ASSERT_TRUE (s.tickUntil ([&] { return s.remaining (0) < 0.8; }));
        ASSERT_TRUE (s.player (0).isPlaying());

        c.stopDeck1 (s);
        // A vinyl stop takes 1.6 s; every cause has long finished after 4 s.
        for (int i = 0; i < 40; ++i)
            s.tick();

        EXPECT_EQ (s.movedOn(), c.advances);
        // The next row becomes current once its load onto deck 2 ends, on the
        // loader's thread, which a busy machine may not have run yet.
        if (c.advances)
            EXPECT_TRUE (test::runMessageLoopUntil ([&] { return s.panel.list.currentIndex == 1; }))
                << "current row " << s.panel.list.currentIndex;
        else
            EXPECT_EQ (s.panel.list.currentIndex, 0);
        if (c.advances)
        {
            ASSERT_TRUE (test::runMessageLoopUntil ([&] { return s.player (1).isPlaying(); }));
            EXPECT_TRUE (s.player (1).getCurrentPath().endsWith ("second.wav"));
        }
    }
}

// Deck 1 has played the first row out and AUTO plays the second on deck 2.
// PLAY on deck 1 plays its track again from the top and stops deck 2 (one tune
// at a time): the set stays where it was, with nothing loaded anywhere.
TEST (PlaylistStopCauses, PlayOnADeckThatPlayedOutRestartsItAndTheSetStays)
{
    for (const auto vinylStopMode : { false, true })
    {
        SCOPED_TRACE (vinylStopMode ? "vinyl stop" : "fade");
        EngineSet s;
        s.engine->vinylStopMode = vinylStopMode;
        s.listFiles ({ EngineSet::track ("first.wav", 3.0), EngineSet::track ("second.wav", 20.0),
                       EngineSet::track ("third.wav", 20.0) });
        s.panel.autoPlay = true;
        s.panel.decks.loadEntryToDeck (0, 0, true);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return s.player (0).isPlaying(); }));
        ASSERT_TRUE (s.tickUntil ([&] { return s.player (1).isPlaying(); }));
        s.tickUntil ([&] { return s.panel.setRun.ticksHeld() == 0; });
        s.tick();
        ASSERT_EQ (s.panel.list.currentIndex, 1);
        ASSERT_DOUBLE_EQ (s.remaining (0), 0.0);

        // The tick may come before the audio thread's next block, as on a device.
        s.engine->playDeck1();
        s.panel.timerCallback();
        for (int i = 0; i < 20; ++i)   // past the vinyl stop's 1.6 s, short of deck 1's 3 s
            s.tick();

        EXPECT_TRUE (s.player (0).isPlaying());
        EXPECT_GT (s.player (0).getPositionSeconds(), 1.0);   // from the top, not from its end
        EXPECT_FALSE (s.player (1).isPlaying());
        EXPECT_TRUE (s.player (1).getCurrentPath().endsWith ("second.wav"));
        EXPECT_EQ (s.panel.list.currentIndex, 1);
        EXPECT_EQ (s.player (1).loadGeneration.load(), 1);   // only AUTO's own load of the second row
        EXPECT_TRUE (s.dialogs->boxes.empty());
    }
}
