// The reverb panel's construction, its control actions, INIT and the refresh
// from the engine. The output filter's mapping is in ReverbPanelFilter.cpp.

#include "ui/effects/ReverbPanel.h"

#include "ui/effects/ReverbFactoryPresets.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr int meterTickMs = 66;
constexpr float reverbDimmedAlpha = 0.4f;
constexpr float meterSegmentPitch = 5.0f;
constexpr int startRow = 1;   // "DUB SPRING": the engine's reset sound
constexpr juce::uint32 reverbScreenColour = 0xff020604, reverbArrowColour = 0xff0f0b05;
constexpr juce::uint32 stepTextOff = 0xff6ed080, stepTextOn = 0xff0a140a;
constexpr juce::uint32 readoutText = 0xfff2ecdc;

// The filter and Q knobs: the rotary fills the knob's area; the panel's own
// labels show their values.
class BareKnob final : public KnobComponent
{
public:
    BareKnob (double minimum, double maximum, double start) : KnobComponent ({}, minimum, maximum, start, {})
    {
        titleLabel.setVisible (false);
        valueLabel.setVisible (false);
    }

    void resized() override { getSlider().setBounds (getLocalBounds()); }
    void paint (juce::Graphics&) override {}
};

// A value the engine holds, or `fallback` where a session or MIDI left something
// no knob can show.
double shownValue (float value, double fallback)
{
    return std::isfinite (value) ? (double) value : fallback;
}
} // namespace

ReverbPanel::ReverbPanel (SpringReverb& springReverb)
    : reverb (springReverb)
{
    buildButtons();
    buildLabels();
    levelMeter.segmentHeight = meterSegmentPitch;
    buildPresetControls();
    startTimer (meterTickMs);
    onButton.setToggleState (true, juce::dontSendNotification);
    reverb.enabled.store (true);
    bandLowButton.setToggleState (false, juce::dontSendNotification);
    bandMidButton.setToggleState (true, juce::dontSendNotification);
    bandHighButton.setToggleState (true, juce::dontSendNotification);
    buildSoundKnobs();
    buildFilterKnobs();
    morphButton.setToggleState (true, juce::dontSendNotification);
    stepButton.setToggleState (true, juce::dontSendNotification);
    updateFilterStepping();
    addChildrenInOrder();
    presetDialogs = PresetDialogs::makeWindowed (*this);
    writeStartValues();
}

ReverbPanel::~ReverbPanel()
{
    stopTimer();
}

void ReverbPanel::buildButtons()
{
    onButton.setButtonText ("REVERB");
    onButton.setComponentID ("reverb_on");
    onButton.setTooltip ("Enable/disable the spring reverb effect");
    onButton.onClick = [this] { onClicked(); };

    const std::pair<juce::TextButton*, const char*> bands[] = { { &bandLowButton, "LOW" },
                                                                { &bandMidButton, "MID" },
                                                                { &bandHighButton, "HIGH" } };
    for (auto [button, name] : bands)
    {
        button->setTooltip ("Send the " + juce::String (name) + " crossover band into the reverb.");
        button->onClick = [this] { bandClicked(); };
    }
    for (auto* b : { &onButton, &send1Button, &send2Button, &bandLowButton, &bandMidButton, &bandHighButton, &stepButton })
        b->setClickingTogglesState (true);
    for (auto* b : { &onButton, &presetButton, &bandLowButton, &bandMidButton, &bandHighButton })
        b->setTriggeredOnMouseDown (true);

    stepButton.setTooltip ("Stepped filter - jump between fixed filter points instead of a smooth sweep.");
    stepButton.setColour (juce::TextButton::textColourOffId, juce::Colour (stepTextOff));
    stepButton.setColour (juce::TextButton::textColourOnId, juce::Colour (stepTextOn));
    stepButton.onClick = [this] { stepClicked(); };
    initButton.onClick = [this] { resetToInit(); };
    saveButton.onClick = [this] { chooseAndSavePreset(); };
    loadButton.onClick = [this] { chooseAndLoadPreset(); };
}

void ReverbPanel::buildPresetControls()
{
    presetButton.setComponentID ("preset_screen");
    presetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (reverbScreenColour));
    presetButton.setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::green));
    presetButton.setTooltip ("Browse and select a built-in reverb preset.");
    presetButton.onClick = [this] { showPresetMenu(); };

    for (auto* arrow : { &prevPresetButton, &nextPresetButton })
    {
        arrow->setColour (juce::TextButton::buttonColourId, juce::Colour (reverbArrowColour));
        arrow->setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::text));
    }
    prevPresetButton.setTooltip ("Previous preset");
    nextPresetButton.setTooltip ("Next preset");
    prevPresetButton.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetButton.onClick = [this] { stepFactoryPreset (1); };
}

void ReverbPanel::buildLabels()
{
    for (auto* readout : { &cutoffLabel, &qValueLabel })
    {
        readout->setFont (makeMonoFont (10.0f, false));
        readout->setColour (juce::Label::textColourId, juce::Colour (readoutText));
        readout->getProperties().set (ownTextColourProperty, true);
    }
    cutoffLabel.setText ("OPEN", juce::dontSendNotification);
    qValueLabel.setText ("0.71", juce::dontSendNotification);
    qLabel.setText ("Q", juce::dontSendNotification);
    qLabel.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::bold));
    outputFilterLabel.setText ("OUTPUT FILTER", juce::dontSendNotification);
    outputFilterLabel.setFont (makeUiFont (10.0f, true));
    // Both captions take the theme's text from the look-and-feel, so a theme
    // change reaches them without a rebuild.
    for (auto* label : { &cutoffLabel, &qValueLabel, &qLabel, &outputFilterLabel })
        label->setJustificationType (juce::Justification::centred);
}

KnobComponent& ReverbPanel::addSoundKnob (std::unique_ptr<KnobComponent>& knob, const char* title, double maximum,
                                          double start, const char* tooltip)
{
    knob = makeKnob (title, 0.0, maximum, start);
    knob->titleOnTop = true;
    knob->setDotsStyle (0);
    // The title sits on the panel, which follows the theme: so does the title.
    knob->titleLabel.removeColour (juce::Label::textColourId);
    knob->getSlider().setTooltip (tooltip);
    return *knob;
}

void ReverbPanel::buildSoundKnobs()
{
    const auto& row = ReverbFactoryPresets::rows[(size_t) startRow];
    auto& decay = addSoundKnob (decayKnob, "DECAY", 1.0, row.room,
                                "Reverb decay / room size - higher gives a bigger, longer tail.");
    auto& damp = addSoundKnob (dampKnob, "DAMP", 1.0, row.damp,
                               "High-frequency damping - higher makes the tail darker as highs decay faster.");
    auto& wet = addSoundKnob (wetKnob, "WET", 1.0, row.wet, "Reverb wet level - how much reverberated signal is mixed in.");
    auto& width = addSoundKnob (widthKnob, "WIDTH", 1.0, row.width,
                                "Stereo width of the reverb tail - low = narrow/mono, high = wide.");
    auto& chirp = addSoundKnob (chirpKnob, "CHIRP", maxDispersion, row.dispersion,
                                "Spring dispersion - the metallic chirp / 'boing' of the Duke Malvern spring tank");
    chirp.setValueFormatter ([] (double v) { return juce::String (v / maxDispersion, 2); });

    decay.getSlider().onValueChange = [this, &decay] {
        reverb.setRoomSize ((float) decay.getSlider().getValue());
        factoryRowHeard = false;
        decay.updateValueLabel();
    };
    damp.getSlider().onValueChange = [this, &damp] {
        reverb.setDamping ((float) damp.getSlider().getValue());
        factoryRowHeard = false;
        damp.updateValueLabel();
    };
    wet.getSlider().onValueChange = [this, &wet] {
        reverb.wetLevel.store ((float) wet.getSlider().getValue());
        factoryRowHeard = false;
        wet.updateValueLabel();
    };
    width.getSlider().onValueChange = [this, &width] {
        reverb.width.store ((float) width.getSlider().getValue());
        factoryRowHeard = false;
        width.updateValueLabel();
    };
    chirp.getSlider().onValueChange = [this, &chirp] {
        reverb.dispersion.store (juce::jlimit (0.0f, maxDispersion, (float) chirp.getSlider().getValue()));
        factoryRowHeard = false;
        chirp.updateValueLabel();
    };
    for (auto* knob : { &decay, &damp, &wet, &width, &chirp })
        knob->updateValueLabel();
}

void ReverbPanel::buildFilterKnobs()
{
    filterKnob = std::make_unique<BareKnob> (-1.0, 1.0, 0.0);
    filterKnob->setValueFormatter ([this] (double k) { return formatFilterValue (k); });
    filterKnob->getSlider().setTooltip ("Output filter frequency - sweeps the reverb tone filter (low-pass on the left, "
                                        "high-pass on the right in MORPH mode).");
    filterKnob->getSlider().onValueChange = [this] { applyOutputFilter(); };
    filterKnob->setDotsStyle (0);

    qKnob = std::make_unique<BareKnob> (DeckFilter::minResonance, DeckFilter::maxResonance, DeckFilter::defaultResonance);
    qKnob->getSlider().setSkewFactorFromMidPoint (1.5);
    qKnob->getSlider().setValue (DeckFilter::defaultResonance, juce::dontSendNotification);
    qKnob->getSlider().setTooltip ("Output filter Q: 0.1=flat, 0.707=Butterworth, 10=resonant");
    qKnob->getSlider().onValueChange = [this] { qMoved(); };
    qKnob->setDotsStyle (0);
}

void ReverbPanel::addChildrenInOrder()
{
    for (auto* c : std::initializer_list<juce::Component*> {
             &onButton, &send1Button, &send2Button, &bandLowButton, &bandMidButton, &bandHighButton, &saveButton,
             &loadButton, &initButton, &presetButton, &prevPresetButton, &nextPresetButton, decayKnob.get(),
             dampKnob.get(), wetKnob.get(), widthKnob.get(), chirpKnob.get(), filterKnob.get(), qKnob.get(),
             &morphButton, &lpButton, &hpButton, &cutoffLabel, &outputFilterLabel, &qLabel, &qValueLabel, &levelMeter,
             &stepButton })
        addAndMakeVisible (c);
}

// The engine starts from sounds of its own: the panel's start row is written so
// that what is shown is what is heard. The output filter's cutoff stays.
void ReverbPanel::writeStartValues()
{
    reverb.outputFilter.setResonance (DeckFilter::defaultResonance);
    reverb.outputFilter.setEnabled (false);
    factoryIndex = startRow;
    applyFactoryPresetValues (startRow);
    showFactoryPresetValues (startRow);
}

//==============================================================================

void ReverbPanel::onClicked()
{
    const auto on = onButton.getToggleState();
    reverb.enabled.store (on);
    showOn (on);
}

void ReverbPanel::showOn (bool on)
{
    // Dimmed, not disabled: every control stays live while the reverb is off.
    setAlpha (on ? 1.0f : reverbDimmedAlpha);
}

void ReverbPanel::bandClicked()
{
    reverb.bandLow.store (bandLowButton.getToggleState());
    reverb.bandMid.store (bandMidButton.getToggleState());
    reverb.bandTop.store (bandHighButton.getToggleState());
    reverb.updateSendBandFilter();
}

void ReverbPanel::qMoved()
{
    const auto q = juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance, (float) qKnob->getSlider().getValue());
    reverb.outputFilter.setResonance (q);
    qValueLabel.setText (juce::String (q, 2), juce::dontSendNotification);
}

void ReverbPanel::stepClicked()
{
    stepOn = stepButton.getToggleState();
    updateFilterStepping();
    applyOutputFilter();
}

void ReverbPanel::resetToInit()
{
    const auto& row = ReverbFactoryPresets::rows[(size_t) startRow];
    reverb.resetToDefaults();
    reverb.dispersion.store (row.dispersion);
    factoryRowHeard = false;
    showSoundValues (row.room, row.damp, row.wet, row.width, row.dispersion);
    bandLowButton.setToggleState (false, juce::dontSendNotification);
    bandMidButton.setToggleState (true, juce::dontSendNotification);
    bandHighButton.setToggleState (true, juce::dontSendNotification);
    onButton.setToggleState (true, juce::dontSendNotification);
    reverb.enabled.store (true);
    showOn (true);
}

void ReverbPanel::showSoundValues (float room, float damp, float wet, float width, float dispersion)
{
    const std::pair<KnobComponent*, double> knobs[] = {
        { decayKnob.get(), shownValue (room, decayKnob->getSlider().getValue()) },
        { dampKnob.get(), shownValue (damp, dampKnob->getSlider().getValue()) },
        { wetKnob.get(), shownValue (wet, wetKnob->getSlider().getValue()) },
        { widthKnob.get(), shownValue (width, widthKnob->getSlider().getValue()) },
        { chirpKnob.get(), shownValue (dispersion, chirpKnob->getSlider().getValue()) },
    };
    for (auto [knob, value] : knobs)
    {
        knob->getSlider().setValue (value, juce::dontSendNotification);
        knob->updateValueLabel();
    }
}

void ReverbPanel::showFirstLaunch()
{
    factoryIndex = startRow;
    factoryRowHeard = true;
    presetName.clear();
    showPresetName();
    syncFromEngine();
}

void ReverbPanel::syncFromEngine()
{
    showSoundValues (reverb.roomSize.load(), reverb.damping.load(), reverb.wetLevel.load(), reverb.width.load(),
                     reverb.dispersion.load());
    const std::pair<juce::Button*, bool> toggles[] = {
        { &send1Button, reverb.send1.load() },       { &send2Button, reverb.send2.load() },
        { &bandLowButton, reverb.bandLow.load() },   { &bandMidButton, reverb.bandMid.load() },
        { &bandHighButton, reverb.bandTop.load() },  { &onButton, reverb.enabled.load() },
    };
    for (auto [button, state] : toggles)
        button->setToggleState (state, juce::dontSendNotification);
    showOn (reverb.enabled.load());

    const auto q = juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance,
                                 (float) shownValue (reverb.outputFilter.resonance, DeckFilter::defaultResonance));
    qKnob->getSlider().setValue (q, juce::dontSendNotification);
    qValueLabel.setText (juce::String (q, 2), juce::dontSendNotification);
    showFilterFromEngine();
    repaint();
}

void ReverbPanel::timerCallback()
{
    send1Button.setToggleState (reverb.send1.load(), juce::dontSendNotification);
    send2Button.setToggleState (reverb.send2.load(), juce::dontSendNotification);
    const auto level = levelSource ? levelSource() : 0.0f;
    levelMeter.setLevels (level, level);
    stripRepaint.update (*this, expanded,
                         { send1Button.getToggleState() || send2Button.getToggleState(), litFoldedSegments (level),
                           { reverb.roomSize.load(), reverb.damping.load(), reverb.wetLevel.load() } },
                         levelBarArea(), summaryArea());
}

juce::Component* ReverbPanel::findControlForParam (const juce::String& suffix)
{
    const std::pair<const char*, juce::Component*> controls[] = {
        { "mix", wetKnob.get() },       { "room", decayKnob.get() },    { "damp", dampKnob.get() },
        { "width", widthKnob.get() },   { "disp", chirpKnob.get() },    { "filt", filterKnob.get() },
        { "filtq", qKnob.get() },       { "band_low", &bandLowButton }, { "band_mid", &bandMidButton },
        { "band_top", &bandHighButton }, { "filt_step", &stepButton },
    };
    for (const auto& [name, control] : controls)
        if (suffix == name)
            return control;
    return nullptr;
}
