// A completed learn on the main component: the toast's words and place, the
// flash on a clicked control only, the mode's button on then off without its
// handler, the mapping file saved, and the badges drawn while a click is armed.
// Time is the test's own: the overlay's clock is held, moved by hand, and the
// button-off step runs as the main timer runs it.

#include "ui/main/MainFaceRig.h"

#include "platform/AppFolders.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"
#include "support/RepaintRecorder.h"
#include "ui/look/LearnGlowPictures.h"

namespace
{
using MainLearnOverlay = test::MainFaceTest;

void switchLearnOn (juce::TextButton& button, bool on)
{
    button.setToggleState (on, juce::dontSendNotification);
    button.onClick();
}

// The core's clock, held by the test.
struct HeldTime
{
    juce::uint32 now = 100000;

    std::function<double()> source()
    {
        return [this] { return (double) now; };
    }
};

void paintOverlay (MainComponent& main)
{
    juce::Image image (juce::Image::ARGB, std::max (main.getWidth(), 1), std::max (main.getHeight(), 1), true);
    juce::Graphics g (image);
    main.learnOverlay.paint (g);
}

struct ToastCase
{
    const char* name;
    juce::MidiMessage message;
    const char* id;
    const char* toast;
};

TEST_F (MainLearnOverlay, ALearntControllerOrNoteToastsItsTargetWithTheNumbersTheMapperReports)
{
    const ToastCase cases[] = {
        { "controller 7 on the first channel", juce::MidiMessage::controllerEvent (1, 7, 64), "d1_vol",
          "DECK 1 VOL  ->  CC 7  ch 0" },
        { "note 60 counts as 188", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), "d2_playstop",
          "DECK 2 PLAYSTOP  ->  CC 188  ch 0" },
        { "channel 16 counts as 15", juce::MidiMessage::controllerEvent (16, 20, 1), "d1_trim",
          "DECK 1 TRIM  ->  CC 20  ch 15" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::MainUnderTest main;
        main.midiMapper.startLearn (c.id);
        main.midiMapper.handleIncomingMidiMessage (nullptr, c.message);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return main.learnOverlay.toastText.isNotEmpty(); }));
        EXPECT_EQ (main.learnOverlay.toastText, c.toast);
        EXPECT_TRUE (main.midiMapper.hasMidiMapping (c.id));
    }
}

TEST_F (MainLearnOverlay, TargetIdsBecomeGroupWordsAndUpperCaseWords)
{
    const std::pair<const char*, const char*> labels[] = {
        { "d1_vol", "DECK 1 VOL" },
        { "siren_trigger", "SIREN TRIGGER" },
        { "limiterX", "LIMITER X" },
        { "limiter_soft", "LIMITER SOFT" },
        { "eq_gain_0", "EQ GAIN 0" },
        { "pl_next", "PLAYLIST NEXT" },
        { "xover_kill_2", "XOVER KILL 2" },
        { "", "" },
    };
    for (const auto& [id, label] : labels)
        EXPECT_EQ (LearnController::formatParamLabel (id), label) << id;
}

TEST_F (MainLearnOverlay, AnAssignedKeyToastsItsCapitalLetter)
{
    test::MainUnderTest main;
    main.midiMapper.onKeyAssigned ("siren_trigger", 'a');
    EXPECT_EQ (main.learnOverlay.toastText, "SIREN TRIGGER  ->  KEY A");
    EXPECT_FALSE (keyAssignModeOn);
    EXPECT_TRUE (main.header.keyAssignButton.getToggleState());
}

TEST_F (MainLearnOverlay, TheToastIsAtLeast200WideCentredAndOverhangsANarrowWindow)
{
    test::MainUnderTest main;
    main.setSize (1000, 600);
    main.learnOverlay.toastText = "A";
    auto area = main.learnOverlay.toastArea();
    EXPECT_EQ (area.getWidth(), 200);
    EXPECT_EQ (area.getX(), 400);
    EXPECT_EQ (area.getY(), 600 - 72);
    EXPECT_EQ (area.getHeight(), 34);

    main.learnOverlay.toastText = "DECK 1 FILTER STEP  ->  CC 127  ch 15 and a long tail of words";
    area = main.learnOverlay.toastArea();
    EXPECT_GT (area.getWidth(), 200);
    EXPECT_LE (std::abs (area.getCentreX() - 500), 1);

    main.setSize (150, 600);
    EXPECT_LT (main.learnOverlay.toastArea().getX(), 0);
}

TEST_F (MainLearnOverlay, ACompletedClickLearnFlashesSavesAndTurnsTheButtonOffLaterWithoutItsHandler)
{
    HeldTime time;
    {
        test::MainUnderTest main (StationTable(), time.source());
        int handlerRuns = 0;
        const auto handler = main.header.midiLearnButton.onClick;
        switchLearnOn (main.header.midiLearnButton, true);
        main.header.midiLearnButton.onClick = [&] { ++handlerRuns; handler(); };
        auto* volume = main.deck1Panel->findControlForParam ("vol");
        main.clickLearn.handleLearnClick (volume);
        main.midiMapper.dispatch (7, 0, 64, -1);

        EXPECT_EQ (main.learnOverlay.toastText, "DECK 1 VOL  ->  CC 7  ch 0");
        EXPECT_EQ (main.learnOverlay.learnFlashControl.getComponent(), volume);
        EXPECT_EQ (main.learnOverlay.learnFlashUntil, time.now + 550);
        EXPECT_EQ (main.learnOverlay.toastUntil, time.now + 2200);
        EXPECT_EQ (learnTargetControl.getComponent(), nullptr);
        EXPECT_FALSE (midiLearnModeOn);
        EXPECT_FALSE (main.core.learn.midiClickArmed);
        EXPECT_TRUE (main.header.midiLearnButton.getToggleState()) << "on until the delayed step";
        EXPECT_FALSE (main.header.midiLearnButton.isColourSpecified (juce::TextButton::buttonColourId));
        const auto saved = getMidiMappingsFile().loadFileAsString();
        EXPECT_TRUE (saved.contains ("cc=\"7\"") && saved.contains ("param=\"d1_vol\"")) << saved;

        time.now += 599;
        main.timerCallback();
        EXPECT_TRUE (main.header.midiLearnButton.getToggleState()) << "still on 599 ms later";
        time.now += 1;
        main.timerCallback();
        EXPECT_FALSE (main.header.midiLearnButton.getToggleState()) << "off 600 ms later";
        EXPECT_EQ (handlerRuns, 0);
        EXPECT_FALSE (main.midiMapper.learnModeActive);

        // A second learn completes and leaves the button lit again.
        switchLearnOn (main.header.midiLearnButton, true);
        main.midiMapper.startLearn ("d1_trim");
        main.midiMapper.dispatch (8, 0, 64, -1);
        EXPECT_TRUE (main.header.midiLearnButton.getToggleState());

        // The performer presses the button again before the step is due: the
        // press wins, the button stays on and learn is armed.
        time.now += 300;
        switchLearnOn (main.header.midiLearnButton, true);
        time.now += 400;
        main.timerCallback();
        EXPECT_TRUE (main.header.midiLearnButton.getToggleState());
        EXPECT_TRUE (main.core.learn.midiClickArmed);
    }   // and nothing is left to run once the component is gone
}

TEST_F (MainLearnOverlay, AMenuStartedLearnToastsWithoutAFlash)
{
    HeldTime time;
    test::MainUnderTest main (StationTable(), time.source());
    main.midiMapper.startLearn ("d2_vol");
    main.midiMapper.dispatch (9, 2, 64, -1);
    EXPECT_EQ (main.learnOverlay.toastText, "DECK 2 VOL  ->  CC 9  ch 2");
    EXPECT_EQ (main.learnOverlay.learnFlashControl.getComponent(), nullptr);
    paintOverlay (main);
    EXPECT_EQ (main.learnOverlay.toastText, "DECK 2 VOL  ->  CC 9  ch 2");
}

// A paint only draws what is due; the timer ends the flash and the toast, so
// a paint of another area cannot end them before their last frame is cleared.
TEST_F (MainLearnOverlay, TheFlashAndTheToastEndAtTheFirstTickAfterTheirTime)
{
    HeldTime time;
    test::MainUnderTest main (StationTable(), time.source());
    switchLearnOn (main.header.midiLearnButton, true);
    main.clickLearn.handleLearnClick (main.deck1Panel->findControlForParam ("vol"));
    main.midiMapper.dispatch (7, 0, 64, -1);

    const struct
    {
        juce::uint32 after;
        bool flash, toast;
    } steps[] = { { 549, true, true }, { 550, false, true }, { 2199, false, true }, { 2200, false, false } };
    const auto start = time.now;
    for (const auto& s : steps)
    {
        time.now = start + s.after;
        paintOverlay (main);
        EXPECT_TRUE (main.learnOverlay.toastText.isNotEmpty()) << "a paint ends nothing, " << s.after;
        main.learnOverlay.repaintAnimated();
        EXPECT_EQ (main.learnOverlay.learnFlashControl != nullptr, s.flash) << s.after;
        EXPECT_EQ (main.learnOverlay.toastText.isNotEmpty(), s.toast) << s.after;
    }
}

TEST_F (MainLearnOverlay, BadgesShowTheControllerInMidiLearnAndTheKeyInKeyAssign)
{
    test::MainUnderTest main;
    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (74, 0, 64, -1);
    main.midiMapper.keyMappings[98] = "d1_playstop";
    main.midiMapper.keyMappings[97] = "d1_playstop";

    midiLearnModeOn = true;
    EXPECT_EQ (main.learnOverlay.learnBadgeText ("d1_vol"), "CC74");
    EXPECT_EQ (main.learnOverlay.learnBadgeText ("d1_trim"), "");
    midiLearnModeOn = false;
    EXPECT_EQ (main.learnOverlay.learnBadgeText ("d1_playstop"), "A") << "the first key in key-code order";
    EXPECT_EQ (main.learnOverlay.learnBadgeText ("d1_vol"), "");
}

TEST_F (MainLearnOverlay, BadgePaintingSkipsAControlDeletedSinceTheMapWasBuilt)
{
    test::MainUnderTest main;
    main.setSize (1000, 700);
    switchLearnOn (main.header.midiLearnButton, true);
    auto gone = std::make_unique<juce::Component>();
    main.learnOverlay.learnControlMap[gone.get()] = { gone.get(), "d1_vol" };
    gone.reset();
    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (74, 0, 64, -1);
    main.core.learn.midiClickArmed = midiLearnModeOn = true;
    paintOverlay (main);   // under the address sanitiser, a read of the deleted control fails here
    SUCCEED();
}

// Pixels the overlay drew inside `area` of the main component.
int drawnPixels (MainComponent& main, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);
    {
        juce::Graphics g (image);
        main.learnOverlay.paint (g);
    }
    int drawn = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            drawn += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return drawn;
}

TEST_F (MainLearnOverlay, AShowingMappedControlCarriesABadgeOnlyWhileItsModeHasSomethingToShow)
{
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    ASSERT_TRUE (showOnDisplay (main));
    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (74, 0, 64, -1);
    switchLearnOn (main.header.midiLearnButton, true);
    auto gone = std::make_unique<juce::Component>();
    main.learnOverlay.learnControlMap[gone.get()] = { gone.get(), "d1_vol" };
    gone.reset();
    auto* volume = main.deck1Panel->findControlForParam ("vol");
    const auto area = main.getLocalArea (volume, volume->getLocalBounds()).removeFromTop (14);

    EXPECT_GT (drawnPixels (main, area), 0) << "CC74 badge";
    switchLearnOn (main.header.keyAssignButton, true);
    EXPECT_EQ (drawnPixels (main, area), 0) << "no key for the volume";
    main.removeFromDesktop();
}

// While a learn mode waits, only the controls that can still be learnt pulse:
// a tick repaints them, not the controls already mapped nor the rest of the face.
TEST_F (MainLearnOverlay, ALearnTickRepaintsTheWaitingControlsAlone)
{
    const struct
    {
        const char* name;
        std::function<void (MainComponent&)> start;
        std::vector<const char*> pulsing, still;   // deck 1's controls
    } cases[] = {
        { "MIDI learn",
          [] (MainComponent& main) {
              main.midiMapper.startLearn ("d1_vol");
              main.midiMapper.dispatch (74, 0, 64, -1);
              switchLearnOn (main.header.midiLearnButton, true);
          },
          { "trim", "rewind" },
          { "vol" } },
        { "key assign",
          [] (MainComponent& main) {
              main.midiMapper.keyMappings['a'] = "d1_playstop";
              switchLearnOn (main.header.keyAssignButton, true);
          },
          { "rewind" },
          { "playstop", "vol", "trim" } },   // sliders never glow for a key
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::MainUnderTest main;
        main.stopTimer();
        c.start (main);
        test::RepaintRecorder window (main);
        window.paintPending();
        main.timerCallback();
        const auto centreOf = [&main] (const char* param) {
            auto* control = main.deck1Panel->findControlForParam (param);
            return control == nullptr ? juce::Point<int> (-1, -1)
                                      : main.getLocalArea (control, control->getLocalBounds()).getCentre();
        };
        for (const auto* param : c.pulsing)
            EXPECT_TRUE (window.pending().containsPoint (centreOf (param))) << param << " pulses";
        for (const auto* param : c.still)
            EXPECT_FALSE (window.pending().containsPoint (centreOf (param))) << param << " stands still";
    }
}

// What a learn tick must repaint: every slider and button that glows, as much
// of it as its parents let show, in the main component's coordinates.
void collectGlowing (juce::Component& parent, MainComponent& main, juce::Rectangle<int> shown,
                     std::vector<juce::Rectangle<int>>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible() || child->isOnDesktop())
            continue;
        const auto area = main.getLocalArea (child, child->getLocalBounds()).getIntersection (shown);
        if (area.isEmpty())
            continue;
        const auto glows = dynamic_cast<juce::Slider*> (child) != nullptr   ? isLearnHighlightTarget (*child, true)
                           : dynamic_cast<juce::Button*> (child) != nullptr ? isLearnHighlightTarget (*child, false)
                                                                            : false;
        if (glows)
            found.push_back (area);
        collectGlowing (*child, main, area, found);
    }
}

// A first learn finds nothing mapped: every control pulses. The window paints
// a frame's areas under one clip and copies each to the screen by itself, so
// a tick asks for the glowing controls in a few joined areas, not one area
// each (hundreds, each walked by every fill beneath and each a copy and a turn
// of the message loop), and still leaves none of them out.
TEST_F (MainLearnOverlay, ALearnTickAsksForTheGlowingControlsInAFewAreas)
{
    for (const auto* mode : { "MIDI learn", "key assign" })
    {
        SCOPED_TRACE (mode);
        test::MainUnderTest main;
        main.stopTimer();
        main.setSize (1440, 800);
        switchLearnOn (juce::String (mode) == "MIDI learn" ? main.header.midiLearnButton : main.header.keyAssignButton, true);
        test::RepaintRecorder window (main);
        window.paintPending();
        main.timerCallback();

        std::vector<juce::Rectangle<int>> glowing;
        collectGlowing (main, main, main.getLocalBounds(), glowing);
        ASSERT_GT (glowing.size(), 50u);
        for (const auto& area : glowing)
            EXPECT_TRUE (window.pending().containsRectangle (area)) << area.toString() << " pulses";
        EXPECT_LE (window.pending().getNumRectangles(), (int) glowing.size() / 2) << glowing.size() << " glowing controls";
    }
}

// A tick shows the next frame of the glows without drawing a glowing control
// again: each is drawn into kept pictures over the first ticks (a few controls
// a tick), then its glow is mixed in at the pulse of the moment. The face
// looks as it does drawn live at that pulse.
TEST_F (MainLearnOverlay, LearnTicksShowTheGlowsWithoutDrawingTheGlowingControls)
{
    struct Probe final : juce::TextButton
    {
        Probe() : juce::TextButton ("LOOP") {}
        int paints = 0;
        void paint (juce::Graphics& g) override
        {
            ++paints;
            juce::TextButton::paint (g);
        }
    };
    for (const auto* mode : { "MIDI learn", "key assign" })
    {
        SCOPED_TRACE (mode);
        test::MainUnderTest main;
        main.stopTimer();
        main.setSize (1440, 800);
        Probe probe;
        probe.setBounds (8, 760, 70, 24);
        main.addAndMakeVisible (probe);
        switchLearnOn (juce::String (mode) == "MIDI learn" ? main.header.midiLearnButton : main.header.keyAssignButton, true);
        test::RepaintRecorder window (main);
        window.paintPending();
        // The ticks that draw the pictures of every glowing control.
        for (int tick = 0; tick < 30; ++tick)
        {
            main.timerCallback();
            window.paintPending();
        }

        const auto drawn = probe.paints;
        for (const auto pulse : { 0.2f, 0.5f, 0.8f, 0.35f })
        {
            SCOPED_TRACE (pulse);
            const ScopedLearnPulse at (pulse);
            main.timerCallback();
            EXPECT_TRUE (window.pending().containsRectangle (probe.getBounds())) << "its glow pulses";
            window.paintPending();
        }
        EXPECT_EQ (probe.paints, drawn) << "drawn again after its pictures";

        const ScopedLearnPulse at (0.35f);
        const auto shown = window.picture().createCopy();
        LearnGlowKeeper::takeOff (main);
        // A frame between two kept pulses parts from the live one by a few
        // levels at most, where several rings of a glow overlap.
        EXPECT_EQ (test::countDifferentPixels (shown, window.freshPicture(), 6), 0);
        main.removeChildComponent (&probe);
    }
}

// A badge is drawn again when what it shows changes, at the next tick, and a
// tick where nothing changed asks for no badge at all. Key assign: a slider
// never glows for a key, so nothing else repaints the volume's corner.
TEST_F (MainLearnOverlay, ABadgeIsRepaintedWhenItsWordsChangeAndOnlyThen)
{
    test::MainUnderTest main;
    main.stopTimer();
    main.setSize (1440, 800);
    main.midiMapper.keyMappings['a'] = "d1_vol";
    switchLearnOn (main.header.keyAssignButton, true);
    auto* volume = main.deck1Panel->findControlForParam ("vol");
    ASSERT_NE (volume, nullptr);
    const auto corner = main.getLocalArea (volume, volume->getLocalBounds()).removeFromTop (14).removeFromRight (20);
    test::RepaintRecorder window (main);
    window.paintPending();

    main.timerCallback();
    EXPECT_FALSE (window.pending().intersectsRectangle (corner)) << "nothing changed";
    window.paintPending();

    main.midiMapper.keyMappings.clear();
    main.midiMapper.keyMappings['b'] = "d1_vol";
    main.timerCallback();
    EXPECT_TRUE (window.pending().intersectsRectangle (corner)) << "A became B";
    window.paintPending();

    main.midiMapper.keyMappings.clear();
    main.timerCallback();
    EXPECT_TRUE (window.pending().intersectsRectangle (corner)) << "the key went";
}

// A playing deck repaints its waveform sixty times a second, and the overlay
// over it with it: those paints draw the badges found at the last tick and
// never walk the learnable controls again. A tick finds them once.
TEST_F (MainLearnOverlay, PaintsDrawTheBadgesOfTheLastTickAndATickFindsThemOnce)
{
    test::MainUnderTest main;
    main.stopTimer();
    main.setSize (1440, 800);
    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (74, 0, 64, -1);
    switchLearnOn (main.header.midiLearnButton, true);
    auto* volume = main.deck1Panel->findControlForParam ("vol");
    ASSERT_NE (volume, nullptr);
    const auto corner = main.getLocalArea (volume, volume->getLocalBounds()).removeFromTop (14);

    const auto searches = main.learnOverlay.badgeSearches();
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_GT (drawnPixels (main, corner), 0) << "the CC74 badge, frame " << frame;
    EXPECT_EQ (main.learnOverlay.badgeSearches(), searches) << "six paints";
    main.timerCallback();
    EXPECT_EQ (main.learnOverlay.badgeSearches(), searches + 1) << "one tick";
}

// The flash and the toast are repainted alone while they run, and once more
// after their time: the window then shows what a fresh paint shows, also
// when something else repaints between the ticks (a playing deck repaints its
// waveform every frame) and a paint falls after their time before the tick.
TEST_F (MainLearnOverlay, TheFlashAndTheToastLeaveNothingBehindInTheWindow)
{
    for (const auto frameBetweenTicks : { false, true })
    {
        SCOPED_TRACE (frameBetweenTicks ? "a frame elsewhere between the ticks" : "ticks alone");
        HeldTime time;
        test::MainUnderTest main (StationTable(), time.source());
        main.stopTimer();
        switchLearnOn (main.header.midiLearnButton, true);
        test::RepaintRecorder window (main);
        main.clickLearn.handleLearnClick (main.deck1Panel->findControlForParam ("vol"));
        main.midiMapper.dispatch (7, 0, 64, -1);
        window.paintPending();
        for (juce::uint32 elapsed = 0; elapsed <= 2400; elapsed += 100)
        {
            time.now += 50;
            if (frameBetweenTicks)
            {
                main.repaint (0, 0, 4, 4);   // the window's corner, far from the toast and the flash
                window.paintPending();
            }
            time.now += 50;
            main.timerCallback();
            window.paintPending();
        }
        EXPECT_EQ (main.learnOverlay.learnFlashControl.getComponent(), nullptr);
        EXPECT_TRUE (main.learnOverlay.toastText.isEmpty());
        // A faint last frame left behind differs by tens of levels; a few levels is
        // the renderer's rounding where a repainted area cuts through a button's face.
        EXPECT_EQ (test::countDifferentPixels (window.picture(), window.freshPicture(), 3), 0);
    }
}

TEST_F (MainLearnOverlay, ClearingAllKeyAssignmentsSavesEvenWhenNothingIsLeft)
{
    test::MainUnderTest main;
    main.midiMapper.keyMappings[97] = "d1_playstop";
    main.midiMapper.startLearn ("d1_vol");
    main.midiMapper.dispatch (7, 0, 64, -1);
    main.handleMidiSettingsItem (302);
    EXPECT_TRUE (main.midiMapper.keyMappings.empty());
    EXPECT_TRUE (main.midiMapper.hasMidiMapping ("d1_vol"));
    EXPECT_TRUE (getMidiMappingsFile().loadFileAsString().contains ("<KeyMappings/>"));

    main.midiMapper.clearMidiMappings();
    getMidiMappingsFile().deleteFile();
    main.handleMidiSettingsItem (302);
    EXPECT_TRUE (getMidiMappingsFile().existsAsFile()) << "written even with no mapping of either kind";
}
}   // namespace
