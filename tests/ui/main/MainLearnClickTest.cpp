// Learn by click on the main component: which target a clicked control stands
// for, which learn the click arms, and how MIDI LEARN and KEY ASSIGN hand over.

#include "ui/main/MainFaceRig.h"
#include "support/MainUnderTest.h"

#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"

namespace
{
using MainLearn = test::MainFaceTest;

// Setting the state silently and then calling onClick runs the handler once, with the button
// already in the state that handler reads. The handler runs even when the button was in that state
// before, and the button must have one, since calling an empty std::function throws.
void switchOn (juce::TextButton& button, bool on)
{
    // What a click does: the toggle flips, then the handler runs.
    button.setToggleState (on, juce::dontSendNotification);
    button.onClick();
}

struct ClickCase
{
    const char* name;
    // A function and not a pointer, because the table is built before the component under test,
    // and the limiter's controls appear later still, when the master drawer opens.
    std::function<juce::Component*(MainComponent&)> control;
    const char* id;
    bool registered;   // a target the mapper knows, so the learn is armed
};

// The name a panel knows a control by need not be the target's id: deck 2 finds "send_reverb" but
// the click must give "d2_reverb_on", and "filtq" must give "reverb_filt_q". A crossover label
// stands for its own band's gain, so bands[2] gives "xover_gain_2".
const ClickCase clickCases[] = {
    { "deck 1 volume", [] (MainComponent& m) { return m.deck1Panel->findControlForParam ("vol"); }, "d1_vol", true },
    { "deck 2 send button", [] (MainComponent& m) { return m.deck2Panel->findControlForParam ("send_reverb"); },
      "d2_reverb_on", true },
    { "crossover name label", [] (MainComponent& m) { return &m.crossoverPanel->bands[2].nameLabel; }, "xover_gain_2", true },
    { "crossover value label", [] (MainComponent& m) { return &m.crossoverPanel->bands[0].gainLabel; }, "xover_gain_0", true },
    { "limiter SOFT", [] (MainComponent& m) { return &m.drawers.limiterTargetPanel->softButton; }, "limiter_soft", true },
    { "limiter enable", [] (MainComponent& m) { return &m.drawers.limiterTargetPanel->limiterButton; }, "limiter_on", true },
    { "eighth EQ gain", [] (MainComponent& m) { return m.eqPanel->findControlForParam ("gain_7"); }, "eq_gain_7", true },
    { "reverb filter Q", [] (MainComponent& m) { return m.reverbPanel->findControlForParam ("filtq"); }, "reverb_filt_q", true },
    { "siren trigger by its id", [] (MainComponent& m) { return &m.sirenPanel->triggerButton; }, "siren_trigger", true },
};

// One component serves the whole table, so each row has to put the learn state back before the
// next one starts.
TEST_F (MainLearn, AClickWithMidiLearnOnResolvesTheControlAndArmsOnlyRegisteredTargets)
{
    test::MainUnderTest main;
    main.toggleMasterDrawer();   // the limiter's controls exist from here on
    for (const auto& c : clickCases)
    {
        SCOPED_TRACE (c.name);
        switchOn (main.header.midiLearnButton, true);
        ASSERT_TRUE (main.core.learn.midiClickArmed);
        auto* control = c.control (main);
        ASSERT_NE (control, nullptr);

        main.clickLearn.handleLearnClick (control);
        EXPECT_EQ (main.clickLearn.resolveControlParamId (control), c.id);
        // The click is spent as soon as it names a control; from then on the mapper's learning
        // flag carries the wait for a controller.
        EXPECT_FALSE (main.core.learn.midiClickArmed);
        EXPECT_EQ (learnTargetControl.getComponent(), control);
        EXPECT_EQ (main.midiMapper.learning, c.registered);
        EXPECT_EQ (main.midiMapper.learnTarget, c.registered ? c.id : "");
        EXPECT_TRUE (midiLearnModeOn) << "the button stays on until the learn completes";
        // Switching the mode off drops the learn that is still waiting. Without this the next row
        // would start with the previous target armed.
        switchOn (main.header.midiLearnButton, false);
        EXPECT_FALSE (main.midiMapper.learning);
    }
}

TEST_F (MainLearn, LimiterControlsAreInTheMapOnlyOnceTheMasterDrawerOpened)
{
    test::MainUnderTest main;
    main.clickLearn.rebuildLearnControlMap();
    // Taken as a starting count, so the check below measures just what the drawer adds, 7 + 1 = 8,
    // whatever the other panels put in the map.
    const auto before = main.learnOverlay.learnControlMap.size();
    main.toggleMasterDrawer();
    main.clickLearn.rebuildLearnControlMap();
    EXPECT_EQ (main.learnOverlay.learnControlMap.size(), before + 8) << "seven limiter controls and MASTER";
    EXPECT_EQ (main.clickLearn.resolveControlParamId (&main.drawers.masterTargetPanel->masterKnob), "master_gain");
}

// The component's background, no component and the other mode's button all resolve to no target.
// None of them may use up the armed click, so the later click on trim works without a second press
// of MIDI LEARN.
TEST_F (MainLearn, AClickThatNamesNothingKeepsTheModeArmedForTheNextClick)
{
    test::MainUnderTest main;
    switchOn (main.header.midiLearnButton, true);
    main.clickLearn.handleLearnClick (&main);
    main.clickLearn.handleLearnClick (nullptr);
    main.clickLearn.handleLearnClick (&main.header.keyAssignButton);
    EXPECT_TRUE (main.core.learn.midiClickArmed);
    EXPECT_FALSE (main.midiMapper.learning);

    main.clickLearn.handleLearnClick (main.deck1Panel->findControlForParam ("trim"));
    EXPECT_EQ (main.midiMapper.learnTarget, "d1_trim");
}

TEST_F (MainLearn, KeyAssignOnCancelsAWaitingLearnAndMidiLearnOnEndsKeyAssign)
{
    test::MainUnderTest main;
    switchOn (main.header.midiLearnButton, true);
    main.clickLearn.handleLearnClick (main.deck1Panel->findControlForParam ("vol"));
    // Read while the learn is waiting. The value itself means nothing here; the cancel just has to
    // move it on, so that an event from before can be told apart.
    const auto generation = main.midiMapper.learnGeneration.load();

    switchOn (main.header.keyAssignButton, true);
    EXPECT_FALSE (main.midiMapper.learning);
    EXPECT_GT (main.midiMapper.learnGeneration.load(), generation) << "a queued controller message is stale";
    EXPECT_FALSE (main.header.midiLearnButton.getToggleState());
    EXPECT_TRUE (keyAssignModeOn);
    EXPECT_FALSE (midiLearnModeOn);
    // isColourSpecified is true for a colour set on the button itself, so leaving the mode has to
    // remove that colour, not set a different one.
    EXPECT_TRUE (main.header.keyAssignButton.isColourSpecified (juce::TextButton::buttonColourId));

    switchOn (main.header.midiLearnButton, true);
    EXPECT_FALSE (main.header.keyAssignButton.getToggleState());
    EXPECT_FALSE (keyAssignModeOn);
    EXPECT_FALSE (main.core.learn.keyClickArmed);
    EXPECT_FALSE (main.header.keyAssignButton.isColourSpecified (juce::TextButton::buttonColourId));
}

TEST_F (MainLearn, KeyAssignArmsOnlyButtonsAndOutlivesItsButtonSwitchedOff)
{
    test::MainUnderTest main;
    switchOn (main.header.keyAssignButton, true);
    main.clickLearn.handleLearnClick (main.deck1Panel->findControlForParam ("vol"));
    EXPECT_FALSE (main.midiMapper.keyLearning) << "a knob takes no key";
    EXPECT_TRUE (main.header.keyAssignButton.getToggleState());

    // Off and on again gives a freshly armed mode, so the next click does not depend on what the
    // refused knob left behind.
    switchOn (main.header.keyAssignButton, false);
    switchOn (main.header.keyAssignButton, true);
    main.clickLearn.handleLearnClick (main.deck1Panel->findControlForParam ("playstop"));
    EXPECT_TRUE (main.midiMapper.keyLearning);
    EXPECT_EQ (main.midiMapper.keyLearnTarget, "d1_playstop");

    switchOn (main.header.keyAssignButton, false);
    EXPECT_FALSE (keyAssignModeOn);
    EXPECT_TRUE (main.midiMapper.keyLearning) << "the armed key assignment waits for the next key";
}

// The map is keyed by address, and an address can be used again after a deletion. A match on the
// key alone would therefore give a new component the old one's target.
TEST_F (MainLearn, AMapEntryWhoseControlWasDeletedIsSkippedNotRead)
{
    test::MainUnderTest main;
    auto gone = std::make_unique<juce::Component>();
    auto* const address = gone.get();
    main.learnOverlay.learnControlMap[address] = { address, "d1_vol" };
    gone.reset();
    // Often built at the very address the deleted control had.
    const auto fresh = std::make_unique<juce::Component>();

    EXPECT_EQ (main.clickLearn.resolveControlParamId (fresh.get()), "");
    // "d1_vol" gets a real mapping first, so the false below comes from the control not resolving
    // and not from an unmapped target.
    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (7, 0, 64, -1);
    EXPECT_FALSE (main.clickLearn.componentHasMidiMapping (fresh.get()));
}

TEST_F (MainLearn, PredicatesReportMappingsOfTheResolvedTarget)
{
    test::MainUnderTest main;
    // The predicates go from the component to its id and from there to the mapper, so the map has
    // to be filled before they are asked.
    main.clickLearn.rebuildLearnControlMap();
    auto* volume = main.deck1Panel->findControlForParam ("vol");
    auto* play = main.deck1Panel->findControlForParam ("playstop");
    EXPECT_FALSE (learnHasMidiMapping (*volume));

    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (7, 0, 64, -1);
    // 97 is the code of 'a'. It is written straight into the table, so no key learn is involved.
    main.midiMapper.keyMappings[97] = "d1_playstop";
    EXPECT_TRUE (learnHasMidiMapping (*volume));
    EXPECT_FALSE (learnHasKeyMapping (*volume));
    EXPECT_TRUE (learnHasKeyMapping (*play));
}
}   // namespace
