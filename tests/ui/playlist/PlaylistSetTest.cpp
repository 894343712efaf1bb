// Sets run offline: the end of a track, the siren between tracks and the
// advance to the other deck, with the decks rendered and the ticks driven here.
#include "ui/playlist/PlaylistSetRig.h"

#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace
{
struct SetCase
{
    const char* name;
    std::function<void (test::SetRig&)> run;
};

// Three tracks of 3 s; entry 2 plays on deck 1 with AUTO on.
void threeTrackSet (test::SetRig& r)
{
    r.listFiles ({ r.track ("one.wav", 3.0), r.track ("two.wav", 3.0), r.track ("three.wav", 3.0) });
    r.panel.autoPlay = true;
    ASSERT_TRUE (r.startEntry (2, 0));
}

const SetCase setCases[] = {
    { "at the end of entry 2 entry 0 plays on the other deck, with one siren between",
      [] (test::SetRig& r) {
          threeTrackSet (r);
          ASSERT_TRUE (r.tickUntil ([&] { return r.sirenOpens > 0; }));
          EXPECT_LE (r.remaining (0), 1.5);
          EXPECT_GT (r.remaining (0), 1.0);
          ASSERT_TRUE (r.tickUntil ([&] { return r.deck2.player.isPlaying(); }));
          EXPECT_EQ (r.deck2.player.getCurrentPath(), r.panel.getTrackPath (0));
          EXPECT_FALSE (r.deck1.player.isPlaying());
          EXPECT_EQ (r.panel.list.currentIndex, 0);
          EXPECT_EQ (r.panel.list.currentDeck, 1);
          EXPECT_EQ (r.sirenOpens, 1);
          EXPECT_FALSE (r.gateOpen);
          // Deck 2 plays on well clear of its end: nothing more happens.
          r.tickFor (10);
          EXPECT_EQ (r.sirenOpens, 1);
          EXPECT_EQ (r.sirenCloses, 1);
      } },
    { "a 1.8 s track fires no siren and advances nothing",
      [] (test::SetRig& r) {
          r.listFiles ({ r.track ("short.wav", 1.8), r.track ("next.wav", 3.0) });
          r.panel.autoPlay = true;
          ASSERT_TRUE (r.startEntry (0, 0));
          ASSERT_TRUE (r.tickUntil ([&] { return ! r.deck1.player.isPlaying(); }));
          r.tickFor (10);
          EXPECT_EQ (r.sirenOpens, 0);
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for
      } },
    { "AUTO off: a track that ends advances nothing, and AUTO switched on later does not act on that end",
      [] (test::SetRig& r) {
          r.listFiles ({ r.track ("ends.wav", 2.5), r.track ("next.wav", 3.0) });
          ASSERT_TRUE (r.startEntry (0, 0));
          ASSERT_TRUE (r.tickUntil ([&] { return ! r.deck1.player.isPlaying(); }));
          r.tick();
          r.panel.autoPlay = true;
          r.tickFor (10);
          EXPECT_EQ (r.sirenOpens, 0);
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for
      } },
    { "stopped by hand with 10 s left: nothing",
      [] (test::SetRig& r) {
          r.listFiles ({ r.track ("long.wav", 12.0), r.track ("next.wav", 3.0) });
          r.panel.autoPlay = true;
          ASSERT_TRUE (r.startEntry (0, 0));
          ASSERT_TRUE (r.tickUntil ([&] { return r.remaining (0) <= 10.0; }));
          r.deck1.player.stop();
          r.tickFor (10);
          EXPECT_EQ (r.sirenOpens, 0);
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for
      } },
    { "a looping track stopped in its last second: nothing",
      [] (test::SetRig& r) {
          r.listFiles ({ r.track ("loop.wav", 3.0), r.track ("next.wav", 3.0) });
          r.panel.autoPlay = true;
          r.panel.sirenBetweenTracks = false;
          ASSERT_TRUE (r.startEntry (0, 0));
          r.deck1.player.setLooping (true);
          ASSERT_TRUE (r.tickUntil ([&] { return r.remaining (0) < 1.0; }));
          r.deck1.player.stop();
          r.tickFor (10);
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for
      } },
    { "stopped by hand with 1.2 s left after the siren: the gate closes at the next tick, and the next end fires it again",
      [] (test::SetRig& r) {
          threeTrackSet (r);
          ASSERT_TRUE (r.tickUntil ([&] { return r.gateOpen; }));
          ASSERT_TRUE (r.tickUntil ([&] { return r.remaining (0) <= 1.2; }));
          ASSERT_GT (r.remaining (0), 1.0);
          r.deck1.player.stop();
          r.tick();
          EXPECT_FALSE (r.gateOpen);
          EXPECT_FALSE (r.panel.setRun.hasSirenFired());
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for

          ASSERT_TRUE (r.startEntry (1, 0));
          ASSERT_TRUE (r.tickUntil ([&] { return r.deck2.player.isPlaying(); }));
          EXPECT_EQ (r.sirenOpens, 2);
          EXPECT_FALSE (r.gateOpen);
      } },
    { "moved back after its last second, then stopped by hand: no advance",
      [] (test::SetRig& r) {
          threeTrackSet (r);
          ASSERT_TRUE (r.tickUntil ([&] { return r.remaining (0) < 1.0; }));
          r.deck1.player.seek (0.0);
          // One rendered tick ends the seek's fade; the player's own timer then
          // moves the stream on the message thread, in real time, which the
          // 1 ms of message loop in a tick need not reach on a busy machine.
          r.tick();
          ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.remaining (0) > 2.0; }));
          ASSERT_TRUE (r.tickUntil ([&] { return r.remaining (0) > 2.0; }, 5));
          r.deck1.player.stop();
          r.tickFor (10);
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for
          EXPECT_FALSE (r.gateOpen);
      } },
    { "the list cleared while the siren sounds: the gate closes once the track is over",
      [] (test::SetRig& r) {
          threeTrackSet (r);
          ASSERT_TRUE (r.tickUntil ([&] { return r.gateOpen; }));
          r.panel.clearPlaylist();
          ASSERT_TRUE (r.tickUntil ([&] { return ! r.deck1.player.isPlaying(); }));
          r.tick();
          EXPECT_FALSE (r.gateOpen);
          EXPECT_EQ (r.deck2.player.loadGeneration.load(), 0);   // no load even asked for
      } },
};
}   // namespace

TEST (PlaylistSet, EndsSirensAndAdvances)
{
    for (const auto& c : setCases)
    {
        SCOPED_TRACE (c.name);
        test::SetRig r;
        c.run (r);
    }
}

// Deck 2's end moves the set back to deck 1, and the ticks held after an
// advance do not take the starting deck for one that ended.
TEST (PlaylistSet, DeckTwoHandsBackToDeckOneAndTheListWraps)
{
    test::SetRig r;
    r.listFiles ({ r.track ("a.wav", 2.5), r.track ("b.wav", 2.5) });
    r.panel.autoPlay = true;
    ASSERT_TRUE (r.startEntry (1, 1));
    ASSERT_TRUE (r.tickUntil ([&] { return r.deck1.player.isPlaying(); }));
    EXPECT_EQ (r.deck1.player.getCurrentPath(), r.panel.getTrackPath (0));
    ASSERT_TRUE (r.tickUntil ([&] { return r.deck2.player.isPlaying(); }));
    EXPECT_EQ (r.deck2.player.getCurrentPath(), r.panel.getTrackPath (1));
    EXPECT_EQ (r.sirenOpens, 2);
    EXPECT_EQ (r.sirenCloses, 2);
}

// A tick in the middle of a track with a long list allocates nothing.
TEST (PlaylistSet, AQuietTickAllocatesNothing)
{
    test::SetRig r;
    const auto file = r.track ("long.wav", 12.0);
    std::vector<test::Track> tracks;
    for (int i = 0; i < 2000; ++i)
        tracks.push_back ({ i == 7 ? file.getFullPathName() : "/m/Track " + juce::String (i) + ".wav" });
    r.setTracks (tracks);
    r.panel.autoPlay = true;
    ASSERT_TRUE (r.startEntry (7, 0));
    for (int i = 0; i < 3; ++i)
        r.tick();   // the marks, labels and scroll settle
    juce::AudioBuffer<float> out (2, test::SetRig::framesPerTick);
    r.deck1.renderInto (out);
    test::AllocationGuard guard;
    for (int i = 0; i < 20; ++i)
        r.panel.timerCallback();
    EXPECT_EQ (guard.allocations(), 0u);
}
