// The equaliser panel's tables and construction: every child built, styled and
// wired, in the order that decides which lies above which.

#include "ui/effects/EQPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// Builds the panel's child controls and joins each one to the equaliser's controls. Every slider
// starts at its value without a notification, and its change handler then hands each later move to
// a setter in EqControls. Text typed into a label goes through the slider with a notification, so
// a typed value takes the same road as a drag. The order of construction matters: labels read the
// knobs, the trim knobs must exist before they are added as children, and the panel starts to
// listen only after the start bands have been written.
constexpr juce::uint32 editingBackground = 0xff020604, editingText = 0xffff9800, editingOutline = 0xff3a2d14,
                       editingHighlight = 0x40d49a1e;
constexpr juce::uint32 eqScreenColour = 0xff020604, eqArrowColour = 0xff0f0b05, arrowTextColour = 0xffff9800;

// The switch to kHz is at 1000 exactly: 1000 gives "1.0 kHz" and 12500 gives "12.5 kHz". Below
// that the fraction is cut off, not rounded, so 999.9 gives "999 Hz".
juce::String wholeHzOrKhz (double hz)
{
    return hz >= 1000.0 ? juce::String (hz / 1000.0, 1) + " kHz" : juce::String ((int) hz) + " Hz";
}

// Shared by the strip readouts and the graphic labels; the latter pass an empty name. The text is
// set without a notification, since a label's change handler treats new text as typed input.
void styleValueLabel (juce::Label& label, const juce::String& name, const juce::String& text, float height)
{
    label.setName (name);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (makeMonoFont (height, false));
    label.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (editingBackground));
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (editingOutline));
    // Double-click opens the editor; losing the focus keeps what was typed.
    label.setEditable (false, true, false);
}

// A typed value: the editor opens on the slider's plain number, all selected;
// text that is not a finite number reads as 0; the result is clamped to the
// slider's range and set with notification, so the slider's action writes the
// engine. `reformat` then shows the value in the label's own format.
void attachTypedEntry (juce::Label& label, juce::Slider& slider, std::function<void()> reformat)
{
    // Both handlers keep references, so the label and its slider must live equally long and never
    // move; here both sit in fixed arrays of the same panel.
    label.onEditorShow = [&label, &slider] {
        if (auto* editor = label.getCurrentTextEditor())
        {
            editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (editingBackground));
            editor->setColour (juce::TextEditor::textColourId, juce::Colour (editingText));
            editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (editingOutline));
            editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (editingHighlight));
            // The label's formatted text with its unit gives way to the bare number with two
            // decimals: a Q of 0.7071 opens as "0.71". The false keeps the editor from reporting
            // this as a change by the user.
            editor->setText (juce::String (slider.getValue(), 2), false);
            editor->selectAll();
        }
    };
    label.onTextChange = [&label, &slider, reformat = std::move (reformat)] {
        // Unreadable text becomes 0 before the clamp below, so a gain slider goes flat, while a
        // slider whose range starts above 0 goes to its minimum.
        const auto typed = parseTypedKnobValue (label.getText()).value_or (0.0);
        // The notification is synchronous so that the slider's action has finished before the
        // label is rewritten. The label then shows the clamped value, not the typed one: on a
        // range of -12 to +12, "50" ends as 12.
        slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), typed), juce::sendNotificationSync);
        reformat();   // also when the value did not change and the slider stayed silent
    };
}

// Formatter for the trim knobs: 2.96 reads "+3.0 dB".
juce::String trimText (double dB)
{
    return EQPanel::signedGainText (dB) + " dB";
}
}   // namespace

// Index 6 holds 0 as a marker, not as a colour. An opaque black would be 0xff000000, so the marker
// cannot clash with a real entry. Code that reads this table directly has to handle the marker
// itself, as the two colour functions below do.
const std::array<juce::uint32, EQPanel::numBands> EQPanel::bandColours { { 0xffcc2020, 0xffcc2020, 0xffff9800, 0xffff9800,
                                                                           0xff40c060, 0xff40c060, 0, 0xff3c7fb8 } };

// The order is that of the trim index: entry 2, "MID", belongs to trimKnobs[2] and to setTrim (2,
// ...).
const std::array<const char*, EQPanel::numPairs> EQPanel::pairNames { { "SUB", "BASS", "MID", "HIGH" } };
const std::array<juce::uint32, EQPanel::numPairs> EQPanel::pairColours { { 0xffcc2020, 0xffff9800, 0xff40c060, 0xff80b0e0 } };

// Zero counts as positive, so a flat band gets a plus sign; a negative number brings its own minus
// from the conversion.
juce::String EQPanel::signedGainText (double dB)
{
    return (dB >= 0.0 ? "+" : "") + juce::String (dB, 1);
}

juce::Colour EQPanel::bandColour (int band)
{
    // A band outside the table takes the colour of the nearest end: -1 reads entry 0 and 8 reads
    // entry 7.
    const auto argb = bandColours[(size_t) juce::jlimit (0, numBands - 1, band)];
    // The palette is asked on each call instead of being copied into the table, so the marked band
    // follows the palette as it is at that moment.
    return juce::Colour (argb != 0 ? argb : Palette::getColour (Palette::text));
}

juce::Colour EQPanel::readoutColour (int band)
{
    // The wells behind the readouts are dark in every theme: a band that takes
    // the text colour reads as text on a dark slot does.
    const auto followsText = bandColours[(size_t) juce::jlimit (0, numBands - 1, band)] == 0;
    // The choice rests on the table's marker and not on the resulting colour, so a band with a
    // fixed colour keeps it even if the palette's text happens to be the same.
    return followsText ? textOnDarkSlot() : bandColour (band);
}

// Nothing here may reach the engine before writeStartBands(), which is why the build steps set
// their start values silently.
EQPanel::EQPanel (EqControls& eqControls)
    : controls (eqControls), eq (eqControls.equaliser())
{
    for (int band = 0; band < numBands; ++band)
    {
        // Knobs come first: the labels take their start text from the frequency knob and tie their
        // typed entry to all three.
        buildStripKnobs (band);
        buildStripLabels (band);
    }
    for (int pair = 0; pair < numPairs; ++pair)
        buildTrimKnob (pair);
    for (int band = 0; band < numGraphicBands; ++band)
        buildGraphicBand (band);
    buildHeader();
    addChildrenInOrder();
    // The preset menu is a member that was already constructed with this pointer while it was
    // still empty. Filling it here makes the dialogs available before any button can be pressed.
    presetDialogs = PresetDialogs::makeWindowed (*this);
    // The engine starts from bands of its own; without this a factory row that
    // matches a knob would leave the engine at a frequency the panel never showed.
    controls.writeStartBands();
    // Listening starts last, so whatever the controls tell during the write above does not come
    // back to a panel that already shows those values.
    controls.addListener (this);
}

EQPanel::~EQPanel()
{
    // The controls outlive the panel; without this they would go on calling a destroyed listener.
    controls.removeListener (this);
}

// In each block the range is set before the value, because a slider clamps a value to the range it
// has at that moment. The handlers capture the band number and look the strip up when they run.
void EQPanel::buildStripKnobs (int band)
{
    const auto& info = bandTable[(size_t) band];
    auto& s = strips[(size_t) band];
    const juce::String title (info.title), index (band);

    s.gainKnob.setSliderStyle (juce::Slider::LinearVertical);
    s.gainKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 means no steps, so the knob can stand on any value in the range.
    s.gainKnob.setRange (minGainDb, maxGainDb, 0.0);
    s.gainKnob.setValue (0.0, juce::dontSendNotification);
    s.gainKnob.setDoubleClickReturnValue (true, 0.0);
    s.gainKnob.setTooltip (title + " gain (-12 to +12 dB). Double-click to reset to 0.");
    s.gainKnob.onValueChange = [this, band] { controls.setBandGain (band, (float) strips[(size_t) band].gainKnob.getValue()); };

    s.freqKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.freqKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    s.freqKnob.setRange (info.minHz, info.maxHz, 0.0);
    // Needs the range set above, as the skew is worked out from both ends. With a range of 20 to
    // 1020 Hz and a middle of 120 Hz, for example, half the travel would cover the lowest 100 Hz,
    // where an even scale would have 520 Hz at its centre.
    s.freqKnob.setSkewFactorFromMidPoint (info.midHz);
    // The clamp keeps the start value inside the knob's own travel even if a table row names one
    // beyond it.
    s.freqKnob.setValue (juce::jlimit (info.minHz, info.maxHz, info.defaultHz), juce::dontSendNotification);
    s.freqKnob.setDoubleClickReturnValue (true, info.defaultHz);
    s.freqKnob.setTooltip (title + " center frequency (" + juce::String ((int) info.minHz) + " Hz - "
                           + wholeHzOrKhz (info.maxHz) + ")");
    s.freqKnob.onValueChange = [this, band] {
        controls.setBandFrequency (band, (float) strips[(size_t) band].freqKnob.getValue());
    };

    s.qKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.qKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    s.qKnob.setRange (minQ, maxQ, 0.0);
    s.qKnob.setValue (defaultQ, juce::dontSendNotification);
    s.qKnob.setDoubleClickReturnValue (true, defaultQ);
    s.qKnob.setTooltip (title + " bandwidth (Q). Low Q = wide/gentle, high Q = narrow/surgical.");
    s.qKnob.onValueChange = [this, band] { controls.setBandQ (band, (float) strips[(size_t) band].qKnob.getValue()); };
}

// Requires buildStripKnobs() for the same band. The component names end in the band number, so
// band 3 has "bn3", "gv3", "fv3" and "qv3".
void EQPanel::buildStripLabels (int band)
{
    const auto& info = bandTable[(size_t) band];
    auto& s = strips[(size_t) band];
    const juce::String title (info.title), index (band);

    s.titleLabel.setName ("bn" + index);
    s.titleLabel.setText (title, juce::dontSendNotification);
    s.titleLabel.setJustificationType (juce::Justification::centred);
    s.titleLabel.setFont (makeUiFont (11.0f, true));
    s.titleLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::accent)));

    styleValueLabel (s.gainValueLabel, "gv" + index, "+0.0 dB", 11.0f);
    // The start frequency differs from band to band, so this text is read from the knob.
    styleValueLabel (s.freqValueLabel, "fv" + index, formatFrequency (s.freqKnob.getValue()), 11.0f);
    styleValueLabel (s.qValueLabel, "qv" + index, "0.71", 11.0f);
    // The three entries share one refresh that rewrites all three readouts; the two whose knobs
    // did not move get the text of their present value again.
    attachTypedEntry (s.gainValueLabel, s.gainKnob, [this, band] { refreshStripLabels (band); });
    attachTypedEntry (s.freqValueLabel, s.freqKnob, [this, band] { refreshStripLabels (band); });
    attachTypedEntry (s.qValueLabel, s.qKnob, [this, band] { refreshStripLabels (band); });

    for (auto [caption, name, text] : { std::tuple (&s.freqCaption, "fl", "FREQ"), std::tuple (&s.qCaption, "ql", "Q") })
    {
        caption->setName (name + index);
        caption->setText (text, juce::dontSendNotification);
        caption->setJustificationType (juce::Justification::centred);
        caption->setFont (makeUiFont (9.0f, false));
        caption->setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::textdim)));
    }

    // Switched on without a notification, so the engine's own band switch is not written here.
    s.enableButton.setToggleState (true, juce::dontSendNotification);
    s.enableButton.setClickingTogglesState (true);
    s.enableButton.setTriggeredOnMouseDown (true);
    // Fully transparent: the button holds the state but draws nothing, so what a switched-off band
    // looks like is up to the panel's own painting.
    s.enableButton.setAlpha (0.0f);
    // The button has already flipped when this runs, so the state read here is the new one.
    s.enableButton.onClick = [this, band] {
        controls.setBandEnabled (band, strips[(size_t) band].enableButton.getToggleState());
    };
}

// Creates the knob that addChildrenInOrder() and showTrim() dereference, so it must have run for
// every pair before either of them.
void EQPanel::buildTrimKnob (int pair)
{
    auto& knob = trimKnobs[(size_t) pair];
    knob = makeKnob ({}, minGainDb, maxGainDb, 0.0);
    auto& slider = knob->getSlider();
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.setTooltip ("XOver " + juce::String (pairNames[(size_t) pair]) + " trim: +/-12 dB. Double-click to reset.");
    const auto id = "xover_trim_" + juce::String (pair);
    // The knob and the slider inside it carry the same id, so code holding either one reads, for
    // instance, "xover_trim_2" for MID.
    knob->setComponentID (id);
    slider.setComponentID (id);
    knob->setValueFormatter (trimText);
    slider.onValueChange = [this, pair] { controls.setTrim (pair, (float) trimKnobs[(size_t) pair]->getSlider().getValue()); };
}

void EQPanel::buildGraphicBand (int band)
{
    auto& slider = graphicSliders[(size_t) band];
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (minGainDb, maxGainDb, 0.0);
    slider.setValue (0.0, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.onValueChange = [this, band] { controls.setGraphicGain (band, (float) graphicSliders[(size_t) band].getValue()); };

    auto& label = graphicLabels[(size_t) band];
    // The start text has no sign, whereas a fader that has been moved back to zero reads "+0.0".
    styleValueLabel (label, {}, "0.0", 9.0f);
    // Rewriting without a notification matters here: this runs inside the label's own change
    // handler and would otherwise set it off again.
    attachTypedEntry (label, slider, [&label, &slider] {
        label.setText (signedGainText (slider.getValue()), juce::dontSendNotification);
    });
}

void EQPanel::buildHeader()
{
    powerButton.setClickingTogglesState (true);
    powerButton.setToggleState (true, juce::dontSendNotification);
    powerButton.setTooltip ("Enable/disable the parametric equaliser");
    powerButton.onClick = [this] { controls.setEnabled (powerButton.getToggleState()); };

    for (auto* b : { &parametricButton, &graphicButton })
    {
        // Turning one of the two on turns the other off once they share a parent, so showMode()
        // needs to set only the chosen one. The number only has to differ from that of other
        // groups among the panel's children.
        b->setRadioGroupId (99);
        b->setClickingTogglesState (true);
    }
    // No notification, so the start state does not count as a mode choice and selectMode() is not
    // called.
    parametricButton.setToggleState (true, juce::dontSendNotification);
    parametricButton.setTooltip ("Parametric EQ mode.");
    graphicButton.setTooltip ("Graphic EQ mode.");
    parametricButton.onClick = [this] { selectMode (false); };
    graphicButton.onClick = [this] { selectMode (true); };
    // The lever runs the button's action without clicking it, so the toggle states do not change
    // here; showMode() sets them when the controls report the mode. Both actions must be set,
    // since calling an empty function throws.
    modeSwitch.onChange = [this] (bool graphic) { (graphic ? graphicButton : parametricButton).onClick(); };

    initButton.setTooltip ("Reset the EQ to flat.");
    loadButton.setTooltip ("Load an EQ preset from disk.");
    saveButton.setTooltip ("Save the current EQ as a preset.");
    initButton.onClick = [this] { resetToInit(); };
    saveButton.onClick = [this] { chooseAndSavePreset(); };
    loadButton.onClick = [this] { chooseAndLoadPreset(); };
    buildPresetScreen();

    // These act on the press instead of the release.
    for (auto* b : { &powerButton, &parametricButton, &graphicButton, &initButton, &saveButton, &loadButton, &presetButton })
        b->setTriggeredOnMouseDown (true);
}

void EQPanel::buildPresetScreen()
{
    presetButton.setComponentID ("preset_screen");
    presetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (eqScreenColour));
    presetButton.setColour (juce::TextButton::textColourOffId, juce::Colour (Palette::getColour (Palette::green)));
    presetButton.setTooltip ("EQ preset menu.");
    // The button's caption doubles as the screen's text: showPresetName() replaces it when the
    // controls report a change of preset.
    presetButton.onClick = [this] { showPresetMenu(); };

    for (auto* arrow : { &prevPresetButton, &nextPresetButton })
    {
        arrow->setColour (juce::TextButton::buttonColourId, juce::Colour (eqArrowColour));
        arrow->setColour (juce::TextButton::textColourOffId, juce::Colour (arrowTextColour));
    }
    prevPresetButton.setTooltip ("Previous preset");
    nextPresetButton.setTooltip ("Next preset");
    prevPresetButton.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetButton.onClick = [this] { stepFactoryPreset (1); };
}

// A child added later lies above the earlier ones. Adding does not transfer ownership: the
// children remain members of the panel, and the trim knobs stay with their unique pointers.
void EQPanel::addChildrenInOrder()
{
    addAndMakeVisible (powerButton);
    for (auto& s : strips)
        for (auto* c : std::initializer_list<juce::Component*> { &s.gainKnob, &s.freqKnob, &s.qKnob, &s.titleLabel,
                                                                 &s.gainValueLabel, &s.freqValueLabel, &s.qValueLabel,
                                                                 &s.freqCaption, &s.qCaption, &s.enableButton })
            addAndMakeVisible (c);
    addAndMakeVisible (parametricButton);
    addAndMakeVisible (modeSwitch);
    for (auto& knob : trimKnobs)
        addAndMakeVisible (*knob);
    addAndMakeVisible (graphicButton);
    for (int k = 0; k < numGraphicBands; ++k)
    {
        // Slider and label are added in turn, so each label lies above its own fader.
        addAndMakeVisible (graphicSliders[(size_t) k]);
        addAndMakeVisible (graphicLabels[(size_t) k]);
    }
    // The list mixes two button classes, so the common base pointer has to be named; the compiler
    // could not deduce it.
    for (auto* c : std::initializer_list<juce::Component*> { &initButton, &presetButton, &prevPresetButton,
                                                             &nextPresetButton, &saveButton, &loadButton })
        addAndMakeVisible (c);
}
