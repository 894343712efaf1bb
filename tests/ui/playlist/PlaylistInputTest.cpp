#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "ui/playlist/PlaylistRig.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const juce::KeyPress space (juce::KeyPress::spaceKey, {}, ' ');

// Two short files on the two decks, neither playing.
struct DeckRig : test::PlaylistRig
{
    DeckRig()
    {
        const auto tone = test::toneFile (440.0, 2.0);
        EXPECT_TRUE (deck1.player.loadFile (test::writeWavFile ("one.wav", tone)));
        EXPECT_TRUE (deck2.player.loadFile (test::writeWavFile ("two.wav", tone)));
        setTracks (test::sixTracks());
    }

    // Lets stops and starts fade as a device would.
    void render()
    {
        deck1.render (4096);
        deck2.render (4096);
    }

    std::pair<bool, bool> playing() const { return { deck1.player.isPlaying(), deck2.player.isPlaying() }; }
};

using Both = std::pair<bool, bool>;
}   // namespace

TEST (PlaylistInput, SpaceStopsWhatPlaysAndResumesTheDeckItPaused)
{
    struct Case
    {
        const char* what;
        Both before;       // decks started before the first press
        Both afterFirst;   // once the stops have faded
        Both afterSecond;
    };
    for (const auto& c : { Case { "deck 1 alone", { true, false }, { false, false }, { true, false } },
                           Case { "both decks: deck 1 comes back", { true, true }, { false, false }, { true, false } },
                           Case { "deck 2 alone", { false, true }, { false, false }, { false, true } } })
    {
        SCOPED_TRACE (c.what);
        DeckRig r;
        if (c.before.first)
            r.deck1.player.play();
        if (c.before.second)
            r.deck2.player.play();
        EXPECT_TRUE (r.panel.keyPressed (space));
        r.render();
        EXPECT_EQ (r.playing(), c.afterFirst);
        EXPECT_TRUE (r.panel.keyPressed (space));
        EXPECT_EQ (r.playing(), c.afterSecond);
    }
}

TEST (PlaylistInput, SpaceFromRestAndThroughTheCallbacks)
{
    {
        DeckRig r;   // nothing played yet, nothing selected: consumed, nothing starts
        EXPECT_TRUE (r.panel.keyPressed (space));
        EXPECT_EQ (r.playing(), Both (false, false));
    }
    {
        DeckRig r;   // an entry went to deck 2 last: deck 2 plays it on
        r.panel.list.currentIndex = 3;
        r.panel.list.currentDeck = 1;
        EXPECT_TRUE (r.panel.keyPressed (space));
        EXPECT_EQ (r.playing(), Both (false, true));
    }
    {
        DeckRig r;   // the owner's stop (a vinyl stop) in place of the player's
        int stops = 0;
        r.panel.onStopDeck1 = [&] { ++stops; };
        r.deck1.player.play();
        EXPECT_TRUE (r.panel.keyPressed (space));
        r.render();
        EXPECT_EQ (stops, 1);
        EXPECT_TRUE (r.deck1.player.isPlaying());
    }
}

TEST (PlaylistInput, OnlyPlainSpaceIsTaken)
{
    DeckRig r;
    r.deck1.player.play();
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                             juce::ModifierKeys::altModifier })
        EXPECT_FALSE (r.panel.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, mods, ' '))) << mods;
    EXPECT_FALSE (r.panel.keyPressed (juce::KeyPress ('x', {}, 'x')));
    EXPECT_FALSE (r.panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (r.deck1.player.isPlaying());
}

TEST (PlaylistInput, PlayButtonsFallBackToThePlayers)
{
    DeckRig r;
    r.panel.buttons.play2Button.setToggleState (true, juce::sendNotificationSync);   // as a MIDI target does
    EXPECT_EQ (r.playing(), Both (false, true));
    int starts = 0;
    r.panel.onPlayDeck1 = [&] { ++starts; };
    r.panel.buttons.play1Button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (starts, 1);
    EXPECT_EQ (r.playing(), Both (false, true));

    r.panel.buttons.play2Button.setToggleState (false, juce::dontSendNotification);
    r.panel.timerCallback();   // the tick shows what the decks do
    EXPECT_FALSE (r.panel.buttons.play1Button.getToggleState());
    EXPECT_TRUE (r.panel.buttons.play2Button.getToggleState());
}

TEST (PlaylistInput, MenusForOneRowAThreeRowSelectionAndAFilter)
{
    const auto itemsOf = [] (const juce::PopupMenu& menu) {
        std::vector<juce::String> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.push_back ("-");
            else if (item.isSectionHeader)
                items.push_back ("# " + item.text);
            else
                items.push_back (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)")
                                 + (item.isTicked ? " (x)" : ""));
        }
        return items;
    };
    using Items = std::vector<juce::String>;

    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    r.selectRows ({ 0 });
    EXPECT_EQ (itemsOf (r.panel.rows.buildRowMenu()),
               (Items { "1 Load to Deck 1", "2 Load to Deck 2", "-", "4 Cue Preview", "-", "5 Move Up (off)",
                        "6 Move Down", "-", "3 Remove", "-", "7 Add Files...", "8 Clear Playlist" }));
    r.selectRows ({ 3, 4, 5 });
    EXPECT_EQ (itemsOf (r.panel.rows.buildRowMenu()), (Items { "5 Move Up", "6 Move Down (off)", "-", "3 Remove 3 tracks",
                                                               "-", "7 Add Files...", "8 Clear Playlist" }));
    r.search ("dub");
    r.selectRows ({ 1 });
    EXPECT_EQ (itemsOf (r.panel.rows.buildRowMenu())[5], "5 Move Up (off)");
    EXPECT_EQ (itemsOf (r.panel.rows.buildRowMenu())[6], "6 Move Down (off)");

    EXPECT_EQ (itemsOf (r.panel.buildAutoMenu()), (Items { "# Auto-Play Options", "1 Siren between tracks (x)" }));
    r.panel.handleAutoMenuResult (0);
    EXPECT_TRUE (r.panel.sirenBetweenTracks);
    r.panel.handleAutoMenuResult (1);
    EXPECT_FALSE (r.panel.sirenBetweenTracks);
}

// Real windows from here: events through the peer, menus on the display.
TEST (PlaylistInput, CornerPressesToggleTheListAndNothingElse)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a press through the window takes the keyboard focus
    test::DesktopHost host (1000, 300);
    test::PlaylistRig r;
    host.addAndMakeVisible (r.panel);
    r.panel.setBounds (0, 0, 1000, 300);
    int layoutCalls = 0;
    r.panel.onLayoutChanged = [&] { ++layoutCalls; };

    struct Case
    {
        float fromRight;
        bool toggles;
    };
    for (const auto c : { Case { 30, true }, Case { 7, true }, Case { 5, false }, Case { 31, false } })
    {
        SCOPED_TRACE (c.fromRight);
        const auto before = r.panel.expanded;
        const auto y = before ? 10.0f : (300.0f - 26.0f) / 2.0f + 3.0f;
        test::peerPress (r.panel, { 1000.0f - c.fromRight, y });
        test::peerRelease (r.panel, { 1000.0f - c.fromRight, y });
        EXPECT_EQ (r.panel.expanded != before, c.toggles);
    }
    EXPECT_EQ (layoutCalls, 2);
    EXPECT_TRUE (r.panel.expanded);
}

TEST (PlaylistInput, RightClicksOpenTheAutoOptionsAndTheRowMenu)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a menu closes when another window takes the focus
    test::DesktopHost host (1000, 400);
    test::PlaylistRig r;
    host.addAndMakeVisible (r.panel);
    r.panel.setBounds (0, 0, 1000, 400);
    r.panel.setDrawerMode (true);   // AUTO shows in the drawer
    r.setTracks (test::sixTracks());
    // The framework closes a menu at once while no window of this process has
    // the keyboard focus: take it first (the window maps a moment after it shows).
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        host.toFront (true);
        return juce::Process::isForegroundProcess();
    },
                                            3000));
    auto& modals = *juce::ModalComponentManager::getInstance();

    const auto autoCentre = r.panel.buttons.autoButton.getBounds().getCentre().toFloat();
    test::peerRightPress (r.panel, autoCentre);
    test::peerRightRelease (r.panel, autoCentre);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
    EXPECT_FALSE (r.panel.buttons.autoButton.getToggleState());   // the right click is not AUTO's own click
    auto* popup = modals.getModalComponent (0);
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! r.panel.sirenBetweenTracks; }, 3000));

    // A right click on an unselected row selects it alone before its menu opens.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000));
    r.selectRows ({ 0, 1 });
    const auto row = r.panel.table.getRowPosition (3, true).getCentre().toFloat();
    test::peerRightPress (r.panel.table, row);
    test::peerRightRelease (r.panel.table, row);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
    EXPECT_EQ (r.selectedRows(), (std::vector<int> { 3 }));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000));
    EXPECT_EQ (r.panel.getNumEntries(), 6);
}

TEST (PlaylistInput, SpaceReachesThePanelInTheDrawerThroughTheWindow)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // the window takes the keyboard focus
    test::DesktopHost host (1000, 400);
    DeckRig r;
    host.addAndMakeVisible (r.panel);
    r.panel.setBounds (0, 0, 1000, 400);
    r.panel.setDrawerMode (true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        host.toFront (true);
        r.panel.grabKeyboardFocus();
        return r.panel.hasKeyboardFocus (true);
    },
                                            3000));
    r.deck2.player.play();
    EXPECT_TRUE (test::peerKey (host, space));
    r.render();
    EXPECT_EQ (r.playing(), Both (false, false));
    EXPECT_EQ (r.panel.decks.spaceResumeDeck, 1);
}

// A framework text editor listens to every mouse press of the process for its
// whole life (the desktop then polls the pointer ten times a second) and its
// caret blinks on a timer of its own: the search box has one only while it is
// used. At rest it looks as the editor would and keeps the text it was given.
TEST (PlaylistInput, TheSearchBoxHasAnEditorOnlyWhileItHasTheFocus)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // the window takes the keyboard focus
    test::DesktopHost host (1000, 400);
    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    host.addAndMakeVisible (r.panel);
    r.panel.setBounds (0, 0, 1000, 400);
    auto& box = r.panel.searchBox;
    const auto editors = [&box] {
        std::function<int (juce::Component&)> count = [&count] (juce::Component& c) {
            int n = dynamic_cast<juce::TextEditor*> (&c) != nullptr ? 1 : 0;
            for (auto* child : c.getChildren())
                n += count (*child);
            return n;
        };
        return count (box);
    };
    EXPECT_EQ (editors(), 0) << "at rest from the start";

    // A press wakes it: the editor takes the focus and the typing.
    test::peerClick (box, box.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        host.toFront (true);
        if (! box.hasKeyboardFocus (true))
            box.grabKeyboardFocus();
        return box.hasKeyboardFocus (true);
    },
                                            3000));
    ASSERT_EQ (editors(), 1);
    ASSERT_NE (box.liveEditor(), nullptr);
    EXPECT_TRUE (box.liveEditor()->hasKeyboardFocus (false));
    ASSERT_EQ (r.panel.getNumRows(), 6);
    for (const auto c : juce::String ("qqq"))
        EXPECT_TRUE (test::peerKey (host, juce::KeyPress (c, {}, c)));
    EXPECT_EQ (box.getText(), "qqq");
    EXPECT_TRUE (test::runMessageLoopUntil ([&r] { return r.panel.getNumRows() == 0; }, 3000))
        << "the list is searched as it is typed";

    // The focus leaves: the editor goes on the next turn, the text stays.
    box.liveEditor()->giveAwayKeyboardFocus();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return editors() == 0; }, 3000));
    EXPECT_EQ (box.getText(), "qqq");
    EXPECT_EQ (r.panel.getNumRows(), 0);

    // Escape in a woken box empties it and the search.
    box.grabKeyboardFocus();
    ASSERT_NE (box.liveEditor(), nullptr) << "the keyboard focus wakes it too";
    EXPECT_TRUE (box.liveEditor()->hasKeyboardFocus (false));
    EXPECT_EQ (box.liveEditor()->getText(), "qqq");
    EXPECT_TRUE (test::peerKey (host, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (test::runMessageLoopUntil ([&r] { return r.panel.getNumRows() == 6; }, 3000));
    EXPECT_EQ (box.getText(), "");
}

// The editor's right-click menu takes the focus while it is open, and its Cut,
// Copy or Paste comes back to the editor once picked: the editor must still be
// there then, and rest only once the menu has gone.
TEST (PlaylistInput, TheSearchBoxKeepsItsEditorWhileItsMenuIsOpen)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // the menu needs the window in front
    test::DesktopHost host (1000, 400);
    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    host.addAndMakeVisible (r.panel);
    r.panel.setBounds (0, 0, 1000, 400);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        host.toFront (true);
        return juce::Process::isForegroundProcess();
    },
                                            3000));
    auto& modals = *juce::ModalComponentManager::getInstance();
    auto& box = r.panel.searchBox;
    box.setText ("qqq");

    const auto centre = box.getLocalBounds().getCentre().toFloat();
    test::peerRightPress (box, centre);
    test::peerRightRelease (box, centre);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
    ASSERT_NE (box.liveEditor(), nullptr) << "the right press wakes the box";
    box.liveEditor()->giveAwayKeyboardFocus();   // as the menu's window does on a desktop
    test::runMessageLoopFor (300);
    EXPECT_NE (box.liveEditor(), nullptr) << "the editor stays while its menu is open";

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return box.liveEditor() == nullptr; }, 3000))
        << "the box rests once the menu has gone";
    EXPECT_EQ (box.getText(), "qqq");
    EXPECT_EQ (r.panel.getNumRows(), 0);
}
