// The program's tempo without a window: the playlist's tempi held to the echo's
// range, and SYNC's estimate of the playing deck's file, answered here by a
// scripted estimator in whatever order a test chooses.
#include "app/HubCore.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Bench for the tempo tests: a whole hub core and a controller whose estimator only stores each
// request. No estimate is answered until a test calls the stored function, so a test decides when,
// in what order and whether answers arrive.
struct TempoRun final : TempoController::Listener
{
    struct Asked
    {
        juce::File file;
        std::function<void (double)> answer;
    };

    TempoRun() { tempo->setListener (this); }
    // A test may already have destroyed the controller, so the listener is only taken off one that
    // still exists.
    ~TempoRun() override
    {
        if (tempo != nullptr)
            tempo->setListener (nullptr);
    }

    void tempoChanged() override { ++told; }
    AudioFilePlayer& player (int deck) { return deck == 0 ? core.engine.deck1Player : core.engine.deck2Player; }
    // A reference into the engine, so a test can plant a tempo directly, past the controller's
    // limits and without a call to the listener.
    double& bpm() { return core.engine.tapTempo.bpm; }
    static juce::File wav (const juce::String& name)
    {
        return test::writeWavFile (name, test::toneFile (300.0, 2.0, 0.5f, 8000.0), 8000.0);
    }

    // The order of these members matters: the controller is built from the core and its estimator
    // writes to the list, so both are declared before it and destroyed after it.
    HubCore core;
    std::vector<Asked> asked;
    // The estimator captures this, so a TempoRun must stay where it was built.
    std::unique_ptr<TempoController> tempo = std::make_unique<TempoController> (
        core.engine, [this] (const juce::File& file, std::function<void (double)> answer) {
            asked.push_back ({ file, std::move (answer) });
        });
    int told = 0;
};
}   // namespace

TEST (TempoController, ThePlaylistsTempoIsHeldToTheEchosRange)
{
    struct Case
    {
        double given, expected;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    TempoRun r;
    // The rows share one run and their order counts: NaN and infinity expect 300 because that is
    // what the 999 row before them left behind.
    for (const auto c : { Case { 128.0, 128.0 }, Case { 5.0, 20.0 }, Case { 999.0, 300.0 }, Case { nan, 300.0 },
                          Case { inf, 300.0 }, Case { 90.5, 90.5 } })
    {
        SCOPED_TRACE (c.given);
        const auto toldBefore = r.told;
        r.tempo->setTempo (c.given);
        EXPECT_EQ (r.bpm(), c.expected);
        EXPECT_EQ (r.told, toldBefore + (std::isfinite (c.given) ? 1 : 0)) << "a non-finite tempo changes nothing";
    }
}

// The playing deck's file is the one estimated; deck 1's when both or neither play.
TEST (TempoController, SyncEstimatesThePlayingDecksFile)
{
    struct Case
    {
        bool deck1Plays, deck2Plays;
        int deck;
    };
    for (const auto c : { Case { false, false, 0 }, Case { false, true, 1 }, Case { true, false, 0 }, Case { true, true, 0 } })
        EXPECT_EQ (TempoController::deckForRequest (c.deck1Plays, c.deck2Plays), c.deck) << c.deck1Plays << c.deck2Plays;

    TempoRun r;
    const auto one = TempoRun::wav ("one.wav"), two = TempoRun::wav ("two.wav");
    ASSERT_TRUE (r.player (0).loadFile (one));
    ASSERT_TRUE (r.player (1).loadFile (two));
    struct Step
    {
        // Deck index to start before the request; -1 starts none.
        int startsPlaying;
        juce::File expected;
    };
    // The steps build on each other, as nothing here stops a deck: none plays, then deck 2 alone,
    // then both, where deck 1's file is wanted.
    for (const auto& s : { Step { -1, one }, Step { 1, two }, Step { 0, one } })
    {
        SCOPED_TRACE (s.startsPlaying);
        if (s.startsPlaying >= 0)
            r.player (s.startsPlaying).play();
        r.tempo->requestFromPlayingDeck();
        ASSERT_FALSE (r.asked.empty());
        EXPECT_EQ (r.asked.back().file, s.expected);
    }
}

TEST (TempoController, OnlyTheLatestRequestsAnswerIsApplied)
{
    for (const auto olderAnswersLast : { true, false })
    {
        SCOPED_TRACE (olderAnswersLast ? "the older answer arrives late" : "the older answer arrives first");
        TempoRun r;
        ASSERT_TRUE (r.player (0).loadFile (TempoRun::wav ("track.wav")));
        // Zero lies below the 20 that a set tempo is held to, so an outdated answer that got
        // through would show.
        r.bpm() = 0.0;
        r.tempo->requestFromPlayingDeck();
        r.tempo->requestFromPlayingDeck();
        ASSERT_EQ (r.asked.size(), 2u);
        // Both answers belong to the same file, so only the order of the requests tells them
        // apart.
        auto older = std::move (r.asked[0].answer), newer = std::move (r.asked[1].answer);
        if (olderAnswersLast)
        {
            newer (90.0);
            older (120.0);
        }
        else
        {
            older (120.0);
            EXPECT_EQ (r.bpm(), 0.0) << "an answer nobody waits for any more";
            newer (90.0);
        }
        EXPECT_EQ (r.bpm(), 90.0);
        // One call for two requests and two answers: neither the requests nor the outdated answer
        // tell the listener.
        EXPECT_EQ (r.told, 1);
    }
}

// No estimate (0, negative, not a number) keeps the tempo and shows it again; a
// deck without a readable file starts no estimate at all.
TEST (TempoController, NoEstimateOrNoFileKeepsTheTempo)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each answer gets a fresh run, so the single call counted below comes from that answer alone.
    for (const auto answer : { 0.0, -12.0, nan, inf })
    {
        SCOPED_TRACE (answer);
        TempoRun r;
        ASSERT_TRUE (r.player (0).loadFile (TempoRun::wav ("track.wav")));
        r.bpm() = 101.0;
        r.tempo->requestFromPlayingDeck();
        ASSERT_EQ (r.asked.size(), 1u);
        r.asked[0].answer (answer);
        EXPECT_EQ (r.bpm(), 101.0);
        EXPECT_EQ (r.told, 1);
    }

    TempoRun r;
    r.bpm() = 101.0;
    // Written before the loop because the file must exist when the deck loads it; its row deletes
    // it afterwards.
    const auto gone = TempoRun::wav ("gone.wav");
    struct Case
    {
        const char* what;
        juce::File loaded;
        bool deleteAfterwards;
    };
    for (const auto& c : { Case { "nothing loaded", {}, false },
                           Case { "a folder", juce::File::getSpecialLocation (juce::File::userHomeDirectory), false },
                           Case { "a file deleted since its load", gone, true } })
    {
        SCOPED_TRACE (c.what);
        // A default File stands for the row that loads nothing.
        if (c.loaded != juce::File())
            r.player (0).loadFile (c.loaded);
        if (c.deleteAfterwards)
        {
            ASSERT_TRUE (c.loaded.deleteFile());
        }
        // The three rows share one run, so calls are counted from here, while the list of requests
        // must stay empty throughout.
        const auto toldBefore = r.told;
        r.tempo->requestFromPlayingDeck();
        EXPECT_TRUE (r.asked.empty());
        EXPECT_EQ (r.told, toldBefore + 1) << "the readout shows the tempo again";
        EXPECT_EQ (r.bpm(), 101.0);
    }
}

TEST (TempoController, AnAnswerAfterTheControllerHasGoneDoesNothing)
{
    TempoRun r;
    ASSERT_TRUE (r.player (0).loadFile (TempoRun::wav ("track.wav")));
    r.bpm() = 101.0;
    r.tempo->requestFromPlayingDeck();
    ASSERT_EQ (r.asked.size(), 1u);
    r.tempo->setListener (nullptr);
    r.tempo.reset();
    // The stored answer outlives its controller, but the engine is still there, so a late write
    // would show in the tempo.
    r.asked[0].answer (140.0);
    EXPECT_EQ (r.bpm(), 101.0);
    EXPECT_EQ (r.told, 0);
}
