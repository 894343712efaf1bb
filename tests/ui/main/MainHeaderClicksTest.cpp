/*
 * Exercises the main window's header, its compact-mode shortcut and its file drop, then reads the
 * result back from the engine, the buttons, the column and the playlist. Tests that need focus or
 * mouse events show the window first and send input through its peer; the cue box and drag tests
 * act on the component directly. Table tests run their rows against one window, so a row starts
 * from the state the row before it left, and reordering rows changes what they expect. The
 * shortcut and file-name rules are also checked on their own, without a window.
 */
#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "engine/DeviceTestSupport.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/AudioFileTypes.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
class HeaderClicks : public test::ReadyMainFaceTest
{
protected:
    // What a performer's press does: through the window's peer on a placed
    // control. Controls the layout leaves at zero size are reached the way menus
    // and MIDI reach them, through the button's own click.
    void click (juce::Button& button)
    {
        if (button.getWidth() > 0 && button.getHeight() > 0)
        {
            const auto centre = button.getLocalBounds().getCentre().toFloat();
            // The move puts the pointer over the button before the press, and the release ends the
            // gesture so that no mouse button is still down when the next step starts.
            test::peerMove (button, centre);
            test::peerPress (button, centre);
            test::peerRelease (button, centre);
        }
        else
        {
            button.triggerClick();
            // This ASSERT returns from click() alone, not from the test that called it, so a
            // caller's checks still run after a failure here.
            ASSERT_TRUE (test::runPostedMessages());   // the click is posted as a message
        }
    }
};

using HeaderKeys = HeaderClicks;

// The text character is left at 0, so a press is described by its key code and modifiers alone.
juce::KeyPress key (int code, int modifiers = 0) { return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0); }

constexpr int ctrlKey = juce::ModifierKeys::ctrlModifier, shiftKey = juce::ModifierKeys::shiftModifier,
              alt = juce::ModifierKeys::altModifier;
}   // namespace

TEST_F (HeaderClicks, EachButtonReachesItsHandler)
{
    TWH_REQUIRE_DISPLAY();
    // Named so that it lives until the end of the test; an unnamed temporary would be destroyed at
    // the end of this statement.
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;

    struct Step
    {
        const char* name;
        juce::Button* button;
        std::function<void()> check;
    };
    // Builds the check for one expected value. The mode is held in three places (gesture settings,
    // the engine's atomic, the button's lit state) and a click must bring them to the same value.
    // The inner lambda copies `on`, because the parameter is gone once the outer call has
    // returned.
    const auto vinyl = [&m] (bool on) {
        return [&m, on] {
            EXPECT_EQ (m.core.gestures.vinylStopMode, on);
            EXPECT_EQ (m.engine.vinylStopMode.load(), on);
            EXPECT_EQ (m.header.vinylStopModeButton.getToggleState(), on);
        };
    };
    // The two deck buttons must disagree after a click: exactly one of them is lit, whichever view
    // is showing.
    const auto view = [&m] (bool single) {
        return [&m, single] {
            EXPECT_EQ (m.singleDeckView, single);
            EXPECT_EQ (m.header.oneDeckButton.getToggleState(), single);
            EXPECT_NE (m.header.oneDeckButton.getToggleState(), m.header.twoDecksButton.getToggleState());
        };
    };
    // The order matters. Vinyl stop mode starts on, so the three clicks give off, on, off. The
    // window starts in single deck view, so 2 DECKS comes first to make the following 1 DECK a
    // real change; the repeated 1 DECK then shows that clicking the lit button does not switch it
    // off.
    const Step steps[] = {
        { "VINYL STOP MODE", &m.header.vinylStopModeButton, vinyl (false) },
        { "VINYL STOP MODE again", &m.header.vinylStopModeButton, vinyl (true) },
        { "VINYL STOP MODE a third time", &m.header.vinylStopModeButton, vinyl (false) },
        { "2 DECKS", &m.header.twoDecksButton, view (false) },
        { "1 DECK", &m.header.oneDeckButton, view (true) },
        { "1 DECK while lit", &m.header.oneDeckButton, view (true) },
        // PLAYLIST shows the drawer's state; "^" in the drawer closes it.
        // (The drawers MASTER, MIC, LINE and EXT IN open are tested with the drawers.)
        { "PLAYLIST", &m.header.playlistButton, [&m] {
             // PLAYLIST does not toggle itself when clicked, so a lit button here means that the
             // handler set it.
             EXPECT_TRUE (m.header.playlistButton.getToggleState());
             EXPECT_TRUE (m.column.playlistInDrawer);
         } },
        { "^", &m.popOutButton, [&m] {
             EXPECT_FALSE (m.header.playlistButton.getToggleState());
             EXPECT_FALSE (m.drawers.playlistDrawer->targetOpen);
         } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        click (*step.button);
        step.check();
    }
    // The end state is that of the last deck and vinyl clicks, so the playlist steps that followed
    // have not disturbed it, and no click has switched to the compact face.
    EXPECT_TRUE (m.singleDeckView);
    EXPECT_FALSE (m.core.gestures.vinylStopMode);
    EXPECT_FALSE (m.compact.on);
}

TEST_F (HeaderClicks, CueModeBoxSetsTheEngineModeAndLeavesTheCueDeviceOpen)
{
    auto& m = *main;
    test::useFakeDevices (m.engine.cueOutput, { { "headphones", 48000.0, 512, 0, 2 } });
    // The name must match the fake device installed on the line before.
    ASSERT_TRUE (m.engine.cueOutput.openDevice ("headphones"));
    ASSERT_TRUE (m.engine.cueOutput.isRunning());

    struct Case
    {
        int id, cueMode;
    };
    // Item ids start at 1 because a combo box uses 0 for no selection, so the engine mode is the
    // id less one: id 3 gives mode 2. Id 1 comes last since the box starts on it, and selecting
    // the current id again sends no change.
    for (const auto& c : { Case { 2, 1 }, Case { 3, 2 }, Case { 1, 0 } })
    {
        SCOPED_TRACE (c.id);
        // The synchronous notification runs the handler before this call returns, so the mode can
        // be read on the next line without running the message loop.
        m.header.cueModeBox.setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (m.engine.cueMode.load(), c.cueMode);
    }
    // The last case chose CUE OFF, mode 0, and the device opened above is still running.
    EXPECT_TRUE (m.engine.cueOutput.isRunning());

    // No item selected: nothing changes.
    m.header.cueModeBox.setSelectedId (2, juce::sendNotificationSync);
    // Starting from mode 1 gives the check its force: treating id 0 like the others would give -1,
    // and falling back to CUE OFF would give 0.
    m.header.cueModeBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (m.engine.cueMode.load(), 1);
}

TEST_F (HeaderClicks, ExtDeviceWithoutACueDeviceStillSwitchesTheMode)
{
    main->header.cueModeBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (main->engine.cueMode.load(), 2);
    // Choosing the external mode does not start an output by itself; the mode and the device are
    // separate states.
    EXPECT_FALSE (main->engine.cueOutput.isRunning());
}

// Key presses delivered through the window's peer to a focused button, so they
// bubble up to the main component's key listener as typed keys do.
TEST_F (HeaderKeys, CtrlShiftCSwitchesFacesBothWaysAndNothingElseDoes)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    // Collects one entry for each reported switch, so the comparison at the end checks both the
    // order and the number of reports.
    std::vector<bool> told;
    main->compact.onModeChanged = [&told] (bool compact) { told.push_back (compact); };

    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool consumed, compactAfter;
    };
    // The first row enters the compact face and the second, with a lower-case code, leaves it
    // again. The later rows therefore run on the full face and must leave it showing, with the key
    // reported as not consumed.
    const Case cases[] = {
        { "Ctrl+Shift+C", key ('C', ctrlKey | shiftKey), true, true },
        { "Ctrl+Shift+c", key ('c', ctrlKey | shiftKey), true, false },
        { "Ctrl+C", key ('C', ctrlKey), false, false },
        { "Shift+C", key ('C', shiftKey), false, false },
        { "Ctrl+Shift+Alt+C", key ('C', ctrlKey | shiftKey | alt), false, false },
        { "c", key ('c'), false, false },
        { "Escape", key (juce::KeyPress::escapeKey), false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A header button on the full-control face; the compact player's LIST
        // while it covers the face (the header is hidden then).
        juce::Component& focused = main->compact.on ? static_cast<juce::Component&> (main->compact.player->listButton)
                                                    : main->header.playlistButton;
        // Focus may arrive only after messages have run, and the peer hands a key to whichever
        // component has focus, so the press waits until `focused` really holds it. The target is
        // chosen again for each row because the row before may have switched faces.
        focused.grabKeyboardFocus();
        ASSERT_TRUE (test::runMessageLoopUntil ([&focused] { return focused.hasKeyboardFocus (false); }));
        auto* peer = main->getPeer();
        ASSERT_NE (peer, nullptr);
        EXPECT_EQ (peer->handleKeyPress (c.key), c.consumed);
        EXPECT_EQ (main->compact.on, c.compactAfter);
        peer->handleKeyUpOrDown (false);   // let go before the next press: a press held on would not switch again
    }
    // Two reports for seven presses: the five refused ones added nothing.
    EXPECT_EQ (told, (std::vector<bool> { true, false }));
}

TEST_F (HeaderKeys, AClickOnTheHeaderBackgroundTakesTheFocus)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    // Above the buttons, between the first and second groups.
    const juce::Point<int> background { 700, 6 };
    // Guards the chosen point. If a control came to lie there, the clicks below would land on that
    // control instead of the background.
    ASSERT_EQ (main->getComponentAt (background), main.get());

    // Focus starts on a button, since the final check would prove nothing if the main component
    // already had it.
    main->header.settingsButton.grabKeyboardFocus();
    ASSERT_TRUE (test::runMessageLoopUntil ([this] { return main->header.settingsButton.hasKeyboardFocus (false); }));
    test::peerMove (*main, background.toFloat());
    test::peerPress (*main, background.toFloat());
    test::peerRelease (*main, background.toFloat());
    // Passing false means that focus on a child does not count; the main component itself must
    // hold it.
    EXPECT_TRUE (main->hasKeyboardFocus (false));
}

TEST (CompactShortcut, OnlyCtrlShiftAndTheLetterCOfEveryModifierMixAndCode)
{
    // Each bit of `mix` switches one entry on. The first entry is 0, so bit 0 adds nothing: mix 6
    // and mix 7 both give Shift+Ctrl, and the 16 mixes cover 8 different modifier sets.
    const int mods[] = { 0, juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                         juce::ModifierKeys::altModifier };
    // 'c' is 0x63, so 'c' + 256 is 0x163 and would pass for 'c' if cut to 8 bits, as 0x10063 would
    // if cut to 16. Both must be refused.
    const int codes[] = { 'c', 'C', 'x', 0, 'c' + 256, 0x10063, -1, juce::KeyPress::escapeKey };
    for (int mix = 0; mix < 16; ++mix)
    {
        int modifiers = 0;
        for (int bit = 0; bit < 4; ++bit)
            if ((mix & (1 << bit)) != 0)
                modifiers |= mods[bit];
        for (const auto code : codes)
        {
            SCOPED_TRACE (juce::String (modifiers) + " " + juce::String (code));
            // The modifiers are compared for equality, not tested bit by bit, so adding Alt to
            // Ctrl+Shift makes the expected answer false.
            const auto expected = modifiers == (ctrlKey | shiftKey) && (code == 'c' || code == 'C');
            EXPECT_EQ (MainComponent::isCompactModeShortcut (key (code, modifiers)), expected);
        }
    }
    // A held mouse button does not change what the keys mean.
    EXPECT_TRUE (MainComponent::isCompactModeShortcut (key ('c', ctrlKey | shiftKey | juce::ModifierKeys::leftButtonModifier)));
}

TEST (DropInterest, AcceptedAudioExtensionsByTheLastDotOfTheName)
{
    struct Case
    {
        juce::StringArray paths;
        bool interested;
    };
    // What counts is the text after the last dot of the file name, in either case. "m/a.wav.txt"
    // ends in txt, the dot in "m.wav/readme" belongs to the folder, "m/.wav" passes with nothing
    // before its dot, and the trailing space in "x.wav " makes it a different extension.
    const Case cases[] = {
        { {}, false },
        { { "m/notes.txt" }, false },
        { { "m/folder", "m/notes.txt", "m/Dub.FLAC" }, true },
        { { "m/a.Wav" }, true },
        { { "m/b.m4a" }, true },
        { { "m/c.aiff" }, true },
        { { "m/d.aif" }, true },
        { { "m/e.MP3" }, true },
        { { "m/f.ogg" }, true },
        { { "m/a.wav.txt" }, false },
        { { "m.wav/readme" }, false },
        { { "m/wav" }, false },
        { { "m/.wav" }, true },
        { { "", ".", "/", "a..", "x.wav " }, false },
        { { "relative.flac" }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paths.joinIntoString (" | "));
        // One accepted path is enough for the whole list, and an empty list stays false because
        // the loop never runs.
        bool any = false;
        for (const auto& path : c.paths)
            any = any || isAcceptedDropFile (path);
        EXPECT_EQ (any, c.interested);
    }
}

TEST_F (HeaderClicks, DragInterestTakesTheListAndAHugeOneStopsAtTheFirstAudioFile)
{
    EXPECT_FALSE (main->isInterestedInFileDrag ({}));
    EXPECT_TRUE (main->isInterestedInFileDrag ({ "m/folder", "m/notes.txt", "m/Dub.FLAC" }));

    juce::StringArray huge;
    for (int i = 0; i < 10000; ++i)
        huge.add ("m/notes" + juce::String (i) + ".txt");
    EXPECT_FALSE (main->isInterestedInFileDrag (huge));
    // The audio file takes the last of the 10000 places, so a search that gave up early would miss
    // it.
    huge.set (9999, "m/last.ogg");
    EXPECT_TRUE (main->isInterestedInFileDrag (huge));
}

// A folder, a text file and an upper-case FLAC reach the playlist whole; it
// keeps the audio file, and a collapsed docked playlist opens to show it.
TEST_F (HeaderClicks, DroppedFilesGoToThePlaylistWhichOpensWhenCollapsed)
{
    // This only picks an unused path; the directory is made on the next line.
    const auto folder = juce::File::createTempFile ("drop");
    ASSERT_TRUE (folder.createDirectory());
    const auto text = folder.getChildFile ("notes.txt"), flac = folder.getChildFile ("Dub.FLAC");
    ASSERT_TRUE (text.replaceWithText ("not audio"));
    ASSERT_TRUE (flac.replaceWithText ("measured later, on the analyser's worker"));
    auto& playlist = *main->playlistPanel;

    playlist.expanded = false;
    main->column.playlistExpanded = false;
    // Both flags are cleared before the layout runs, so that the height read next is the collapsed
    // one.
    main->resized();
    const auto collapsedHeight = playlist.getHeight();
    main->filesDropped ({ folder.getFullPathName(), text.getFullPathName(), flac.getFullPathName() }, 10, 10);
    // The dropped folder contains the same FLAC, so a count of 1 also shows that the folder added
    // no second entry. It is an ASSERT because the next line reads entry 0.
    ASSERT_EQ (playlist.getNumEntries(), 1);
    EXPECT_EQ (playlist.getTrackPath (0), flac.getFullPathName());
    EXPECT_TRUE (playlist.expanded);
    EXPECT_TRUE (main->column.playlistExpanded);
    EXPECT_GT (playlist.getHeight(), collapsedHeight);

    // Open already: the layout stays as it is.
    const auto bounds = playlist.getBounds();
    // The same path again: the playlist keeps one entry for it, so the count stays at 1.
    main->filesDropped ({ flac.getFullPathName() }, 10, 10);
    EXPECT_EQ (playlist.getNumEntries(), 1);
    EXPECT_EQ (playlist.getBounds(), bounds);
    folder.deleteRecursively();
}
