// A learn as the performer does it, on the main component on the display with
// a scripted controller: MIDI LEARN, a click on deck 1's volume, controller 7
// moved; the toast names it, the mapping file holds it and the controller then
// moves the fader. Then KEY ASSIGN, a click on deck 1's play button and a key
// pressed through the window.

#include "ui/main/MainFaceRig.h"

#include "platform/AppFolders.h"
#include "ui/windows/PeerMouse.h"
#include "support/ScriptedMidiDevices.h"

namespace
{
using MainLearnEndToEnd = test::ReadyMainFaceTest;

void clickCentre (juce::Component& control) { test::peerClick (control, control.getLocalBounds().getCentre().toFloat()); }

TEST_F (MainLearnEndToEnd, AClickedFaderLearnsTheControllerMovedNextAndFollowsIt)
{
    const test::DisplayTurn turn;
    auto record = std::make_shared<test::ScriptedMidiRecord>();
    record->inputs.add (test::midiDevice ("Pad Controller", "20-0"));
    main->midiMapper.setDeviceAccess (std::make_unique<test::ScriptedMidiDevices> (record));
    main->midiMapper.openMidiInputs();
    ASSERT_EQ (record->openInputs.size(), 1u);
    ASSERT_TRUE (showAndAcceptClicks());
    // The toast lives 2.2 s on the overlay's clock. On a saturated machine the
    // message thread can stay inside one drain of its queue (timer after
    // repaint after timer) for longer than that, so a real clock could set and
    // clear the toast before this test looks again: the test holds the clock.
    // The fixture's component outlives this body, so the clock owns its time.
    holdClockAt (100000.0);

    test::clickAsPerformer (main->header.midiLearnButton);
    ASSERT_TRUE (main->core.learn.midiClickArmed);
    auto* volume = main->deck1Panel->findControlForParam ("vol");
    ASSERT_NE (volume, nullptr);
    clickCentre (*volume);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main->midiMapper.learning; }));
    EXPECT_EQ (main->midiMapper.learnTarget, "d1_vol");

    const auto controller = [&] (int value) {
        record->openInputs.front()->handleIncomingMidiMessage (nullptr,
                                                               juce::MidiMessage::controllerEvent (1, 7, value));
    };
    const auto generationBefore = main->midiMapper.learnGeneration.load();
    controller (64);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main->learnOverlay.toastText.isNotEmpty(); }))
        << "learning " << main->midiMapper.learning << ", target " << main->midiMapper.learnTarget
        << ", generation " << generationBefore << " -> " << main->midiMapper.learnGeneration.load()
        << ", inputs open " << record->openInputs.size() << ", mappings " << main->midiMapper.midiMappings.size()
        << ", dropped " << main->midiMapper.droppedEvents() << ", learn button " << main->header.midiLearnButton.getToggleState();
    EXPECT_EQ (main->learnOverlay.toastText, "DECK 1 VOL  ->  CC 7  ch 0");
    const auto saved = getMidiMappingsFile().loadFileAsString();
    EXPECT_TRUE (saved.contains ("cc=\"7\"") && saved.contains ("param=\"d1_vol\"")) << saved;
    holdClockAt (110000.0);   // toast and flash over: the overlay stops repainting the window

    controller (0);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return main->engine.deck1Player.volume.load() == 0.0f; }));
    auto* fader = dynamic_cast<juce::Slider*> (volume);
    ASSERT_NE (fader, nullptr);
    controller (127);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return fader->getValue() == fader->getMaximum(); }));
}

TEST_F (MainLearnEndToEnd, AClickedButtonTakesTheNextKeyPressedInTheWindow)
{
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    main->midiMapper.keyIsDown = [] (int) { return false; };

    test::clickAsPerformer (main->header.keyAssignButton);
    auto* play = dynamic_cast<juce::Button*> (main->deck1Panel->findControlForParam ("playstop"));
    ASSERT_NE (play, nullptr);
    clickCentre (*play);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main->midiMapper.keyLearning; }));

    EXPECT_TRUE (test::peerKey (*main, juce::KeyPress ('g')));
    EXPECT_EQ (main->midiMapper.keyMappings, (std::map<int, juce::String> { { 'g', "d1_playstop" } }));
    EXPECT_EQ (main->learnOverlay.toastText, "DECK 1 PLAYSTOP  ->  KEY G");
    EXPECT_TRUE (getMidiMappingsFile().loadFileAsString().contains ("code=\"103\""));
    EXPECT_TRUE (test::peerKey (*main, juce::KeyPress ('g'))) << "now a mapped key: taken, played by the poll";
    EXPECT_FALSE (test::peerKey (*main, juce::KeyPress ('j')));
}
}   // namespace
