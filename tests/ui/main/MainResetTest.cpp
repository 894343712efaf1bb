// INIT and "Reset to Defaults": one question, Cancel changes nothing, and the
// reset leaves the first-launch state a performer would check.

#include "app/SessionDocument.h"
#include "app/SessionTestSupport.h"
#include "app/SettingsFile.h"
#include "engine/PadRig.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/Palette.h"
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace
{
class MainReset : public test::MainDeckTest
{
protected:
    // Much of what a set changes: decks, pads, playlist, modes, theme, settings.
    void playASet()
    {
        loadAndPlay (0, wav ("one.wav"));
        ASSERT_TRUE (player (1).loadFile (wav ("two.wav")));
        ASSERT_TRUE (engine().samplePads.loadPad (3, test::writePadFile ("pad.wav", test::levels ({ 0.5f }, 480))));
        main->playlistPanel->addFiles (juce::StringArray (wav ("three.wav").getFullPathName()));
        main->playlistPanel->autoPlay = true;
        main->playlistPanel->buttons.autoButton.setToggleState (true, juce::dontSendNotification);
        main->playlistPanel->setFortyPlusMode (true);
        main->header.vinylStopModeButton.setToggleState (true, juce::sendNotification);
        main->core.loads.deck1LoadedOnce = true;
        engine().masterGain = 0.3f;
        engine().siren.pitch = 900.0f;
        engine().crossover.setSplitFrequency (1, 400.0f);
        applyTheme (3);
        writeSettings ("uiTheme=\"SunsetDub\" audioDeviceName=\"system\"");
    }
};
}   // namespace

// INIT and the menu's item show the same one box; Cancel leaves the set as it was.
TEST_F (MainReset, BothWaysAskOnceAndCancelKeepsEverything)
{
    playASet();
    main->header.initButton.onClick();
    ASSERT_EQ (1u, dialogs->boxes.size());
    main->menus.session.handleSessionMenuResult (3, {});
    ASSERT_EQ (2u, dialogs->boxes.size());
    for (const auto& box : dialogs->boxes)
    {
        EXPECT_EQ (juce::String ("Reset to Defaults?"), box.title);
        EXPECT_TRUE (box.message.startsWith ("This will reset everything to first-launch state:\n\n  - All EQ"));
        EXPECT_TRUE (box.message.endsWith ("will not be affected.\n\nContinue?"));
        ASSERT_EQ (2u, box.buttons.size());
        EXPECT_EQ (juce::String ("Reset Everything"), box.buttons[0].text);
    }
    dialogs->answer (0);
    EXPECT_FLOAT_EQ (0.3f, engine().masterGain.load());
    EXPECT_TRUE (player (0).loaded.load());
    EXPECT_EQ (3, Palette::currentTheme());
}

// After Reset Everything: decks empty and stopped, pads "---", playlist empty,
// one deck, vinyl-stop mode off in header and engine, AUTO and 40+ off, radio
// off, no recording, the black theme and a settings file of uiTheme alone.
TEST_F (MainReset, ResetLeavesTheFirstLaunchState)
{
    playASet();
    main->menus.session.confirmResetToDefaults();
    dialogs->answer (1);

    for (const int deck : { 0, 1 })
    {
        EXPECT_FALSE (player (deck).loaded.load()) << deck;
        EXPECT_FALSE (player (deck).isPlaying()) << deck;
    }
    for (const auto& pad : engine().samplePads.pads)
    {
        EXPECT_FALSE (pad.loaded.load());
        EXPECT_EQ (juce::String ("---"), pad.name);
    }
    EXPECT_EQ (0, main->playlistPanel->getNumEntries());
    EXPECT_TRUE (main->singleDeckView);
    EXPECT_FALSE (main->core.loads.deck1LoadedOnce);
    EXPECT_FALSE (main->header.vinylStopModeButton.getToggleState());
    EXPECT_FALSE (engine().vinylStopMode.load());
    EXPECT_FALSE (main->playlistPanel->autoPlay);
    EXPECT_FALSE (main->playlistPanel->buttons.autoButton.getToggleState());
    EXPECT_FALSE (main->playlistPanel->fortyPlusMode);
    EXPECT_FALSE (engine().radioMode.load());
    EXPECT_EQ (juce::String ("RADIO"), main->header.radioButton.getButtonText());
    EXPECT_FALSE (engine().recorder.isRecording());
    EXPECT_FALSE (main->header.recButton.getToggleState());
    EXPECT_EQ (0, Palette::currentTheme());
    EXPECT_FLOAT_EQ (1.0f, engine().masterGain.load());
    EXPECT_FLOAT_EQ (0.5f, engine().sirenDelaySend.load());   // the factory sound that follows keeps the sends
    EXPECT_FLOAT_EQ (200.0f, engine().crossover.splitFrequencies[1]);
    EXPECT_FLOAT_EQ (200.0f, engine().delay.bandCornerLow.load());

    const auto settings = juce::parseXML (SettingsFile::location());
    ASSERT_NE (nullptr, settings);
    EXPECT_EQ (1, settings->getNumAttributes());
    EXPECT_EQ (juce::String ("Black"), settings->getStringAttribute ("uiTheme"));
}

// EXT IN lit with the microphone and both lines open: the reset switches them
// off through their controls, so the capture device closes and the input
// views hear of it.
TEST_F (MainReset, TheResetSwitchesTheInputsOffAndTellsTheirViews)
{
    struct Told final : InputControls::Listener
    {
        void inputsChanged (const InputControls&, InputControls::Part part, int line) override
        {
            parts.insert ({ part, line });
        }
        std::set<std::pair<InputControls::Part, int>> parts;
    } told;
    main->core.inputs.addListener (&told);
    main->header.extInButton.setToggleState (true, juce::dontSendNotification);
    engine().micEnabled = true;
    engine().lineEnabled = true;
    engine().line2Enabled = true;
    engine().inputCaptureActive = true;

    main->menus.session.confirmResetToDefaults();
    dialogs->answer (1);
    main->core.inputs.removeListener (&told);

    EXPECT_FALSE (main->header.extInButton.getToggleState());
    EXPECT_FALSE (main->core.inputs.micOn());
    EXPECT_FALSE (main->core.inputs.lineOn (1));
    EXPECT_FALSE (main->core.inputs.lineOn (2));
    EXPECT_FALSE (engine().inputCaptureActive.load()) << "the capture device closed";
    for (const auto& part : { std::pair { InputControls::Part::mic, 0 }, { InputControls::Part::line, 1 }, { InputControls::Part::line, 2 } })
        EXPECT_EQ (told.parts.count (part), 1u) << (int) part.first << " " << part.second;
}

// The box promises every FX and siren setting back: the siren's echo (its
// TIME, FDBK and lever) and the decks' pad section (VOLUME, the echo send and
// DELAY) come back to their first launch, in the sound and on both faces.
TEST_F (MainReset, ResetBringsTheSirenEchoAndThePadSectionBackToTheirFirstLaunch)
{
    struct Shown
    {
        float echoMs, echoFeedback, echoMix, padVolume, padSend;
        bool echoOn;
        double stripTime, stripFeedback;
        bool stripSync;
        std::array<double, 2> padVolumeKnobs, padDelayKnobs;
        std::array<bool, 2> padDelayButtons;
    };
    auto& strip = *main->sirenPanel->echoStrip;
    const auto shown = [&] {
        main->deck1Panel->tick();
        main->deck2Panel->tick();
        const auto& e = engine();
        Shown s { e.sirenEcho.delayMs.load(), e.sirenEcho.feedback.load(), e.sirenEcho.mix.load(), e.samplePads.masterVolume.load(), e.sampleDelaySend.load(), e.sirenEcho.enabled.load(), strip.timeKnob->getSlider().getValue(), strip.feedbackKnob->getSlider().getValue(), strip.controls.syncOn(), {}, {}, {} };
        for (const int deck : { 0, 1 })
        {
            auto& panel = *(deck == 0 ? main->deck1Panel : main->deck2Panel);
            s.padVolumeKnobs[(size_t) deck] = panel.padVolumeKnob->getSlider().getValue();
            s.padDelayKnobs[(size_t) deck] = panel.padDelayKnob->getSlider().getValue();
            s.padDelayButtons[(size_t) deck] = panel.padDelayButton.getToggleState();
        }
        return s;
    };
    const auto firstLaunch = shown();

    strip.timeKnob->getSlider().setValue (645.0, juce::sendNotificationSync);
    strip.feedbackKnob->getSlider().setValue (0.48, juce::sendNotificationSync);
    strip.modeSwitch.onChange (true);   // the lever to SYNC
    main->deck1Panel->padVolumeKnob->getSlider().setValue (0.3, juce::sendNotificationSync);
    main->deck2Panel->padDelayKnob->getSlider().setValue (0.9, juce::sendNotificationSync);
    main->deck2Panel->padDelayButton.setToggleState (false, juce::sendNotificationSync);
    const auto played = shown();
    ASSERT_NE (played.echoFeedback, firstLaunch.echoFeedback);
    ASSERT_NE (played.padVolume, firstLaunch.padVolume);
    ASSERT_FALSE (played.padDelayButtons[0]);

    main->menus.session.confirmResetToDefaults();
    dialogs->answer (1);
    const auto after = shown();
    EXPECT_FLOAT_EQ (after.echoMs, firstLaunch.echoMs);
    EXPECT_FLOAT_EQ (after.echoFeedback, firstLaunch.echoFeedback);
    EXPECT_FLOAT_EQ (after.echoMix, firstLaunch.echoMix);
    EXPECT_EQ (after.echoOn, firstLaunch.echoOn);
    EXPECT_FLOAT_EQ (after.padVolume, firstLaunch.padVolume);
    EXPECT_FLOAT_EQ (after.padSend, firstLaunch.padSend);
    EXPECT_NEAR (after.stripTime, firstLaunch.stripTime, 0.5);
    EXPECT_NEAR (after.stripFeedback, firstLaunch.stripFeedback, 0.001);
    EXPECT_EQ (after.stripSync, firstLaunch.stripSync);
    for (const size_t deck : { 0u, 1u })
    {
        EXPECT_NEAR (after.padVolumeKnobs[deck], firstLaunch.padVolumeKnobs[deck], 0.001) << deck;
        EXPECT_NEAR (after.padDelayKnobs[deck], firstLaunch.padDelayKnobs[deck], 0.001) << deck;
        EXPECT_EQ (after.padDelayButtons[deck], firstLaunch.padDelayButtons[deck]) << deck;
    }
}

namespace
{
// Every value of the sections that hold the equaliser, the crossover, the
// echoes, the reverb, the siren (and its slots), the limiter, the phasers and
// the master, as a session would keep them: "Section.attribute" = value.
std::map<juce::String, juce::String> effectValues (MainComponent& main)
{
    auto document = buildSessionDocument (main.engine);
    main.sessionFace.writeFaceSections (*document);
    std::map<juce::String, juce::String> values;
    const juce::StringArray sections { "Master", "Delay", "VinylDelay", "Reverb", "EQ", "Crossover",
                                       "Siren", "Limiter", "Phaser", "DeckSlots" };
    const std::function<void (const juce::XmlElement&, const juce::String&)> collect = [&] (const juce::XmlElement& e,
                                                                                            const juce::String& path) {
        for (int i = 0; i < e.getNumAttributes(); ++i)
            values[path + "." + e.getAttributeName (i)] = e.getAttributeValue (i);
        int n = 0;
        for (const auto* child : e.getChildIterator())
            collect (*child, path + "/" + child->getTagName() + juce::String (n++));
    };
    for (const auto* section : document->getChildIterator())
        if (sections.contains (section->getTagName()))
            collect (*section, section->getTagName());
    return values;
}

// Every number moved and every switch flipped, through the session reader.
std::unique_ptr<juce::XmlElement> movedEverything (MainComponent& main)
{
    auto document = buildSessionDocument (main.engine);
    main.sessionFace.writeFaceSections (*document);
    const std::function<void (juce::XmlElement&)> move = [&] (juce::XmlElement& e) {
        for (int i = 0; i < e.getNumAttributes(); ++i)
        {
            const auto name = e.getAttributeName (i);
            const auto value = e.getAttributeValue (i);
            if (value == "0" || value == "1")
                e.setAttribute (name, value == "0" ? "1" : "0");
            else if (value.containsOnly ("0123456789.-eE") && value.isNotEmpty())
                e.setAttribute (name, value.getDoubleValue() * 0.7 + 0.01);
        }
        for (auto* child : e.getChildIterator())
            move (*child);
    };
    move (*document);
    return document;
}
}   // namespace

// "Reset to Defaults" promises every EQ, crossover, FX and siren setting back:
// every value a session keeps of them is the first launch's after the reset.
TEST_F (MainReset, EveryEffectAndSirenValueIsTheFirstLaunchsAfterTheReset)
{
    const auto firstLaunch = effectValues (*main);
    const auto moved = movedEverything (*main);
    applySessionDocument (engine(), *moved);
    main->sessionFace.readFaceSections (*moved);
    const auto played = effectValues (*main);
    ASSERT_NE (played, firstLaunch);

    main->menus.session.confirmResetToDefaults();
    dialogs->answer (1);
    const auto after = effectValues (*main);
    for (const auto& [name, value] : firstLaunch)
    {
        const auto found = after.find (name);
        ASSERT_NE (found, after.end()) << name;
        const auto same = value == found->second || std::abs (value.getDoubleValue() - found->second.getDoubleValue()) < 1.0e-4;
        EXPECT_TRUE (same) << name << ": first launch " << value << ", after the reset " << found->second;
    }
}
