// A set on a real device: the engine on the JACK dummy server's output, the
// playlist's own timer, and AUTO taking the set from deck 1 to deck 2.

#include "engine/AudioEngine.h"
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"
#include "support/Services.h"
#include "ui/playlist/PlaylistPanel.h"

#include <gtest/gtest.h>

TEST (PlaylistSetJack, AutoPlaysTheNextTrackOnDeckTwoWithTheSirenBetween)
{
    TWH_REQUIRE_JACK();
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    const auto first = test::writeWavFile ("first.wav", test::toneFile (300.0, 3.0, 0.5f, 8000.0), 8000.0);
    const auto second = test::writeWavFile ("second.wav", test::toneFile (500.0, 3.0, 0.5f, 8000.0), 8000.0);

    AudioEngine engine;
    const auto error = test::openJackSystemOutput (engine.deviceManager, rate, block);
    ASSERT_TRUE (error.empty()) << error;
    engine.sourcePlayer.setSource (&engine);
    engine.deviceManager.addAudioCallback (&engine.sourcePlayer);

    int sirenOpens = 0, sirenCloses = 0;
    {
        PlaylistPanel panel (&engine.deck1Player, &engine.deck2Player);
        panel.onPlayDeck1 = [&] { engine.playDeck1(); };
        panel.onPlayDeck2 = [&] { engine.playDeck2(); };
        panel.onSirenBetweenTracks = [&] {
            ++sirenOpens;
            engine.siren.setTrigger (true);
        };
        panel.onSirenBetweenTracksEnd = [&] {
            ++sirenCloses;
            engine.siren.setTrigger (false);
        };
        panel.addFiles ({ first.getFullPathName(), second.getFullPathName() });
        ASSERT_EQ (panel.getNumEntries(), 2);
        panel.autoPlay = true;
        panel.decks.loadEntryToDeck (0, 0, true);

        // The device's own time carries the set: the limits are only a net.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.deck1Player.isPlaying(); }, 5000));
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.siren.trigger.load(); }, 20000));
        EXPECT_FALSE (engine.deck2Player.loaded.load());   // the siren sounds before the next track
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.deck2Player.isPlaying(); }, 20000));
        EXPECT_EQ (engine.deck2Player.getCurrentPath(), second.getFullPathName());
        EXPECT_FALSE (engine.deck1Player.isPlaying());
        EXPECT_EQ (panel.list.currentIndex, 1);
        EXPECT_EQ (panel.list.currentDeck, 1);
    }
    engine.deviceManager.removeAudioCallback (&engine.sourcePlayer);
    engine.sourcePlayer.setSource (nullptr);
    EXPECT_EQ (sirenOpens, 1);
    EXPECT_EQ (sirenCloses, 1);
    EXPECT_FALSE (engine.siren.trigger.load());
}
