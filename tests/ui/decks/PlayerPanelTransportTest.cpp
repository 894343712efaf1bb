/*
 * Drives a deck panel through a rig that supplies the panel, its player, the engine and scripted
 * dialogs. The tests click buttons or call the panel, then read the player, the panel's labels and
 * the rig's records: loadedFiles, the message boxes and the file choosers. Loads made through the
 * panel finish on the message loop, so a test waits there for the file, or for a fixed time where
 * nothing should happen. What the panel shows of the player's state is brought up to date by
 * tick(), which the tests call by hand.
 */
#include "ui/decks/DeckLoadRig.h"

#include <gtest/gtest.h>

namespace
{
using DeckPanelTransport = test::DeckPanelTest;
using test::DeckLoadRig;
}   // namespace

// PLAY goes to the deck's transport, which starts the deck and, put out,
// fades it and holds it where it stood.
TEST_F (DeckPanelTransport, PlayStartsAndStopsTheDeckThroughItsTransport)
{
    DeckLoadRig rig;
    // Loaded straight through the player, whose call returns its success, so the click that
    // follows already has a track. The panel's loadFileAsync() used further down needs the message
    // loop instead.
    ASSERT_TRUE (rig.player().loadFile (DeckLoadRig::wav ("play.wav")));
    DeckLoadRig::click (rig.panel->playButton);
    EXPECT_TRUE (rig.player().isPlaying());
    DeckLoadRig::click (rig.panel->playButton);
    // The fade out ends without a render pulling the deck too.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! rig.player().isPlaying(); }));
    EXPECT_FALSE (rig.player().stopped.load());   // held where it was, not returned to the start
    // Runs after the fade has ended, so that the toggle read next reflects a stopped player and
    // not one still fading.
    rig.panel->tick();
    EXPECT_FALSE (rig.panel->playButton.getToggleState()) << "PLAY shows the stopped deck again";
}

TEST_F (DeckPanelTransport, RestartSeeksToTheTopButInRadioModeOnlyAsksForThePreviousStation)
{
    DeckLoadRig rig;
    // Ten seconds long, so that the position of 5.0 s set below lies inside the track, well away
    // from its start.
    ASSERT_TRUE (rig.player().loadFile (DeckLoadRig::wav ("restart.wav", 10.0)));
    int previous = 0;
    rig.panel->onPreviousStation = [&] { ++previous; };

    rig.player().seek (5.0);
    // Goes on after the seek: the position of 5.0 s is the witness that a click in radio mode
    // leaves the deck alone.
    rig.panel->setRadioMode (true, "Station", {}, {});
    DeckLoadRig::click (rig.panel->restartButton);
    EXPECT_EQ (previous, 1);
    EXPECT_NEAR (rig.player().getPositionSeconds(), 5.0, 1e-3);

    rig.panel->setRadioMode (false, {}, {}, {});
    DeckLoadRig::click (rig.panel->restartButton);
    // Still 1 from the first click: outside radio mode the button does not call onPreviousStation,
    // although the callback is still set.
    EXPECT_EQ (previous, 1);
    EXPECT_EQ (rig.player().getPositionSeconds(), 0.0);
}

TEST_F (DeckPanelTransport, ButtonsReportTheirNewStateToTheirCallbacks)
{
    DeckLoadRig rig;
    // One list shared by the callbacks, so the comparison below checks their order and number as
    // well as their arguments.
    std::vector<std::string> calls;
    auto& p = *rig.panel;
    p.onLoadNext = [&] { calls.push_back ("next"); };
    p.onMicToggled = [&] (bool on) { calls.push_back (on ? "mic on" : "mic off"); };
    p.onMicSettings = [&] { calls.push_back ("mic set"); };
    p.onLineSettings = [&] { calls.push_back ("line set"); };
    p.onMicMute = [&] (bool on) { calls.push_back (on ? "mute" : "unmute"); };
    // A callback gets the state after the click. MIC and MUTE start off, so one click each reports
    // true and gives "mic on" and "mute".
    for (auto* button : { &p.nextButton, &p.micOnButton, &p.micSetButton, &p.lineSetButton, &p.muteButton })
        DeckLoadRig::click (*button);
    EXPECT_EQ (calls, (std::vector<std::string> { "next", "mic on", "mic set", "line set", "mute" }));

    // CUE is the deck's transport's: lit here, the cue flag follows.
    DeckLoadRig::click (p.cueButton);
    EXPECT_TRUE (rig.blocks.engine.cueDeck1.load());
    DeckLoadRig::click (p.cueButton);
    EXPECT_FALSE (rig.blocks.engine.cueDeck1.load());

    // REWIND from elsewhere: pressed look, and the deck's REWIND held as the mouse holds it.
    p.setRewind (true);
    EXPECT_TRUE (p.rewindButton.getToggleState());
    EXPECT_TRUE (rig.blocks.controls->rewindHeld());
    p.setRewind (false);
    EXPECT_FALSE (p.rewindButton.getToggleState());
    EXPECT_FALSE (rig.blocks.controls->rewindHeld());
}

TEST_F (DeckPanelTransport, ChooserResultsThatNameNoFileLoadNothing)
{
    DeckLoadRig rig;
    const auto folder = test::homeFile ("a folder");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // Answers without a usable file: an empty list, a File without a path, a folder that does
    // exist, and a path with nothing behind it.
    const std::vector<juce::Array<juce::File>> answers { {}, { juce::File() }, { folder }, { test::homeFile ("missing.wav") } };
    for (const auto& answer : answers)
    {
        DeckLoadRig::click (rig.panel->loadButton);
        // Ends the test if the click opened no chooser, because the lines below read the last
        // entry of openChoosers.
        ASSERT_TRUE (rig.dialogs.openChooserOpen());
        EXPECT_EQ (rig.dialogs.openChoosers.back().title, "Open Audio File");
        EXPECT_EQ (rig.dialogs.openChoosers.back().patterns, "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg;*.m4a");
        EXPECT_FALSE (rig.dialogs.openChoosers.back().multiple);
        rig.dialogs.chooseToOpen (answer);
    }
    // A load begun by mistake would finish later, so it gets 50 ms to show up. The checks then
    // cover the player, message boxes and load reports: a useless answer is dropped without a
    // word.
    test::runMessageLoopFor (50);
    EXPECT_FALSE (rig.player().loaded.load());
    EXPECT_TRUE (rig.dialogs.boxes.empty());
    EXPECT_TRUE (rig.loadedFiles.empty());
}

// One rig goes through stopped, playing and paused. The count of boxes carries across: 0 after the
// first load, 2 after the two questions, and still 2 at the end, which shows that the last load
// asked nothing.
TEST_F (DeckPanelTransport, LoadAsksFirstOnlyWhileTheDeckPlays)
{
    DeckLoadRig rig;
    const auto first = DeckLoadRig::wav ("first.wav"), second = DeckLoadRig::wav ("second.wav");

    // Stopped: at once.
    DeckLoadRig::click (rig.panel->loadButton);
    rig.dialogs.chooseToOpen ({ first });
    ASSERT_TRUE (rig.waitForLoaded (first));
    EXPECT_EQ (rig.panel->titleLine.loadedFileName, "first.wav");
    EXPECT_TRUE (rig.dialogs.boxes.empty());

    // Playing: the question; Cancel keeps the track, Load loads.
    rig.player().play();
    // 0 answers Cancel and 1 answers Load. Cancel has to come first, so that the second round
    // still finds the first track playing and the question is asked again.
    for (const auto result : { 0, 1 })
    {
        DeckLoadRig::click (rig.panel->loadButton);
        rig.dialogs.chooseToOpen ({ second });
        ASSERT_TRUE (rig.dialogs.boxOpen());
        // Answered boxes stay in the list, so the newest one is at the back.
        const auto& box = rig.dialogs.boxes.back();
        EXPECT_EQ (box.title, "Load New Track?");
        EXPECT_EQ (box.message, "The deck is currently playing. Load the new track anyway?");
        EXPECT_EQ (box.icon, juce::MessageBoxIconType::QuestionIcon);
        ASSERT_EQ (box.buttons.size(), 2u);
        EXPECT_EQ (box.buttons[0].text, "Load");
        EXPECT_EQ (box.buttons[1].text, "Cancel");
        rig.dialogs.answer (result);
        if (result == 0)
        {
            // Cancel leaves no event to wait for, so the loop runs a while to let a wrongly
            // started load arrive before the path is compared.
            test::runMessageLoopFor (50);
            EXPECT_EQ (rig.player().getCurrentPath(), first.getFullPathName());
        }
    }
    ASSERT_TRUE (rig.waitForLoaded (second));
    EXPECT_EQ (rig.player().getCurrentPath(), second.getFullPathName());
    EXPECT_EQ (rig.dialogs.boxes.size(), 2u);

    // Paused: at once again.
    rig.player().stop();
    // stop() fades the deck out and isPlaying() can stay true meanwhile. The case wanted here is a
    // deck that no longer plays, so the fade is waited out before LOAD is clicked.
    test::runMessageLoopUntil ([&] { return ! rig.player().isPlaying(); });
    DeckLoadRig::click (rig.panel->loadButton);
    rig.dialogs.chooseToOpen ({ first });
    ASSERT_TRUE (rig.waitForLoaded (first));
    EXPECT_EQ (rig.dialogs.boxes.size(), 2u);
}

TEST_F (DeckPanelTransport, OnlyTheLaterOfTwoQuickLoadsShowsAndReports)
{
    DeckLoadRig rig;
    // The early file is made long, so that its load is likely to be still under way when the
    // second request comes.
    const auto early = DeckLoadRig::wav ("early.wav", 20.0), late = DeckLoadRig::wav ("late.wav");
    rig.panel->loadFileAsync (early);
    rig.panel->loadFileAsync (late);
    ASSERT_TRUE (rig.waitForLoaded (late));
    // The late file is in by now; the extra time lets the early load turn up if it is going to. It
    // would then add a second entry to loadedFiles or put early.wav on the title line.
    test::runMessageLoopFor (100);
    EXPECT_EQ (rig.loadedFiles, (std::vector<juce::File> { late }));
    EXPECT_EQ (rig.panel->titleLine.loadedFileName, "late.wav");
}

TEST_F (DeckPanelTransport, UnplayableFilesChangeNothing)
{
    DeckLoadRig rig;
    const auto good = DeckLoadRig::wav ("good.wav");
    // A good track goes in first, so there is something a bad file could wrongly replace: its
    // name, its path and its single load report are compared after each attempt.
    rig.panel->loadFileAsync (good);
    ASSERT_TRUE (rig.waitForLoaded (good));

    const auto truncated = test::homeFile ("truncated.wav");
    juce::MemoryBlock whole;
    ASSERT_TRUE (good.loadFileAsData (whole));
    // A plain WAV header takes 44 bytes, so a file cut at 30 begins like audio and breaks off
    // before any samples.
    ASSERT_TRUE (truncated.replaceWithData (whole.getData(), 30));
    // All the bad files end in .wav, so it is their content and not their extension that has to
    // turn them away.
    const auto empty = test::homeFile ("empty.wav"), text = test::homeFile ("notes.wav");
    ASSERT_TRUE (empty.replaceWithText ({}));
    ASSERT_TRUE (text.replaceWithText ("not audio at all"));
    for (const auto& bad : { truncated, empty, text })
    {
        SCOPED_TRACE (bad.getFileName());
        bool done = false;
        // The player is tried first because its callback tells when the attempt is over; the
        // result passed to it is ignored. The panel's own load gives no such signal here, so a
        // fixed wait follows it.
        rig.player().loadFileAsync (bad, [&] (bool) { done = true; });
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return done; }));
        rig.panel->loadFileAsync (bad);
        test::runMessageLoopFor (100);
        EXPECT_EQ (rig.panel->titleLine.loadedFileName, "good.wav");
        EXPECT_EQ (rig.loadedFiles.size(), 1u);
        EXPECT_EQ (rig.player().getCurrentPath(), good.getFullPathName());
    }
}

TEST_F (DeckPanelTransport, ClearUnloadsKeepsTheLabelTextAndSwitchesPlayOff)
{
    DeckLoadRig rig;
    const auto file = DeckLoadRig::wav ("clear.wav");
    rig.panel->loadFileAsync (file);
    ASSERT_TRUE (rig.waitForLoaded (file));
    rig.player().play();
    // Lights PLAY and shows CLEAR for the playing deck, so that both can be seen to go away again
    // below.
    rig.panel->tick();
    EXPECT_TRUE (rig.panel->playButton.getToggleState());
    EXPECT_TRUE (rig.panel->clearButton.isVisible());
    const auto title = rig.panel->fileNameLabel.getText();

    // PLAY goes dark and the loaded name is emptied by the click itself, without a tick. CLEAR's
    // own hiding is checked only after the next tick().
    DeckLoadRig::click (rig.panel->clearButton);
    EXPECT_FALSE (rig.player().loaded.load());
    EXPECT_FALSE (rig.panel->playButton.getToggleState());
    EXPECT_TRUE (rig.panel->titleLine.loadedFileName.isEmpty());
    EXPECT_EQ (rig.panel->fileNameLabel.getText(), title);
    rig.panel->tick();
    EXPECT_FALSE (rig.panel->clearButton.isVisible());
}

// File names come from the file system's own split: a backslash is part of a
// Linux name, and only the last dot of the name starts the extension.
TEST_F (DeckPanelTransport, ShownNamesAreTheFileNamesNotTextAfterABackslash)
{
    // relative is a path under the test home, label is what showLoadedFile() puts up at once, and
    // title is the part that tick() then sets between the deck's name and the time left.
    struct Case
    {
        const char* relative;
        const char* label;
        const char* title;
    };
    // In "a.b/track" the dot belongs to the folder, so label and title are both "track".
    // "dub.plate.wav" loses only its last part and gives the title "dub.plate".
    for (const auto c : { Case { "dub.plate.wav", "dub.plate.wav", "dub.plate" },
                          Case { "a.b/track", "track", "track" },
                          Case { "odd\\name.wav", "odd\\name.wav", "odd\\name" },
                          Case { ".wav", ".wav", "" } })
    {
        SCOPED_TRACE (c.relative);
        DeckLoadRig rig;
        // A real track is loaded so that tick() has a time left to show, -00:02.0 from its start.
        // The name comes from the call below, not from source.wav.
        ASSERT_TRUE (rig.player().loadFile (DeckLoadRig::wav ("source.wav")));
        rig.panel->showLoadedFile (test::homeFile (c.relative).getFullPathName());
        EXPECT_EQ (rig.panel->fileNameLabel.getText(), c.label);
        rig.panel->tick();
        EXPECT_EQ (rig.panel->fileNameLabel.getText(), "DECK 1   |   " + juce::String (c.title) + "   |   -00:02.0");
    }

    // The completion of a real load shows the same name.
    DeckLoadRig rig;
    const auto file = DeckLoadRig::wav ("dub.plate.wav");
    rig.panel->loadFileAsync (file);
    ASSERT_TRUE (rig.waitForLoaded (file));
    EXPECT_EQ (rig.panel->titleLine.loadedFileName, "dub.plate.wav");
}

TEST_F (DeckPanelTransport, ShowLoadedFileIfChangedShowsOnlyANewExistingFileOutsideRadioMode)
{
    DeckLoadRig rig;
    const auto file = DeckLoadRig::wav ("shown.wav");
    // The file exists and the same path is accepted at the end of the test, so it is radio mode
    // alone that holds it back here.
    rig.panel->setRadioMode (true, "Station", {}, {});
    rig.panel->showLoadedFileIfChanged (file.getFullPathName());
    EXPECT_TRUE (rig.panel->titleLine.loadedFileName.isEmpty());

    rig.panel->setRadioMode (false, {}, {}, {});
    // Among the paths that must not reach the title line are a relative name and a full path to a
    // file that is not there.
    for (const auto& bad : juce::StringArray { "", "relative.wav", test::homeFile ("gone.wav").getFullPathName(),
                                               test::homeFile ("").getFullPathName() })
        rig.panel->showLoadedFileIfChanged (bad);
    EXPECT_TRUE (rig.panel->titleLine.loadedFileName.isEmpty());

    rig.panel->showLoadedFileIfChanged (file.getFullPathName());
    EXPECT_EQ (rig.panel->titleLine.loadedFileName, "shown.wav");
    EXPECT_EQ (rig.panel->fileNameLabel.getText(), "shown.wav");
}
