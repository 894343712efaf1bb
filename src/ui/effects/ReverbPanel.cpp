// The reverb panel's construction and its controls' actions: every knob and
// button calls the reverb's controls, which write the engine and tell every
// view, this panel among them. The output filter's face is in ReverbPanelFilter.cpp.

#include "ui/effects/ReverbPanel.h"

#include "controls/ReverbFactoryPresets.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// Connects the widgets to the shared controls object and mirrors that object's state back onto
// them. Both constructors end in build(), which makes the widgets, writes the start values and
// only then registers as a listener. From then on a turned knob or a click goes out through a
// setter on `controls`, and changes come back through reverbChanged(), which sets sliders, toggles
// and texts without notifications so the two directions cannot chase each other. Apart from that,
// a timer tick polls the sends and the level.
constexpr int meterTickMs = 66;
constexpr float reverbDimmedAlpha = 0.4f;
constexpr float meterSegmentPitch = 5.0f;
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
        // The base class still has both labels, and updateValueLabel() is still called on the
        // filter knob, so they are hidden here rather than removed.
        titleLabel.setVisible (false);
        valueLabel.setVisible (false);
    }

    void resized() override { getSlider().setBounds (getLocalBounds()); }
    // Left empty so that none of the base class's own painting appears; the slider is a child
    // component and still draws itself.
    void paint (juce::Graphics&) override {}
};

// A value the engine holds, or `fallback` where a session or MIDI left something
// no knob can show.
double shownValue (float value, double fallback)
{
    // Only NaN and the infinities are replaced. A finite value outside the knob's range passes
    // through and the JUCE slider clamps it: 1.7 on a 0 to 1 knob shows as 1.0.
    return std::isfinite (value) ? (double) value : fallback;
}
}   // namespace

// `ownControls` is declared before `controls` in the class, so it is built first and the reference
// binds to a live object. Swapping the two declarations would dereference a pointer that is not
// built yet.
ReverbPanel::ReverbPanel (SpringReverb& springReverb)
    : ownControls (std::make_unique<ReverbControls> (springReverb)),
      controls (*ownControls),
      reverb (springReverb)
{
    build();
}

// `ownControls` stays null here. The destructor calls into `controls`, so the object passed in has
// to live longer than the panel.
ReverbPanel::ReverbPanel (ReverbControls& reverbControls)
    : controls (reverbControls),
      reverb (reverbControls.reverb())
{
    build();
}

// The engine starts from sounds of its own: the start row is written so that
// what is shown is what is heard. The output filter's cutoff stays.
void ReverbPanel::build()
{
    buildButtons();
    buildLabels();
    levelMeter.segmentHeight = meterSegmentPitch;
    buildPresetControls();
    startTimer (meterTickMs);
    buildSoundKnobs();
    buildFilterKnobs();
    // Takes the raw pointers of the knobs, so it has to follow the two calls that make them.
    addChildrenInOrder();
    // presetMenu holds a reference to this unique_ptr, not to the object in it. It could therefore
    // be bound while the pointer was still empty, and it uses whatever the pointer holds when a
    // menu or chooser is opened.
    presetDialogs = PresetDialogs::makeWindowed (*this);
    // Written before the panel registers, so this write does not call back into it; the direct
    // reverbChanged() below then shows the result in one pass.
    controls.writeStartValues();
    controls.addListener (this);
    reverbChanged (controls);
}

ReverbPanel::~ReverbPanel()
{
    // Runs while the knobs and the panel's own controls, if it has them, are still alive, since
    // members are destroyed after this body. Shared controls would otherwise keep telling a panel
    // that is gone.
    controls.removeListener (this);
    stopTimer();
}

void ReverbPanel::buildButtons()
{
    onButton.setButtonText ("REVERB");
    onButton.setComponentID ("reverb_on");
    onButton.setTooltip ("Enable/disable the spring reverb effect");
    onButton.onClick = [this] { controls.setOn (onButton.getToggleState()); };

    const std::pair<juce::TextButton*, const char*> bands[] = { { &bandLowButton, "LOW" },
                                                                { &bandMidButton, "MID" },
                                                                { &bandHighButton, "HIGH" } };
    for (int band = 0; band < 3; ++band)
    {
        auto [button, name] = bands[band];
        button->setTooltip ("Send the " + juce::String (name) + " crossover band into the reverb.");
        // `b = button` copies the pointer because C++17 does not let a lambda capture a structured
        // binding by its plain name. The band numbers 0, 1 and 2 are the ones reverbChanged()
        // passes to bandOn().
        button->onClick = [this, band, b = button] { controls.setBand (band, b->getToggleState()); };
    }
    // With this set, JUCE flips the toggle before it calls onClick, which is why the handlers can
    // pass getToggleState() on as the new state.
    for (auto* b : { &onButton, &send1Button, &send2Button, &bandLowButton, &bandMidButton, &bandHighButton, &stepButton })
        b->setClickingTogglesState (true);
    for (auto* b : { &onButton, &presetButton, &bandLowButton, &bandMidButton, &bandHighButton })
        b->setTriggeredOnMouseDown (true);

    stepButton.setTooltip ("Stepped filter - jump between fixed filter points instead of a smooth sweep.");
    stepButton.setColour (juce::TextButton::textColourOffId, juce::Colour (stepTextOff));
    stepButton.setColour (juce::TextButton::textColourOnId, juce::Colour (stepTextOn));
    stepButton.onClick = [this] { controls.setStepped (stepButton.getToggleState()); };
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
    // Placeholders: the reverbChanged() at the end of build() replaces both texts. "0.71" is a Q
    // of 0.707 at two decimals.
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

// Makes a knob that runs from 0 to `maximum` and stores it in the member passed as `knob`. The
// returned reference is to that same object, so it is good only as long as the member keeps it.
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
    const auto& row = ReverbFactoryPresets::rows[(size_t) ReverbControls::startRow];
    auto& decay = addSoundKnob (decayKnob, "DECAY", 1.0, row.room,
                                "Reverb decay / room size - higher gives a bigger, longer tail.");
    auto& damp = addSoundKnob (dampKnob, "DAMP", 1.0, row.damp,
                               "High-frequency damping - higher makes the tail darker as highs decay faster.");
    auto& wet = addSoundKnob (wetKnob, "WET", 1.0, row.wet, "Reverb wet level - how much reverberated signal is mixed in.");
    auto& width = addSoundKnob (widthKnob, "WIDTH", 1.0, row.width,
                                "Stereo width of the reverb tail - low = narrow/mono, high = wide.");
    auto& chirp = addSoundKnob (chirpKnob, "CHIRP", maxDispersion, row.dispersion,
                                "Spring dispersion - the metallic chirp / 'boing' of the Duke Malvern spring tank");
    // The slider runs up to maxDispersion, but the readout is a fraction of it: half of the
    // maximum reads "0.50" and the top "1.00". The setter still gets the unscaled slider value.
    chirp.setValueFormatter ([] (double v) { return juce::String (v / maxDispersion, 2); });

    // Plain functions rather than member pointers: GCC's sanitizer build takes a
    // member pointer captured in a lambda for uninitialised and stops the build.
    using Write = void (*) (ReverbControls&, float);
    // Pairs a knob with the setter it drives. A further sound knob needs a row here, and also in
    // showSoundValues(), addChildrenInOrder() and the two knob lists of the layout.
    const std::pair<KnobComponent*, Write> knobs[] = {
        { &decay, [] (ReverbControls& c, float v) { c.setRoom (v); } },
        { &damp, [] (ReverbControls& c, float v) { c.setDamping (v); } },
        { &wet, [] (ReverbControls& c, float v) { c.setWet (v); } },
        { &width, [] (ReverbControls& c, float v) { c.setWidth (v); } },
        { &chirp, [] (ReverbControls& c, float v) { c.setDispersion (v); } },
    };
    for (auto [knob, write] : knobs)
    {
        // Assigned after the knob has its start value, so building the panel writes nothing
        // through it. The captured pointer stays valid because the lambda lives in that knob's own
        // slider.
        knob->getSlider().onValueChange = [this, knob = knob, write = write] { write (controls, (float) knob->getSlider().getValue()); };
        // Comes after the formatter was set above, so the first CHIRP readout is already scaled.
        knob->updateValueLabel();
    }
}

void ReverbPanel::buildFilterKnobs()
{
    filterKnob = std::make_unique<BareKnob> (-1.0, 1.0, 0.0);
    // Turns the position into text through the controls' filter law, so the same position can read
    // differently in another mode.
    filterKnob->setValueFormatter ([this] (double k) { return formatFilterValue (k); });
    filterKnob->getSlider().setTooltip ("Output filter frequency - sweeps the reverb tone filter (low-pass on the left, "
                                        "high-pass on the right in MORPH mode).");
    filterKnob->getSlider().onValueChange = [this] { controls.setFilterPosition (filterKnob->getSlider().getValue()); };
    filterKnob->setDotsStyle (0);

    qKnob = std::make_unique<BareKnob> (DeckFilter::minResonance, DeckFilter::maxResonance, DeckFilter::defaultResonance);
    // Puts 1.5 at half travel, which gives the low Q values more of the turn. Over the 0.1 to 10
    // named in the tooltip, an unskewed knob would stand at 5.05 there.
    qKnob->getSlider().setSkewFactorFromMidPoint (1.5);
    qKnob->getSlider().setValue (DeckFilter::defaultResonance, juce::dontSendNotification);
    qKnob->getSlider().setTooltip ("Output filter Q: 0.1=flat, 0.707=Butterworth, 10=resonant");
    qKnob->getSlider().onValueChange = [this] { controls.setResonance ((float) qKnob->getSlider().getValue()); };
    qKnob->setDotsStyle (0);
}

void ReverbPanel::addChildrenInOrder()
{
    // JUCE puts later children in front of earlier ones, so STEP, the last in the list, starts on
    // top.
    for (auto* c : std::initializer_list<juce::Component*> {
             &onButton, &send1Button, &send2Button, &bandLowButton, &bandMidButton, &bandHighButton, &saveButton,
             &loadButton, &initButton, &presetButton, &prevPresetButton, &nextPresetButton, decayKnob.get(),
             dampKnob.get(), wetKnob.get(), widthKnob.get(), chirpKnob.get(), filterKnob.get(), qKnob.get(),
             &morphButton, &lpButton, &hpButton, &cutoffLabel, &outputFilterLabel, &qLabel, &qValueLabel, &levelMeter,
             &stepButton })
        addAndMakeVisible (c);
}

//==============================================================================

void ReverbPanel::showOn (bool on)
{
    // Dimmed, not disabled: every control stays live while the reverb is off.
    setAlpha (on ? 1.0f : reverbDimmedAlpha);
}

void ReverbPanel::resetToInit()
{
    controls.resetToInit();
}

void ReverbPanel::showSoundValues (float room, float damp, float wet, float width, float dispersion)
{
    // The fallback is the knob's present position, so a non-finite engine value leaves that knob
    // where it stands.
    const std::pair<KnobComponent*, double> knobs[] = {
        { decayKnob.get(), shownValue (room, decayKnob->getSlider().getValue()) },
        { dampKnob.get(), shownValue (damp, dampKnob->getSlider().getValue()) },
        { wetKnob.get(), shownValue (wet, wetKnob->getSlider().getValue()) },
        { widthKnob.get(), shownValue (width, widthKnob->getSlider().getValue()) },
        { chirpKnob.get(), shownValue (dispersion, chirpKnob->getSlider().getValue()) },
    };
    // A knob already on the value (the one the performer turned) stays where it
    // is, so its readout keeps the value as set rather than as the float holds it.
    for (auto [knob, value] : knobs)
    {
        // Compared as floats because that is what the controls hand over. A knob at 0.3 and a
        // value of 0.3f differ as doubles (0.3 against about 0.30000001) but count as equal here,
        // so the knob keeps its 0.3.
        if ((float) knob->getSlider().getValue() != (float) value)
            knob->getSlider().setValue (value, juce::dontSendNotification);
        knob->updateValueLabel();
    }
}

void ReverbPanel::showFirstLaunch()
{
    controls.engineReset();
}

void ReverbPanel::syncFromEngine()
{
    controls.engineChanged();
}

void ReverbPanel::reverbChanged (const ReverbControls&)
{
    // Reads the member rather than the argument; it is the object the panel registered with and
    // the one build() passes in.
    showSoundValues (controls.room(), controls.damping(), controls.wet(), controls.width(),
                     controls.dispersion());
    const std::pair<juce::Button*, bool> toggles[] = {
        { &send1Button, controls.sendOn (0) },
        { &send2Button, controls.sendOn (1) },
        { &bandLowButton, controls.bandOn (0) },
        { &bandMidButton, controls.bandOn (1) },
        { &bandHighButton, controls.bandOn (2) },
        { &onButton, controls.isOn() },
        { &stepButton, controls.stepped() },
    };
    // A notifying set would run onClick, which writes the state back to the controls in the middle
    // of showing it.
    for (auto [button, state] : toggles)
        button->setToggleState (state, juce::dontSendNotification);
    showOn (controls.isOn());

    const auto q = controls.resonance();
    // The same float comparison as in showSoundValues(), so a Q just set by hand is not replaced
    // by its rounded float.
    if ((float) qKnob->getSlider().getValue() != q)
        qKnob->getSlider().setValue (q, juce::dontSendNotification);
    // Uses the controls' Q rather than the slider's, which is limited to the knob's range.
    qValueLabel.setText (juce::String (q, 2), juce::dontSendNotification);
    showFilter();
    showPresetName();
    // Covers what the panel draws itself, such as the folded summary, which setting the child
    // components does not refresh.
    repaint();
}

void ReverbPanel::timerCallback()
{
    // Polled here as well as in reverbChanged(), so a send switched without a notification still
    // shows at the next tick, about 66 ms later at most.
    send1Button.setToggleState (controls.sendOn (0), juce::dontSendNotification);
    send2Button.setToggleState (controls.sendOn (1), juce::dontSendNotification);
    // Without a source the level is 0. It is read once, so the meter and the folded strip show the
    // same value.
    const auto level = levelSource ? levelSource() : 0.0f;
    levelMeter.setLevels (level, level);
    // The level goes in as a number of lit segments, so a change too small to light or clear a
    // segment leaves that part of the state equal.
    stripRepaint.update (*this, expanded,
                         { send1Button.getToggleState() || send2Button.getToggleState(), litFoldedSegments (level), { controls.room(), controls.damping(), controls.wet() } },
                         levelBarArea(), summaryArea());
}

juce::Component* ReverbPanel::findControlForParam (const juce::String& suffix)
{
    // The suffixes do not all follow the captions: "mix" is the WET knob, "room" is DECAY and
    // "band_top" is the HIGH button.
    const std::pair<const char*, juce::Component*> named[] = {
        { "mix", wetKnob.get() },
        { "room", decayKnob.get() },
        { "damp", dampKnob.get() },
        { "width", widthKnob.get() },
        { "disp", chirpKnob.get() },
        { "filt", filterKnob.get() },
        { "filtq", qKnob.get() },
        { "band_low", &bandLowButton },
        { "band_mid", &bandMidButton },
        { "band_top", &bandHighButton },
        { "filt_step", &stepButton },
    };
    // The whole suffix has to match, so "filt" does not catch "filtq" or "filt_step" and the order
    // of the rows does not matter.
    for (const auto& [name, control] : named)
        if (suffix == name)
            return control;
    return nullptr;
}
