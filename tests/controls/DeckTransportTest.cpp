// Each deck's transport without a window: every operation keeps its own rule
// (the deck's PLAY, the PLAY target's take-over, the compact player's start,
// the stops by the mode), CUE is told to both decks' views, and a load is
// told once its file is in.
#include "app/HubCore.h"

#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// What a deck's views hear.
struct TransportViews final : DeckTransport::Listener
{
    void transportChanged (const DeckTransport& t) override { told.push_back (t.cueOn()); }
    void deckLoaded (const DeckTransport&, const juce::File& file) override { loaded.push_back (file.getFileName()); }
    std::vector<bool> told;
    std::vector<juce::String> loaded;
};

struct TransportRun
{
    TransportRun()
    {
        core.engine.prepareToPlay (512, 48000.0);
        for (const auto deck : { 0, 1 })
            core.transport (deck).addListener (&views[(size_t) deck]);
    }
    ~TransportRun()
    {
        for (const auto deck : { 0, 1 })
            core.transport (deck).removeListener (&views[(size_t) deck]);
        core.engine.releaseResources();
    }

    AudioFilePlayer& player (int deck) { return deck == 0 ? core.engine.deck1Player : core.engine.deck2Player; }
    bool vinylStopping (int deck)
    {
        return (deck == 0 ? core.engine.deck1VinylStopActive : core.engine.deck2VinylStopActive).load();
    }
    // Playing with no stop asked for: a stop is a fade or a vinyl stop the render would end.
    bool playsOn (int deck)
    {
        return player (deck).isPlaying() && player (deck).fadeAction.load() != AudioFilePlayer::fadePause
               && ! vinylStopping (deck);
    }
    static juce::File wav (const juce::String& name, double seconds = 10.0)
    {
        return test::writeWavFile (name, test::toneFile (300.0, seconds, 0.5f, 8000.0), 8000.0);
    }

    HubCore core;
    std::array<TransportViews, 2> views;
};

enum class Op
{
    play,
    pause,
    takeOver,
    start,
    stop,
    vinylStop
};
}   // namespace

// Every start and stop, from each deck, with the other deck playing or not,
// in VINYL STOP MODE or not and with a deck on cue or not.
TEST (DeckTransport, EachOperationKeepsItsOwnRule)
{
    struct Case
    {
        const char* what;
        Op op;
        bool deckPlays, otherPlays, vinylStopMode, cueing;
        bool deckAfter, otherAfter, deckVinylStop, otherVinylStop;
    };
    const Case cases[] = {
        { "PLAY stops the other deck", Op::play, false, true, false, false, true, false, false, false },
        { "PLAY stops the other by its vinyl stop", Op::play, false, true, true, false, true, false, false, true },
        { "PLAY beside a deck on cue", Op::play, false, true, false, true, true, true, false, false },
        { "the take-over stops the other whatever the cue", Op::takeOver, false, true, false, true, true, false, false, false },
        { "the take-over in vinyl stop mode", Op::takeOver, false, true, true, false, true, false, false, true },
        { "the compact player's start leaves the other playing", Op::start, false, true, true, false, true, true, false, false },
        { "PLAY put out fades", Op::pause, true, true, false, false, false, true, false, false },
        { "PLAY put out by a vinyl stop", Op::pause, true, false, true, false, false, false, true, false },
        { "stop fades", Op::stop, true, true, false, false, false, true, false, false },
        { "stop by the vinyl stop", Op::stop, true, true, true, false, false, true, true, false },
        { "a vinyl stop whatever the mode", Op::vinylStop, true, true, false, false, false, true, true, false },
        { "a vinyl stop on a stopped deck", Op::vinylStop, false, false, false, false, false, false, true, false },
    };
    const auto file = TransportRun::wav ("set.wav");
    for (const auto deck : { 0, 1 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (deck) + " " + c.what);
            TransportRun r;
            auto& engine = r.core.engine;
            const auto other = 1 - deck;
            r.core.gestures.setVinylStopMode (c.vinylStopMode);
            engine.cueMode = c.cueing ? CueMode::split : CueMode::off;
            r.core.transport (other).setCue (c.cueing);
            for (const auto d : { 0, 1 })
                ASSERT_TRUE (r.player (d).loadFile (file));
            if (c.deckPlays)
                r.player (deck).play();
            if (c.otherPlays)
                r.player (other).play();

            auto& transport = r.core.transport (deck);
            switch (c.op)
            {
                case Op::play: transport.play(); break;
                case Op::pause: transport.pause(); break;
                case Op::takeOver: transport.takeOver(); break;
                case Op::start: transport.start(); break;
                case Op::stop: transport.stop(); break;
                case Op::vinylStop: transport.vinylStop(); break;
            }
            EXPECT_EQ (r.playsOn (deck), c.deckAfter);
            EXPECT_EQ (r.playsOn (other), c.otherAfter);
            EXPECT_EQ (r.vinylStopping (deck), c.deckVinylStop);
            EXPECT_EQ (r.vinylStopping (other), c.otherVinylStop);
        }
}

// Deck 1's PLAY leaves the radio; deck 1's PLAY put out in radio mode leaves
// the radio and leaves the file player alone.
TEST (DeckTransport, DeckOnesPlayAndPauseLeaveTheRadio)
{
    TransportRun r;
    ASSERT_TRUE (r.player (0).loadFile (TransportRun::wav ("set.wav")));
    r.core.radio.on = true;
    r.core.deck1Transport.pause();
    EXPECT_FALSE (r.core.radio.on);
    EXPECT_FALSE (r.player (0).isPlaying());
    r.core.radio.on = true;
    r.core.deck1Transport.play();
    EXPECT_FALSE (r.core.radio.on);
    EXPECT_TRUE (r.playsOn (0));
}

// CUE on one deck puts the other's out, and both decks' views are told; a
// session's cue flags are told too, the reset leaves them.
TEST (DeckTransport, CueIsToldToBothDecks)
{
    struct Step
    {
        int deck;
        bool on, deck1After, deck2After;
        size_t deck1Told, deck2Told;
    };
    TransportRun r;
    for (const auto s : { Step { 0, true, true, false, 1, 1 }, Step { 1, true, false, true, 2, 2 },
                          Step { 1, false, false, false, 2, 3 }, Step { 0, false, false, false, 3, 3 } })
    {
        SCOPED_TRACE (juce::String (s.deck) + (s.on ? " on" : " off"));
        r.core.transport (s.deck).setCue (s.on);
        EXPECT_EQ (r.core.deck1Transport.cueOn(), s.deck1After);
        EXPECT_EQ (r.core.deck2Transport.cueOn(), s.deck2After);
        EXPECT_EQ (r.views[0].told.size(), s.deck1Told);
        EXPECT_EQ (r.views[1].told.size(), s.deck2Told);
        EXPECT_EQ (r.views[0].told.back(), s.deck1After);
        EXPECT_EQ (r.views[1].told.back(), s.deck2After);
    }

    r.core.engine.cueDeck2 = true;   // as a session's cue section writes it
    r.core.deck2Transport.engineChanged();
    EXPECT_TRUE (r.views[1].told.back());
    r.core.sessions.resetToDefaults();
    EXPECT_TRUE (r.core.deck2Transport.cueOn()) << "the reset leaves the cue routing";
}

// Seeks move the deck; a share of the length needs a file; only the later of
// two loads is told, an unreadable one never.
TEST (DeckTransport, SeeksAndLoadsReachTheDeckAndItsViews)
{
    TransportRun r;
    auto& transport = r.core.deck2Transport;
    EXPECT_FALSE (transport.seekToShare (0.5)) << "nothing to seek in";
    const auto early = TransportRun::wav ("early.wav"), late = TransportRun::wav ("late.wav", 20.0);
    test::homeFile ("words.wav").replaceWithText ("no audio here\n");

    transport.load (early);
    transport.load (late);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! r.views[1].loaded.empty(); }));
    test::runMessageLoopFor (50);
    EXPECT_EQ (r.views[1].loaded, std::vector<juce::String> { "late.wav" });
    EXPECT_TRUE (r.views[0].loaded.empty());

    transport.load (test::homeFile ("words.wav"));
    test::runMessageLoopFor (200);
    EXPECT_EQ (r.views[1].loaded.size(), 1u);

    transport.seek (4.0);
    EXPECT_NEAR (r.player (1).getPositionSeconds(), 4.0, 1.0e-3);
    EXPECT_TRUE (transport.seekToShare (0.25));
    EXPECT_NEAR (r.player (1).getPositionSeconds(), 5.0, 1.0e-3);
    EXPECT_FALSE (transport.seekToShare (std::nan ("")));
    EXPECT_NEAR (r.player (1).getPositionSeconds(), 5.0, 1.0e-3);

    transport.unload();
    EXPECT_FALSE (r.player (1).loaded.load());
}
