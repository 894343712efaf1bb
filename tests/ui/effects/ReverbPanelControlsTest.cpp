// The reverb panel's controls as a performer moves them, the output filter's
// knob law, INIT, the refresh from the engine and the meter tick.

#include "ui/effects/ReverbPanelRig.h"

#include "ui/effects/PanelGestures.h"

#include <limits>

namespace
{
using test::turn;

// The filter mode as refresh leaves it for an engine filter that is off
// (MORPH), a low-pass (LP) or a high-pass (HP).
void selectMode (ReverbPanel& panel, const juce::String& mode)
{
    auto& filter = panel.reverb.outputFilter;
    filter.setHighPass (mode == "HP");
    filter.setEnabled (mode != "MORPH");
    panel.syncFromEngine();
    ASSERT_EQ (panel.morphButton.getToggleState(), mode == "MORPH");
    ASSERT_EQ (panel.lpButton.getToggleState(), mode == "LP");
    ASSERT_EQ (panel.hpButton.getToggleState(), mode == "HP");
}

// Counts every change notification the panel's knobs and buttons send.
struct NotificationCounter final : juce::Slider::Listener, juce::Button::Listener
{
    explicit NotificationCounter (ReverbPanel& p) : panel (p)
    {
        for (auto* slider : sliders())
            slider->addListener (this);
        for (auto* button : buttons())
            button->addListener (this);
    }

    ~NotificationCounter() override
    {
        for (auto* slider : sliders())
            slider->removeListener (this);
        for (auto* button : buttons())
            button->removeListener (this);
    }

    std::vector<juce::Slider*> sliders() const
    {
        std::vector<juce::Slider*> all;
        for (auto* knob : { panel.decayKnob.get(), panel.dampKnob.get(), panel.wetKnob.get(), panel.widthKnob.get(),
                            panel.chirpKnob.get(), panel.filterKnob.get(), panel.qKnob.get() })
            all.push_back (&knob->getSlider());
        return all;
    }

    std::vector<juce::Button*> buttons() const
    {
        return { &panel.onButton, &panel.send1Button, &panel.send2Button, &panel.bandLowButton, &panel.bandMidButton,
                 &panel.bandHighButton, &panel.morphButton, &panel.lpButton, &panel.hpButton, &panel.stepButton };
    }

    void sliderValueChanged (juce::Slider*) override { ++count; }
    void buttonClicked (juce::Button*) override { ++count; }
    void buttonStateChanged (juce::Button*) override {}

    ReverbPanel& panel;
    int count = 0;
};
}   // namespace

TEST_F (ReverbPanelTest, StartsOnTheDubSpringWithTheFilterOpen)
{
    EXPECT_FLOAT_EQ (reverb->roomSize, 0.75f);
    EXPECT_FLOAT_EQ (reverb->damping, 0.3f);
    EXPECT_FLOAT_EQ (reverb->wetLevel, 0.45f);
    EXPECT_FLOAT_EQ (reverb->width, 0.9f);
    EXPECT_FLOAT_EQ (reverb->dispersion, 0.62f);
    EXPECT_TRUE (reverb->enabled);
    EXPECT_FALSE (reverb->outputFilter.enabled);
    EXPECT_FLOAT_EQ (reverb->outputFilter.resonance, 0.707f);
    EXPECT_EQ (panel->chirpKnob->valueLabel.getText(), "0.69");
    EXPECT_EQ (panel->cutoffLabel.getText(), "OPEN");
    EXPECT_EQ (panel->qValueLabel.getText(), "0.71");
    EXPECT_EQ (panel->presetButton.getButtonText(), "PRESET");
    EXPECT_EQ (panel->onButton.getButtonText(), "REVERB");
    EXPECT_EQ (panel->controls.factoryRow(), 1);
    EXPECT_FALSE (panel->expanded);
    EXPECT_FALSE (panel->bandLowButton.getToggleState());
    EXPECT_TRUE (panel->bandMidButton.getToggleState() && panel->bandHighButton.getToggleState());
}

TEST_F (ReverbPanelTest, EachKnobWritesItsFieldAndRenewsItsReadout)
{
    struct Case
    {
        const char* what;
        KnobComponent* knob;
        double value;
        std::function<float()> field;
        juce::String readout;
    };
    const Case cases[] = {
        { "DECAY", panel->decayKnob.get(), 0.4, [this] { return reverb->roomSize.load(); }, "0.40" },
        { "DAMP", panel->dampKnob.get(), 0.85, [this] { return reverb->damping.load(); }, "0.85" },
        { "WET", panel->wetKnob.get(), 0.2, [this] { return reverb->wetLevel.load(); }, "0.20" },
        { "WIDTH", panel->widthKnob.get(), 0.35, [this] { return reverb->width.load(); }, "0.35" },
        { "CHIRP at its top", panel->chirpKnob.get(), 0.9, [this] { return reverb->dispersion.load(); }, "1.00" },
        { "CHIRP", panel->chirpKnob.get(), 0.45, [this] { return reverb->dispersion.load(); }, "0.50" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        turn (*c.knob, c.value);
        EXPECT_FLOAT_EQ (c.field(), (float) c.value);
        EXPECT_EQ (c.knob->valueLabel.getText(), c.readout);
    }

    for (const auto& [q, text] : { std::pair (2.5, "2.50"), std::pair (10.0, "10.00"), std::pair (0.1, "0.10") })
    {
        turn (*panel->qKnob, q);
        EXPECT_FLOAT_EQ (reverb->outputFilter.resonance, (float) q);
        EXPECT_FLOAT_EQ (reverb->outputFilter.targetResonance, (float) q);
        EXPECT_EQ (panel->qValueLabel.getText(), text);
    }
}

TEST_F (ReverbPanelTest, BandButtonsChooseWhatEntersTheReverb)
{
    test::clickAndWait (panel->bandLowButton);   // LOW, MID, HIGH: the full range
    EXPECT_TRUE (reverb->bandLow);
    EXPECT_FALSE (reverb->hpOn);
    EXPECT_FALSE (reverb->lpOn);

    test::clickAndWait (panel->bandHighButton);   // LOW and MID: the top is cut
    EXPECT_FALSE (reverb->bandTop);
    EXPECT_TRUE (reverb->lpOn);
    EXPECT_FLOAT_EQ (reverb->lpFreq, 4000.0f);

    test::clickAndWait (panel->bandLowButton);
    test::clickAndWait (panel->bandMidButton);
    EXPECT_FALSE (reverb->bandLow || reverb->bandMid || reverb->bandTop);
    EXPECT_TRUE (reverb->noBandSelected);
}

TEST_F (ReverbPanelTest, OnDimsThePanelButLeavesItsControlsWorking)
{
    test::clickAndWait (panel->onButton);
    EXPECT_FALSE (reverb->enabled);
    EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);
    turn (*panel->wetKnob, 0.7);
    EXPECT_FLOAT_EQ (reverb->wetLevel, 0.7f);
    test::clickAndWait (panel->onButton);
    EXPECT_TRUE (reverb->enabled);
    EXPECT_FLOAT_EQ (panel->getAlpha(), 1.0f);

    reverb->enabled = false;
    panel->syncFromEngine();
    EXPECT_FLOAT_EQ (panel->getAlpha(), 0.4f);
    EXPECT_FALSE (panel->onButton.getToggleState());
}

TEST_F (ReverbPanelTest, FilterKnobMapsToTheSteppedCutoffsInEveryMode)
{
    struct Case
    {
        const char* mode;
        double k;
        juce::String text;
    };
    const Case cases[] = {
        { "MORPH", 0.0, "OPEN" },
        { "MORPH", 0.029, "OPEN" },
        { "MORPH", -0.029, "OPEN" },
        { "MORPH", 0.05, "OPEN" },
        { "MORPH", -0.125, "8.1k LP" },
        { "MORPH", 0.125, "50 Hz HP" },
        { "MORPH", -1.0, "50 Hz LP" },
        { "MORPH", 1.0, "8.1k HP" },
        { "MORPH", -0.5, "2.2k LP" },
        { "MORPH", 0.375, "330 Hz HP" },
        { "MORPH", 0.0625, "OPEN" },
        { "MORPH", 0.1875, "120 Hz HP" },
        { "LP", 1.0, "OPEN" },
        { "LP", 0.75, "8.1k LP" },
        { "LP", 0.5, "4.7k LP" },
        { "LP", 0.25, "3.3k LP" },
        { "LP", 0.0, "2.2k LP" },
        { "LP", -0.25, "1.0k LP" },
        { "LP", -0.5, "330 Hz LP" },
        { "LP", -0.75, "120 Hz LP" },
        { "LP", -1.0, "50 Hz LP" },
        { "HP", -1.0, "OPEN" },
        { "HP", -0.75, "50 Hz HP" },
        { "HP", 0.0, "1.0k HP" },
        { "HP", 1.0, "8.1k HP" },
        { "HP", 5.0, "8.1k HP" },
        { "LP", -5.0, "50 Hz LP" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + juce::String (c.k));
        selectMode (*panel, c.mode);
        const auto setting = panel->computeFilterSetting (c.k);
        EXPECT_EQ (panel->formatFilterValue (c.k), c.text);
        EXPECT_EQ (setting.active, c.text != "OPEN");
        if (! setting.active)
        {
            EXPECT_FLOAT_EQ (setting.cutoffHz,
                             juce::String (c.mode) == "HP" || (juce::String (c.mode) == "MORPH" && c.k >= 0.03) ? 38.0f
                                                                                                                : 20000.0f);
        }
    }
    selectMode (*panel, "MORPH");
    EXPECT_EQ (panel->computeFilterSetting (0.0).cutoffHz, 20000.0f);
}

TEST_F (ReverbPanelTest, StepGivesNineOrSeventeenDetentsAndOffIsContinuous)
{
    const auto positions = [this] {
        juce::StringArray seen;
        auto& slider = panel->filterKnob->getSlider();
        for (int i = 0; i <= 400; ++i)
        {
            slider.setValue (1.0 - i / 200.0, juce::dontSendNotification);
            seen.addIfNotAlreadyThere (juce::String (slider.getValue(), 6));
        }
        return seen.size();
    };
    selectMode (*panel, "LP");
    EXPECT_EQ (positions(), 9);
    selectMode (*panel, "HP");
    EXPECT_EQ (positions(), 9);
    selectMode (*panel, "MORPH");
    EXPECT_EQ (positions(), 17);

    test::clickAndWait (panel->stepButton);
    EXPECT_FALSE (panel->controls.stepped());
    EXPECT_EQ (positions(), 401);

    // Turned in MORPH, the knob runs the output filter and names it.
    test::clickAndWait (panel->stepButton);
    turn (*panel->filterKnob, -0.375);
    EXPECT_TRUE (reverb->outputFilter.enabled);
    EXPECT_FALSE (reverb->outputFilter.highPass);
    EXPECT_FLOAT_EQ (reverb->outputFilter.cutoff, 3300.0f);
    EXPECT_EQ (panel->cutoffLabel.getText(), "3.3k LP");
    turn (*panel->filterKnob, 0.0);
    EXPECT_FALSE (reverb->outputFilter.enabled);
    EXPECT_EQ (panel->cutoffLabel.getText(), "OPEN");
}

// A stored cutoff that is no table point comes back as it is: refresh shows the
// engine's filter and writes nothing.
TEST_F (ReverbPanelTest, RefreshShowsTheStoredCutoffAndWritesNothing)
{
    struct Case
    {
        bool on, highPass;
        float cutoffHz;
        juce::String mode, text;
    };
    const Case cases[] = {
        { true, false, 1500.0f, "LP", "1.5k LP" },
        { true, true, 75.0f, "HP", "75 Hz HP" },
        { true, false, 20000.0f, "LP", "20.0k LP" },
        { true, true, std::numeric_limits<float>::quiet_NaN(), "HP", "20.0k HP" },
        { false, true, 1500.0f, "MORPH", "OPEN" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        reverb->outputFilter.setHighPass (c.highPass);
        reverb->outputFilter.setCutoff (c.cutoffHz);
        reverb->outputFilter.cutoff = c.cutoffHz;   // as a stray session value could leave it
        reverb->outputFilter.setEnabled (c.on);
        int toggles = 0;
        panel->onExpandToggled = [&] { ++toggles; };
        NotificationCounter notifications (*panel);
        const auto before = engineState();

        panel->syncFromEngine();

        EXPECT_TRUE (engineState() == before);
        EXPECT_EQ (toggles, 0);
        EXPECT_EQ (notifications.count, 0);
        EXPECT_EQ (panel->cutoffLabel.getText(), c.text);
        EXPECT_EQ (panel->lpButton.getToggleState(), c.mode == "LP");
        EXPECT_EQ (panel->hpButton.getToggleState(), c.mode == "HP");
        EXPECT_EQ (panel->morphButton.getToggleState(), c.mode == "MORPH");
        EXPECT_EQ (panel->controls.filterMode() == FilterKnobMode::morph, c.mode == "MORPH");
        if (! c.on)
        {
            EXPECT_EQ (panel->filterKnob->getSlider().getValue(), 0.0);
        }
    }
}

TEST_F (ReverbPanelTest, RefreshPlacesTheFilterKnobOnItsContinuousLaw)
{
    test::clickAndWait (panel->stepButton);   // continuous, so the place shows unrounded
    reverb->outputFilter.setCutoff (1500.0f);
    reverb->outputFilter.setEnabled (true);
    panel->syncFromEngine();
    // ln (1500 / 20000) / ln (0.0019) = 0.4133: k = 1 - 2 x 0.4133.
    EXPECT_NEAR (panel->filterKnob->getSlider().getValue(), 0.1734, 0.001);
    EXPECT_FLOAT_EQ (reverb->outputFilter.cutoff, 1500.0f);

    test::clickAndWait (panel->stepButton);   // STEP on again snaps the knob, and STEP writes
    EXPECT_DOUBLE_EQ (panel->filterKnob->getSlider().getValue(), 0.25);
    EXPECT_FLOAT_EQ (reverb->outputFilter.cutoff, 3300.0f);
}

TEST_F (ReverbPanelTest, InitRestoresTheResetSoundAndKeepsFilterFreezeAndName)
{
    reverb->freeze = true;
    turn (*panel->qKnob, 4.0);
    turn (*panel->filterKnob, 0.5);
    test::clickAndWait (panel->stepButton);
    panel->stepFactoryPreset (5);
    test::clickAndWait (panel->onButton);
    test::clickAndWait (panel->bandLowButton);
    reverb->send1 = true;
    for (auto* knob : { panel->decayKnob.get(), panel->dampKnob.get(), panel->wetKnob.get(), panel->widthKnob.get() })
        turn (*knob, 0.1);
    const auto filterBefore = std::tuple (reverb->outputFilter.enabled.load(), reverb->outputFilter.highPass.load(),
                                          reverb->outputFilter.cutoff, reverb->outputFilter.resonance);
    const auto name = panel->controls.presetName();
    const auto index = panel->controls.factoryRow();

    test::clickAndWait (panel->initButton);

    EXPECT_FLOAT_EQ (reverb->roomSize, 0.75f);
    EXPECT_FLOAT_EQ (reverb->damping, 0.3f);
    EXPECT_FLOAT_EQ (reverb->wetLevel, 0.45f);
    EXPECT_FLOAT_EQ (reverb->width, 0.9f);
    EXPECT_FLOAT_EQ (reverb->dispersion, 0.62f);
    EXPECT_FALSE (reverb->send1 || reverb->bandLow);
    EXPECT_TRUE (reverb->bandMid && reverb->bandTop && reverb->enabled && reverb->freeze);
    EXPECT_EQ (panel->chirpKnob->valueLabel.getText(), "0.69");
    EXPECT_EQ (panel->decayKnob->valueLabel.getText(), "0.75");
    EXPECT_FALSE (panel->bandLowButton.getToggleState());
    EXPECT_TRUE (panel->onButton.getToggleState());
    EXPECT_FLOAT_EQ (panel->getAlpha(), 1.0f);
    EXPECT_TRUE (filterBefore == std::tuple (reverb->outputFilter.enabled.load(), reverb->outputFilter.highPass.load(), reverb->outputFilter.cutoff, reverb->outputFilter.resonance));
    EXPECT_FALSE (panel->controls.stepped());
    EXPECT_EQ (panel->qValueLabel.getText(), "4.00");
    EXPECT_EQ (panel->controls.presetName(), name);
    EXPECT_EQ (panel->controls.factoryRow(), index);
}

TEST_F (ReverbPanelTest, TimerTickMirrorsTheSendsAndTheFoldedStripCountsTheLevel)
{
    reverb->send1 = true;
    panel->timerCallback();
    EXPECT_TRUE (panel->send1Button.getToggleState());
    EXPECT_FALSE (panel->send2Button.getToggleState());
    reverb->send1 = false;
    reverb->send2 = true;
    panel->timerCallback();
    EXPECT_FALSE (panel->send1Button.getToggleState());
    EXPECT_TRUE (panel->send2Button.getToggleState());

    const std::pair<float, int> levels[] = { { 0.0f, 0 }, { 0.2f, 6 }, { 0.4f, 12 }, { 3.0f, 12 }, { -1.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 }, { std::numeric_limits<float>::infinity(), 0 } };
    for (const auto& [level, lit] : levels)
        EXPECT_EQ (ReverbPanel::litFoldedSegments (level), lit) << level;

    // An empty source reads 0; the meter gets the source's level.
    panel->timerCallback();
    EXPECT_EQ (panel->levelMeter.getLevel (0), 0.0f);
    panel->levelSource = [] { return 0.5f; };
    panel->timerCallback();
    panel->levelMeter.advance (juce::Time::getMillisecondCounterHiRes());
    EXPECT_GT (panel->levelMeter.getLevel (0), 0.0f);

    EXPECT_EQ (panel->summaryText(), juce::String (juce::CharPointer_UTF8 ("DECAY 75%  \xe2\x80\xa2  DAMP 30%  \xe2\x80\xa2  WET 45%")));
    reverb->roomSize = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (panel->summaryText().startsWith ("DECAY 0%"));
}
