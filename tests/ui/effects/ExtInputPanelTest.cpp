/*
 * Exercises the input panel without opening a capture device: what it reads from the engine, what
 * its controls write back, its level texts and meters, and the layout of its views. A case sets
 * engine fields, builds the panel, then changes one side and reads the other. The engine holds the
 * values, InputControls is the route for changes made outside the panel, and the panel refers to
 * both, so it is destroyed first. Levels move on a tick and by the clock in nowMs, while values
 * set through InputControls must show without one. The text, colour and meter functions are
 * checked on their own against tables.
 */
#include "ExtInputRig.h"

#include "support/TextContrast.h"
#include "ui/effects/ExtInputPainters.h"

#include <cmath>
#include <functional>
#include <map>

namespace
{
using ExtInputPanelTest = test::ExtInputTest;

// Alpha shows whether a control looks active: one whose button is off stays in place but is drawn
// fainter.
float litAlpha (juce::Component& c) { return c.getAlpha(); }
}   // namespace

// A session or controller set the inputs before the drawer was first opened:
// the panel shows what the engine holds, and keeps the live microphone's gain.
TEST_F (ExtInputPanelTest, ConstructionShowsTheEngineAndKeepsTheMicGain)
{
    // Everything is written before build(), so only construction can carry these values to the
    // controls.
    engine->micGain = 2.5f;
    engine->gateEnabled = true;
    engine->hpfEnabled = true;
    engine->gateThreshold = 0.1f;
    engine->setMicHighPassFrequency (200.0f);
    engine->micDelaySend = 0.4f;
    engine->micReverbSend = 0.7f;
    engine->lineGain = 3.0f;
    engine->line2Gain = 0.5f;
    engine->feedbackKiller.enabled = true;
    // The levels are 0, 1 and 2 for LOW, MED and HIGH, so 5 lies past the end and has to light
    // HIGH.
    engine->feedbackKiller.sensitivity = 5;
    engine->micEcho.enabled = false;
    auto& p = build();

    // The engine is read back as well as the slider: a slider that notified while being set up
    // would write its own starting value over the live gain.
    EXPECT_FLOAT_EQ (engine->micGain.load(), 2.5f);
    EXPECT_DOUBLE_EQ (p.micGainSlider.getValue(), 2.5);
    // 20 log10 (2.5) is 7.96, which rounds to +8.0.
    EXPECT_EQ (p.micGainSlider.getTextFromValue (p.micGainSlider.getValue()), "+8.0 dB");
    EXPECT_TRUE (p.gateButton.getToggleState());
    EXPECT_TRUE (p.hpfButton.getToggleState());
    // 0.1, 0.4 and 0.7 have no exact float, so as doubles they come back slightly off and need a
    // tolerance; 2.5, 200, 3 and 0.5 are exact and can be compared directly.
    EXPECT_NEAR (p.gateThresholdSlider.getValue(), 0.1, 1.0e-6);
    EXPECT_DOUBLE_EQ (p.hpfFreqSlider.getValue(), 200.0);
    EXPECT_NEAR (p.delaySendKnob->getSlider().getValue(), 0.4, 1.0e-6);
    EXPECT_NEAR (p.reverbSendKnob->getSlider().getValue(), 0.7, 1.0e-6);
    EXPECT_DOUBLE_EQ (p.line1.gainSlider.getValue(), 3.0);
    EXPECT_DOUBLE_EQ (p.line2.gainSlider.getValue(), 0.5);
    EXPECT_TRUE (p.feedbackKiller.killButton.getToggleState());
    EXPECT_EQ (p.feedbackKiller.sensitivity, 2);   // out of range: clamped
    EXPECT_TRUE (p.feedbackKiller.highButton.getToggleState());
    EXPECT_TRUE (engine->micEcho.enabled.load());   // the panel is what switches the mic echo on
    EXPECT_FALSE (p.line1.onButton.isEnabled());
    EXPECT_EQ (p.device.deviceBox.getSelectedId(), 0);
    EXPECT_EQ (p.device.deviceBox.getTextWhenNothingSelected(), "NO INPUT DEVICE");
}

// sendNotificationSync runs the slider's listeners inside setValue, so the engine can be read on
// the very next line with no tick or message loop between.
TEST_F (ExtInputPanelTest, ControlsWriteTheEngine)
{
    auto& p = build();
    p.gateThresholdSlider.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NEAR (engine->gateThreshold.load(), 0.3f, 1.0e-6f);
    p.hpfFreqSlider.setValue (333.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine->getMicHighPassFrequency(), 333.0f);
    p.line1.gainSlider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine->lineGain.load(), 3.0f);   // the slider's 0..4 governs
    p.line2.gainSlider.setValue (4.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine->line2Gain.load(), 4.0f);
    p.micGainSlider.setValue (3.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine->micGain.load(), 3.5f);

    test::ExtInputTest::press (p.muteButton);
    EXPECT_TRUE (engine->micMuted.load());
    test::ExtInputTest::press (p.gateButton);
    EXPECT_TRUE (engine->gateEnabled.load());
    // A property that was never set converts to false, so this holds whether the panel cleared the
    // mark or never made it.
    EXPECT_FALSE ((bool) p.gateThresholdSlider.getProperties()["ringDimmed"]);
    test::ExtInputTest::press (p.hpfButton);
    EXPECT_TRUE (engine->hpfEnabled.load());

    // The sends: their knobs look active only while their button is on.
    p.delaySendKnob->getSlider().setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine->micDelaySend.load(), 0.8f);
    // Amount and switch are separate: moving the knob stores 0.8 but must not start the send.
    EXPECT_FALSE (engine->micDelaySendOn.load());
    test::ExtInputTest::press (p.delaySendButton);
    EXPECT_TRUE (engine->micDelaySendOn.load());
    test::ExtInputTest::press (p.reverbSendButton);
    EXPECT_TRUE (engine->micReverbSendOn.load());
    EXPECT_NEAR (litAlpha (p.echo.divisionBox), 1.0f, 0.01f);
    test::ExtInputTest::press (p.delaySendButton);
    // The reverb send is still on here, so the box follows the delay send alone. JUCE keeps alpha
    // in 8 bits, which makes 0.45 come back as 115/255, about 0.451; hence the tolerance.
    EXPECT_NEAR (litAlpha (p.echo.divisionBox), 0.45f, 0.01f);
}

// A controller, a session or the reset set the inputs while the drawer is
// open: every value control shows what the engine now holds at once (the gains,
// the sends, the echo and the killer's level used to keep their old places).
TEST_F (ExtInputPanelTest, ValuesSetElsewhereShowAtOnce)
{
    // One way of changing a value from outside the panel, and how to read it off the control that
    // should show it.
    struct Case
    {
        const char* what;
        std::function<void (InputControls&, AudioEngine&)> set;
        std::function<double (ExtInputPanel&)> shown;
        double expected;
    };
    const Case cases[] = {
        { "mic gain", [] (InputControls& c, AudioEngine&) { c.setMicGain (3.2f); },
          [] (ExtInputPanel& p) { return p.micGainSlider.getValue(); }, 3.2 },
        { "line 1 gain", [] (InputControls& c, AudioEngine&) { c.setLineGain (1, 2.0f); },
          [] (ExtInputPanel& p) { return p.line1.gainSlider.getValue(); }, 2.0 },
        { "line 2 gain", [] (InputControls& c, AudioEngine&) { c.setLineGain (2, 0.25f); },
          [] (ExtInputPanel& p) { return p.line2.gainSlider.getValue(); }, 0.25 },
        { "gate threshold", [] (InputControls& c, AudioEngine&) { c.setGateThreshold (0.2f); },
          [] (ExtInputPanel& p) { return p.gateThresholdSlider.getValue(); }, 0.2 },
        { "high-pass corner", [] (InputControls& c, AudioEngine&) { c.setHighPassHz (300.0f); },
          [] (ExtInputPanel& p) { return p.hpfFreqSlider.getValue(); }, 300.0 },
        { "delay send", [] (InputControls& c, AudioEngine&) { c.setDelaySend (0.6f); },
          [] (ExtInputPanel& p) { return p.delaySendKnob->getSlider().getValue(); }, 0.6 },
        { "reverb send", [] (InputControls& c, AudioEngine&) { c.setReverbSend (0.3f); },
          [] (ExtInputPanel& p) { return p.reverbSendKnob->getSlider().getValue(); }, 0.3 },
        { "echo feedback", [] (InputControls& c, AudioEngine&) { c.setEchoFeedback (0.5f); },
          [] (ExtInputPanel& p) { return p.echo.feedbackKnob->getSlider().getValue(); }, 0.5 },
        { "echo time", [] (InputControls& c, AudioEngine&) { c.setEchoMs (900.0f); },
          [] (ExtInputPanel& p) { return p.echo.timeKnob->getSlider().getValue(); }, 900.0 },
        { "killer level", [] (InputControls& c, AudioEngine&) {
              // The killer goes on first because its level buttons light only while it is on. The
              // lit LOW button then counts as 1.0, so this row fits the numeric comparison.
              c.setFeedbackKillerOn (true);
              c.setFeedbackKillerSensitivity (0); },
          [] (ExtInputPanel& p) { return p.feedbackKiller.lowButton.getToggleState() ? 1.0 : 0.0; }, 1.0 },
        { "a session's mic gain", [] (InputControls& c, AudioEngine& e) {
              // This store goes round the InputControls setters, so engineChanged() has to follow
              // it to make the panel read the engine again.
              e.micGain = 1.5f;
              c.engineChanged(); },
          [] (ExtInputPanel& p) { return p.micGainSlider.getValue(); }, 1.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each row gets a fresh engine, so no value left by an earlier row can satisfy it. The
        // controls refer to the engine and must go before it is replaced.
        controls.reset();
        engine = std::make_unique<AudioEngine>();
        controls = std::make_unique<InputControls> (*engine);
        auto& p = build();
        c.set (*controls, *engine);
        // No tick comes between the change and this check; that is what "at once" means here.
        EXPECT_NEAR (c.shown (p), c.expected, 1.0e-4);
        // The panel refers to the controls and the engine, so it must be gone before the next row
        // replaces them.
        panel.reset();
    }
}

// A level picked while the killer is off is remembered and shows when it goes on.
TEST_F (ExtInputPanelTest, FeedbackKillerLevelsLightOnlyWhileItIsOn)
{
    auto& p = build();
    ASSERT_FALSE (p.feedbackKiller.killButton.getToggleState());
    test::ExtInputTest::press (p.feedbackKiller.highButton);
    EXPECT_EQ (engine->feedbackKiller.sensitivity.load(), 2);
    test::ExtInputTest::press (p.feedbackKiller.medButton);
    EXPECT_EQ (engine->feedbackKiller.sensitivity.load(), 1);
    // Both picks reached the engine, yet no button may light while the killer is off. An alpha of
    // 0.4 is exactly 102/255, so it survives the 8-bit storage and needs no tolerance.
    for (auto* b : { &p.feedbackKiller.lowButton, &p.feedbackKiller.medButton, &p.feedbackKiller.highButton })
    {
        EXPECT_FALSE (b->getToggleState());
        EXPECT_FLOAT_EQ (b->getAlpha(), 0.4f);
    }
    // Switching on lights MED, the later of the two picks, which shows that the level was kept and
    // not reset.
    test::ExtInputTest::press (p.feedbackKiller.killButton);
    EXPECT_TRUE (engine->feedbackKiller.enabled.load());
    EXPECT_FALSE (p.feedbackKiller.lowButton.getToggleState());
    EXPECT_TRUE (p.feedbackKiller.medButton.getToggleState());
    EXPECT_FALSE (p.feedbackKiller.highButton.getToggleState());
    EXPECT_FLOAT_EQ (p.feedbackKiller.medButton.getAlpha(), 1.0f);
}

TEST_F (ExtInputPanelTest, MicGainAndLevelTexts)
{
    struct Case
    {
        double gain;
        const char* text;
    };
    // 0.001 is -60 dB and already reads as -inf. 4.0 is 12.04 dB, shown to one decimal, and unity
    // gain carries a plus sign.
    for (const auto c : { Case { 0.001, "-inf dB" }, Case { 0.0, "-inf dB" }, Case { 4.0, "+12.0 dB" },
                          Case { 0.5, "-6.0 dB" }, Case { 1.0, "+0.0 dB" } })
        EXPECT_EQ (ExtInputPanel::micGainText (c.gain), c.text) << c.gain;

    // A level with the text and colour it should give. With active false the readout is grey; with
    // mic false, 0.7 gives light grey where the microphone's gives orange.
    struct Level
    {
        float level;
        bool active, mic;
        const char* text;
        juce::uint32 colour;
    };
    // The green is asked of the palette while the other colours are fixed numbers.
    const auto green = Palette::getColour (Palette::green);
    // 0.7 is -3.1 dB and 0.95 is -0.4 dB, one on each side of the change from orange to red.
    // 0.0009 lies just under -60 dB and has no figure, and NaN must read like such silence instead
    // of reaching the text.
    for (const auto c : { Level { 0.0009f, true, true, "-- dB", green }, Level { 0.5f, true, true, "-6.0 dB", green },
                          Level { 0.7f, true, true, "-3.1 dB", 0xffff9800 }, Level { 0.95f, true, true, "-0.4 dB", 0xffcc2020 },
                          Level { 0.5f, false, true, "-6.0 dB", 0xff666666 }, Level { 0.7f, true, false, "-3.1 dB", 0xffaaaaaa },
                          Level { std::nanf (""), true, true, "-- dB", green } })
    {
        SCOPED_TRACE (c.level);
        EXPECT_EQ (extinput::levelReadoutText (c.level), c.text);
        EXPECT_EQ (extinput::levelReadoutColour (c.level, c.active, c.mic).getARGB(), c.colour);
    }
}

TEST_F (ExtInputPanelTest, MeterLightsTwentyFourSegmentsFromMinus48ToPlus6Db)
{
    struct Case
    {
        float level;
        int lit;
    };
    // The 54 dB range over 24 segments makes 2.25 dB each. A level of 1.0 is 48 dB above the
    // bottom, and 48 / 2.25 = 21.3 lights 21. 10.0 is +20 dB and stops at 24, while infinity
    // lights nothing instead of a full bar.
    for (const auto c : { Case { 0.0f, 0 }, Case { 0.00003f, 0 }, Case { juce::Decibels::decibelsToGain (-48.0f), 0 },
                          Case { 1.0f, 21 }, Case { juce::Decibels::decibelsToGain (6.0f), 24 }, Case { 10.0f, 24 },
                          Case { std::numeric_limits<float>::infinity(), 0 } })
        EXPECT_EQ (extinput::litMeterSegments (c.level), c.lit) << c.level;
}

TEST_F (ExtInputPanelTest, MetersFallFromTheFirstTickAtASixtiethAndIgnoreNonFiniteLevels)
{
    auto& p = build();
    // The panel's own meter starts full while the engine reports silence, so the tick shows
    // nothing but the fall.
    p.micLevel = 1.0f;
    engine->micLevel = 0.0f;
    // A NaN let into the meter would stay, since every later product with it is NaN too.
    engine->lineLevelL = std::numeric_limits<float>::quiet_NaN();
    tick();
    // The first tick has no earlier one to measure from and counts as 1/60 s. With a time constant
    // of 0.13 s the level falls from 1.0 to about 0.88.
    EXPECT_NEAR (p.micLevel, std::exp (-(1.0f / 60.0f) / 0.13f), 1.0e-4f);
    EXPECT_EQ (p.line1.levelL, 0.0f);
    // 50 ms later by the panel's clock.
    nowMs += 50.0;
    // The second tick is measured from where the first left the meter: 50 ms multiplies it by
    // about 0.68, from 0.88 to 0.60.
    const auto before = p.micLevel;
    tick();
    EXPECT_NEAR (p.micLevel, before * std::exp (-0.05f / 0.13f), 1.0e-4f);
}

TEST_F (ExtInputPanelTest, ViewModesShowTheirGroups)
{
    auto& p = build();
    // Gives one digit per component, so a failing row shows which one is wrong. isVisible() reads
    // the component's own flag and needs no window on screen.
    const auto shown = [] (std::initializer_list<juce::Component*> group) {
        std::string s;
        for (auto* c : group)
            s += c->isVisible() ? '1' : '0';
        return s;
    };
    // The casts give all elements one type, without which auto could not deduce an
    // initializer_list from the braces.
    const auto micGroup = { static_cast<juce::Component*> (&p.micOnButton), static_cast<juce::Component*> (&p.gateButton),
                            static_cast<juce::Component*> (p.echo.timeKnob.get()), static_cast<juce::Component*> (&p.echo.tapButton),
                            static_cast<juce::Component*> (&p.feedbackKiller.killButton), static_cast<juce::Component*> (&p.feedbackKiller.highButton),
                            static_cast<juce::Component*> (&p.echo.divisionBox) };
    const auto line1 = { static_cast<juce::Component*> (&p.line1.onButton), static_cast<juce::Component*> (&p.line1.leftBox) };
    const auto line2 = { static_cast<juce::Component*> (&p.line2.onButton), static_cast<juce::Component*> (&p.line2.rightBox) };
    struct Case
    {
        int mode;
        const char *mic, *l1, *l2;
    };
    for (const auto c : { Case { 1, "1111111", "00", "00" }, Case { 2, "0000000", "11", "11" },
                          Case { 0, "1111111", "11", "00" }, Case { 7, "1111111", "11", "00" } })
    {
        SCOPED_TRACE (c.mode);
        p.setViewMode (c.mode);
        EXPECT_EQ (shown (micGroup), c.mic);
        EXPECT_EQ (shown (line1), c.l1);
        EXPECT_EQ (shown (line2), c.l2);
        EXPECT_TRUE (p.device.deviceBox.isVisible());
        // The echo's ON button stays hidden in all four rows; building the panel is what switches
        // the echo on.
        EXPECT_FALSE (p.echo.echoOnButton.isVisible());
    }
}

TEST_F (ExtInputPanelTest, FaceLaysOutEachViewAndSurvivesTinySizes)
{
    auto& p = build();
    p.setViewMode (1);
    EXPECT_EQ (p.device.deviceBox.getBounds(), juce::Rectangle<int> (110, 48, 176, 26));
    EXPECT_EQ (p.micOnButton.getWidth(), 56);
    EXPECT_EQ (p.micGainSlider.getWidth(), 138);
    // A group outside the current view gets an empty area, not one left from an earlier layout.
    EXPECT_TRUE (p.line1.face.area.isEmpty());
    EXPECT_FLOAT_EQ (p.face.micArea.getHeight(), 544.0f);   // every row at its full height
    EXPECT_LE (p.face.micArea.getBottom(), 720.0f);
    EXPECT_TRUE (p.getLocalBounds().contains (p.micChannelBox.getBounds()));

    p.setSize (300, ExtInputPanel::lineViewHeight);
    p.setViewMode (2);
    EXPECT_TRUE (p.face.micArea.isEmpty());
    EXPECT_FALSE (p.line1.face.noticeArea.isEmpty());
    // Taken before the layout changes, because the check below compares the two positions.
    const auto line2TopWithNotice = p.line2.face.area.getY();
    // Line 1 becomes available: its notice goes and line 2 moves up by the notice's 96.
    p.line1.available = true;
    // Setting the flag lays nothing out by itself, so the layout is run by hand.
    p.resized();
    EXPECT_TRUE (p.line1.face.noticeArea.isEmpty());
    EXPECT_FLOAT_EQ (line2TopWithNotice - p.line2.face.area.getY(), 96.0f);

    p.setSize (600, 820);
    p.setViewMode (0);
    EXPECT_FALSE (p.face.micArea.isEmpty());
    EXPECT_FALSE (p.line1.face.area.isEmpty());
    EXPECT_TRUE (p.line2.face.area.isEmpty());
    EXPECT_LT (p.face.micArea.getRight(), p.line1.face.area.getX());

    // Sizes smaller than the margins and rows must not produce negative bounds, and painting has
    // to get through them as well.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (40, 30), juce::Point<int> (300, 100) })
        for (const auto mode : { 0, 1, 2 })
        {
            p.setSize (size.x, size.y);
            p.setViewMode (mode);
            for (auto* child : p.getChildren())
                EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << size.toString() << " " << mode;
            // An image needs at least one pixel each way, so the 0 by 0 panel is painted into a 1
            // by 1 image.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true);
            juce::Graphics g (image);
            p.paintEntireComponent (g, false);
        }
}

// What a view needs with every row at its full size, which its drawer gives it:
// the LINE view is the tallest with both lines' notices, and fits an 800-pixel
// window even then.
TEST_F (ExtInputPanelTest, EachViewNeedsItsRowsAtFullHeight)
{
    auto& p = build (300, 400);   // shorter than any view: what it needs does not follow its size
    struct Case
    {
        int mode;
        bool line1;
        int needed;
    };
    for (const auto c : { Case { 1, false, 646 }, Case { 2, false, 786 }, Case { 2, true, 690 }, Case { 0, false, 0 } })
    {
        SCOPED_TRACE (testing::Message() << c.mode << (c.line1 ? " with line 1" : ""));
        p.line1.available = c.line1;
        p.setViewMode (c.mode);
        EXPECT_EQ (p.neededHeight(), c.needed);
    }
    int told = 0;
    // Attached after the loop, so its changes are not counted. Going from mode 0 to 2 raises the
    // need from 0 to 786 and tells once; the new size leaves the need alone and must tell nothing.
    p.onNeededHeightChanged = [&told] { ++told; };
    p.line1.available = false;
    p.setViewMode (2);
    p.setSize (300, 900);
    EXPECT_EQ (told, 1);
}

// In a drawer of its narrowest width, beside the scroll bar of a short window,
// each notice's title and text read whole, and read on the dark and the cream
// theme's plate alike.
TEST_F (ExtInputPanelTest, LineNoticesReadWholeInTheDrawersWidth)
{
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        // 292 is the usual 300 less 8 for the scroll bar.
        auto& p = build (292, ExtInputPanel::lineViewHeight);
        p.setViewMode (2);
        // Both lines must be unavailable, or one of the notices looked for below would not be laid
        // out.
        ASSERT_FALSE (p.line1.available || p.line2.available);
        std::map<juce::String, double> shown;
        for (const auto& run : test::measureTextContrast (p))
            shown[run.text] = run.ratio;
        // The measured runs come without spaces, so the expected texts are written that way. A
        // shortened text would be found under a different key and count as missing.
        for (const auto* whole : { "Noaudiointerfacedetected", "Connectaninterfacetoenablestereolineinput.",
                                   "Needsa3+channelinterface", "ConnectamultichanneldevicetouseLine2." })
        {
            // This has to stop the case before the lookup, since operator[] would insert a missing
            // text with a ratio of 0.
            ASSERT_EQ (shown.count (whole), 1u) << whole;
            EXPECT_GE (shown[whole], 3.0) << whole;
        }
    }
}
