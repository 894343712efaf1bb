// The panels' sections of a session through the main component: the playlist
// whatever a search shows, the siren's deck slots, the vinyl settings and the
// refresh of the controls after a load.

#include "app/RecentSessions.h"
#include "app/SessionTestSupport.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

namespace
{
class MainSessionPanels : public test::MainDeckTest
{
protected:
    juce::File sessionFile (const juce::String& name) { return getSessionsFolder().getChildFile (name); }

    PlaylistPanel& playlist() { return *main->playlistPanel; }

    // `count` short WAV files named track00.wav.., their paths in order.
    static juce::StringArray tracks (int count, const juce::String& prefix = "track")
    {
        juce::StringArray paths;
        for (int i = 0; i < count; ++i)
            paths.add (test::writeWavFile (prefix + juce::String (i).paddedLeft ('0', 2) + ".wav",
                                           test::toneFile (440.0, 0.05))
                           .getFullPathName());
        return paths;
    }
};

}   // namespace

// Twenty tracks with a search showing three: the save keeps all twenty, and the
// load brings every played mark back onto its own path.
TEST_F (MainSessionPanels, PlaylistIsSavedWholeWhileASearchShowsPart)
{
    const auto paths = tracks (20);
    playlist().addFiles (paths);
    for (const int index : { 1, 12, 19 })
        playlist().setPlayed (index);
    playlist().searchBox.setText ("track1", false);
    playlist().applySearchFilter();
    ASSERT_LT (playlist().getNumRows(), 20);

    const auto file = sessionFile ("twenty.twh");
    ASSERT_TRUE (saveSessionAndWait (file));
    EXPECT_EQ (20, juce::parseXML (file)->getChildByName ("Playlist")->getNumChildElements());

    playlist().clearPlaylist();
    ASSERT_TRUE (loadSessionAndWait (file));
    ASSERT_EQ (20, playlist().getNumEntries());
    for (int index = 0; index < 20; ++index)
        EXPECT_EQ (index == 1 || index == 12 || index == 19, playlist().isPlayed (playlist().entryIndexForPath (paths[index])))
            << index;
}

// Tracks come back in their stored order, with their marks; a Playlist without
// tracks empties the list; a session without one leaves it.
TEST_F (MainSessionPanels, PlaylistSectionReplacesOrKeepsTheList)
{
    const auto upper = tracks (1, "B"), lower = tracks (1, "a");
    const auto file = test::writeHomeText ("order.twh", test::sessionText (
                                                            "<Playlist autoPlay=\"1\"><Track path=\"" + upper[0] + "\" played=\"1\"/><Track path=\"" + lower[0]
                                                            + "\"/><Track path=\"relative.wav\"/></Playlist>"));
    ASSERT_TRUE (loadSessionAndWait (file));
    ASSERT_EQ (2, playlist().getNumEntries());
    EXPECT_EQ (upper[0], playlist().getTrackPath (0));
    EXPECT_TRUE (playlist().isPlayed (0));
    EXPECT_FALSE (playlist().isPlayed (1));
    EXPECT_TRUE (playlist().autoPlay);
    EXPECT_TRUE (playlist().buttons.autoButton.getToggleState());

    ASSERT_TRUE (loadSessionAndWait (test::writeHomeText ("none.twh", test::sessionText ("<Master gain=\"0.5\"/>"))));
    EXPECT_EQ (2, playlist().getNumEntries());
    ASSERT_TRUE (loadSessionAndWait (test::writeHomeText ("empty.twh", test::sessionText ("<Playlist/>"))));
    EXPECT_EQ (0, playlist().getNumEntries());
}

// A running order no sort gives, with two tracks played, saved and loaded after
// a restart: the rows come back in that order and the played ones show played.
TEST_F (MainSessionPanels, RunningOrderAndPlayedMarksComeBackAfterARestart)
{
    juce::StringArray paths;
    for (const auto* name : { "A", "b", "c", "d" })
        paths.add (tracks (1, name)[0]);
    playlist().addFiles (paths);
    // The performer's order: c, A, d, b.
    for (const auto& [row, moves] : { std::pair { 2, 2 }, std::pair { 3, 1 } })
    {
        playlist().table.selectRow (row);
        for (int i = 0; i < moves; ++i)
            playlist().moveSelected (-1);
    }
    const juce::StringArray order { paths[2], paths[0], paths[3], paths[1] };
    for (const auto played : { 1, 3 })
        playlist().setPlayed (played);
    ASSERT_EQ (order[0], playlist().getTrackPath (0));
    ASSERT_EQ (order[2], playlist().getTrackPath (2));
    const auto file = sessionFile ("running order.twh");
    ASSERT_TRUE (saveSessionAndWait (file));

    restart();
    ASSERT_TRUE (loadSessionAndWait (file));
    ASSERT_EQ (4, playlist().getNumEntries());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (order[i], playlist().getTrackPath (i)) << i;
        EXPECT_EQ (i == 1 || i == 3, playlist().getEntry (i).played) << i;
    }
}

// The music folder moved: the session's running order comes back whole with the
// gone tracks marked missing in their places (played marks too), the load says
// how many and which, deck 1 holds nothing of the previous session, and the
// next save writes every track back, so the order survives until the files do.
TEST_F (MainSessionPanels, MissingTracksKeepTheRunningOrderThroughALoadAndASave)
{
    const auto there = tracks (2, "here");
    const auto gone = [] (const char* name) { return test::homeFile (name).getFullPathName(); };
    ASSERT_TRUE (main->core.engine.deck1Player.loadFile (juce::File (there[0])));
    const auto file = test::writeHomeText ("moved.twh", test::sessionText (
                                                            "<Decks><Deck index=\"0\" path=\"" + gone ("deck.wav") + "\"/></Decks>"
                                                                                                                     "<Playlist><Track path=\""
                                                            + there[1] + "\"/><Track path=\"" + gone ("b.wav") + "\" played=\"1\"/>"
                                                                                                                 "<Track path=\""
                                                            + there[0] + "\"/><Track path=\"" + gone ("a.wav") + "\"/></Playlist>"));
    ASSERT_TRUE (loadSessionAndWait (file));

    const juce::StringArray order { there[1], gone ("b.wav"), there[0], gone ("a.wav") };
    ASSERT_EQ (4, playlist().getNumEntries());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (order[i], playlist().getTrackPath (i)) << i;
        EXPECT_EQ (i == 1 || i == 3, playlist().getEntry (i).missing) << i;
    }
    EXPECT_TRUE (playlist().isPlayed (1));
    EXPECT_FALSE (main->core.engine.deck1Player.loaded.load());
    const auto told = main->core.notices.current();
    ASSERT_EQ (told.size(), 1u);
    EXPECT_EQ (told[0].title, "Session loaded with 3 files missing");

    const auto saved = sessionFile ("saved again.twh");
    ASSERT_TRUE (saveSessionAndWait (saved));
    const auto document = juce::parseXML (saved);
    const auto* section = document->getChildByName ("Playlist");
    ASSERT_NE (section, nullptr);
    ASSERT_EQ (section->getNumChildElements(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (section->getChildElement (i)->getStringAttribute ("path"), order[i]) << i;
    EXPECT_TRUE (section->getChildElement (1)->getBoolAttribute ("played"));
}

// S1 recalled, then a session with another S1 loaded: pressing S1 plays the
// loaded slot. A session naming only slot 2 leaves the others as they were.
TEST_F (MainSessionPanels, LoadedSlotsPlayOnTheirNextRecall)
{
    auto& siren = *main->sirenPanel;
    siren.controls.recallSlot (0, true);
    const auto s2Before = siren.controls.slots[1].pitch;
    ASSERT_TRUE (loadSessionAndWait (test::writeHomeText ("slots.twh", test::sessionText (
                                                                           "<DeckSlots><Slot index=\"0\" pitch=\"440\"/><Slot index=\"7\" pitch=\"99\"/><Slot pitch=\"99\"/></DeckSlots>"))));
    siren.controls.recallSlot (0, false);
    EXPECT_NEAR (440.0f, engine().siren.pitch.load(), 0.01f);
    EXPECT_FLOAT_EQ (s2Before, siren.controls.slots[1].pitch);

    ASSERT_TRUE (loadSessionAndWait (test::writeHomeText ("slot2.twh", test::sessionText (
                                                                           "<DeckSlots><Slot index=\"2\" pitch=\"nan\" rate=\"0.5\"/></DeckSlots>"))));
    EXPECT_FLOAT_EQ (150.0f, siren.controls.slots[2].pitch);
    EXPECT_FLOAT_EQ (0.5f, siren.controls.slots[2].rate);
    EXPECT_FLOAT_EQ (440.0f, siren.controls.slots[0].pitch);
}

// Vinyl settings, station and step modes come back; a station outside the three
// reads as the first; a cue mode of 7 is kept and shown as the external device.
TEST_F (MainSessionPanels, VinylSettingsAndCueModeComeBackAndAreShown)
{
    main->core.deck2Controls.restoreStepped (true);
    const auto file = sessionFile ("vinyl.twh");
    ASSERT_TRUE (saveSessionAndWait (file));
    auto document = juce::parseXML (file);
    auto* vinyl = document->getChildByName ("VinylSettings");
    EXPECT_EQ (1, vinyl->getIntAttribute ("filterStep2"));
    vinyl->setAttribute ("stopMode", 0);
    vinyl->setAttribute ("stopSpeed", 2);
    vinyl->setAttribute ("radioStation", -2);
    vinyl->setAttribute ("filterStep1", 1);
    document->getChildByName ("Cue")->setAttribute ("mode", 7);
    ASSERT_TRUE (document->writeTo (file));

    main->core.deck2Controls.restoreStepped (false);
    ASSERT_TRUE (loadSessionAndWait (file));
    EXPECT_FALSE (engine().vinylStopMode.load());
    EXPECT_FALSE (main->header.vinylStopModeButton.getToggleState());
    EXPECT_NEAR (1.0 / 0.4, engine().deck1TapeStop.rate.load(), 1.0e-6);
    EXPECT_EQ (0, main->core.radio.stationIndex);
    EXPECT_TRUE (main->deck1Panel->controls.stepped());
    EXPECT_TRUE (main->deck1Panel->stepButton.getToggleState());
    EXPECT_TRUE (main->deck2Panel->controls.stepped());
    EXPECT_EQ (7, engine().cueMode.load());
    EXPECT_EQ (3, main->header.cueModeBox.getSelectedId());
}
