// The equaliser panel's view of its controls: what the controls tell, shown
// without notifications; the refresh from the engine and the learn lookup.

#include "ui/effects/EQPanel.h"

#include "ui/effects/PresetFiles.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// Carries the equaliser's state to the screen. A change reported by the controls arrives in
// equaliserChanged(), which picks the affected sliders, switches and readouts and reads their
// values from the engine or the controls; syncFromEngine() does the same for the whole panel at
// once, trims excepted. Everything is set without notifications, so no slider or button action
// runs and a shown value is never written back. Readouts are formatted from the slider after it
// has moved, so text and knob agree. The lookup at the end turns a learn suffix into the panel's
// own control.
constexpr float poweredAlpha = 1.0f, bypassedAlpha = 0.4f;
// What INIT's flat face reads, as at start.
const juce::String flatGraphicText ("0.0"), flatGainText ("+0.0 dB");

// The index that follows `prefix` in a learn suffix ("gain_3" -> 3), or -1.
int indexAfter (const juce::String& suffix, const juce::String& prefix, int count)
{
    if (! suffix.startsWith (prefix))
        return -1;
    const auto digits = suffix.substring (prefix.length());
    // Checked before the conversion because getIntValue() would accept a number followed by other
    // text. "gain_", "gain_-1" and "gain_3x" are refused, while "gain_03" counts as 3.
    if (digits.isEmpty() || digits.length() > 2 || ! digits.containsOnly ("0123456789"))
        return -1;
    const auto index = digits.getIntValue();
    // With eight bands "gain_7" passes and "gain_8" gives -1.
    return index < count ? index : -1;
}
}   // namespace

//==============================================================================
// What the controls tell.

void EQPanel::equaliserChanged (const EqControls&, EqControls::Change change)
{
    using Part = EqControls::Part;
    // For band, graphic and trim changes the index goes straight into the arrays, so the sender
    // must keep it within the matching count.
    switch (change.part)
    {
        case Part::power:
            powerButton.setToggleState (controls.enabled(), juce::dontSendNotification);
            showPower (controls.enabled());
            break;
        case Part::gain:
        case Part::frequency:
        case Part::q:
            // Unfolded, the knob and label repaint themselves, so the panel need not.
            showBandValue (change.part, change.index);
            if (! expanded)
                repaint();   // the folded line lists the bands
            break;
        case Part::bandSwitch:
            strips[(size_t) change.index].enableButton.setToggleState (eq.bands[(size_t) change.index].enabled,
                                                                       juce::dontSendNotification);
            // The switch is transparent, so its own repaint would show nothing; the panel has to
            // redraw.
            repaint();
            break;
        case Part::graphic:
            showGraphic (change.index);
            repaint();
            break;
        case Part::mode:
            // The mode is stored before the layout runs. The panel's size has not changed, so
            // resized() must be called by hand.
            showMode (controls.graphicMode());
            resized();
            repaint();
            break;
        case Part::trim:
            showTrim (change.index);
            break;
        case Part::row:
            showValues (false);
            showMode (controls.graphicMode());
            [[fallthrough]];
        case Part::preset:
            resized();
            repaint();
            showPresetName();
            break;
        case Part::init:
            // This must precede the flat texts below: a fader coming from +3 dB is first given
            // "+0.0" here and then "0.0" by the loop. Only the labels of the face in use are
            // overwritten.
            showValues (false);
            for (int k = 0; k < numGraphicBands && graphicMode; ++k)
                graphicLabels[(size_t) k].setText (flatGraphicText, juce::dontSendNotification);
            for (int band = 0; band < numBands && ! graphicMode; ++band)
                strips[(size_t) band].gainValueLabel.setText (flatGainText, juce::dontSendNotification);
            powerButton.setToggleState (controls.enabled(), juce::dontSendNotification);
            showPower (controls.enabled());
            showPresetName();
            repaint();
            break;
        case Part::everything:
            syncFromEngine();
            // The reset names no preset any more.
            showPresetName();
            break;
    }
}

// A refresh never puts a value that is not finite into a control.
bool EQPanel::showValue (juce::Slider& slider, float value)
{
    // The clamp below would not stop a NaN, because every comparison with it is false and it would
    // pass through. The control keeps its last value instead.
    if (! std::isfinite (value))
        return false;
    const auto shown = juce::jlimit (slider.getMinimum(), slider.getMaximum(), (double) value);
    // Compared as floats because the engine stores floats and the slider doubles. A slider at 0.1
    // and an engine value of 0.1f differ as doubles, and without the casts the knob would be
    // nudged after its own move.
    if (static_cast<float> (slider.getValue()) == static_cast<float> (shown))
        return false;
    slider.setValue (shown, juce::dontSendNotification);
    return true;
}

// A part that is neither gain nor frequency is taken as Q. The readout is rewritten even when the
// knob did not move: if the user turned it, it already stands on the value but its text is still
// the old one.
void EQPanel::showBandValue (EqControls::Part part, int band)
{
    const auto& record = eq.bands[(size_t) band];
    auto& s = strips[(size_t) band];
    if (part == EqControls::Part::gain)
    {
        showValue (s.gainKnob, record.gainDb);
        s.gainValueLabel.setText (formatGainDb (s.gainKnob.getValue()), juce::dontSendNotification);
    }
    else if (part == EqControls::Part::frequency)
    {
        showValue (s.freqKnob, record.frequencyHz);
        s.freqValueLabel.setText (formatFrequency (s.freqKnob.getValue()), juce::dontSendNotification);
    }
    else
    {
        showValue (s.qKnob, record.q);
        s.qValueLabel.setText (juce::String (s.qKnob.getValue(), 2), juce::dontSendNotification);
    }
}

void EQPanel::showGraphic (int band)
{
    auto& slider = graphicSliders[(size_t) band];
    showValue (slider, eq.graphicGainsDb[(size_t) band]);
    graphicLabels[(size_t) band].setText (signedGainText (slider.getValue()), juce::dontSendNotification);
}

// Trims are read from the controls, not from the engine's bands.
void EQPanel::showTrim (int pair)
{
    auto& knob = *trimKnobs[(size_t) pair];
    showValue (knob.getSlider(), controls.trim (pair));
    knob.updateValueLabel();
}

void EQPanel::showValues (bool reformatAll)
{
    for (int band = 0; band < numBands; ++band)
    {
        const auto& record = eq.bands[(size_t) band];
        auto& s = strips[(size_t) band];
        // showValue() has to stand first in these conditions. With the operands swapped,
        // reformatAll would cut the test short and the knob would never be moved.
        if (showValue (s.gainKnob, record.gainDb) || reformatAll)
            s.gainValueLabel.setText (formatGainDb (s.gainKnob.getValue()), juce::dontSendNotification);
        if (showValue (s.freqKnob, record.frequencyHz) || reformatAll)
            s.freqValueLabel.setText (formatFrequency (s.freqKnob.getValue()), juce::dontSendNotification);
        if (showValue (s.qKnob, record.q) || reformatAll)
            s.qValueLabel.setText (juce::String (s.qKnob.getValue(), 2), juce::dontSendNotification);
        s.enableButton.setToggleState (record.enabled, juce::dontSendNotification);
    }
    for (int k = 0; k < numGraphicBands; ++k)
        if (showValue (graphicSliders[(size_t) k], eq.graphicGainsDb[(size_t) k]) || reformatAll)
            graphicLabels[(size_t) k].setText (signedGainText (graphicSliders[(size_t) k].getValue()),
                                               juce::dontSendNotification);
}

// Formats what the knobs hold without asking the engine; typed entry uses it after setting a knob.
void EQPanel::refreshStripLabels (int band)
{
    auto& s = strips[(size_t) band];
    s.gainValueLabel.setText (formatGainDb (s.gainKnob.getValue()), juce::dontSendNotification);
    s.freqValueLabel.setText (formatFrequency (s.freqKnob.getValue()), juce::dontSendNotification);
    s.qValueLabel.setText (juce::String (s.qKnob.getValue(), 2), juce::dontSendNotification);
}

void EQPanel::showPower (bool on)
{
    // The alpha applies to the panel with all its children, so a bypassed equaliser dims as a
    // whole but still takes input.
    setAlpha (on ? poweredAlpha : bypassedAlpha);
}

void EQPanel::showMode (bool graphic)
{
    // Setting one button is enough, as the radio group releases the other. The lever's state is a
    // plain field, so it needs its own repaint.
    graphicMode = graphic;
    (graphic ? graphicButton : parametricButton).setToggleState (true, juce::dontSendNotification);
    modeSwitch.isGraphic = graphic;
    modeSwitch.repaint();
}

void EQPanel::syncFromEngine()
{
    // Every readout is formatted anew, including those whose slider already stood on the engine's
    // value.
    showValues (true);
    const auto on = controls.enabled();
    powerButton.setToggleState (on, juce::dontSendNotification);
    showPower (on);

    // Taken before showMode() overwrites graphicMode; afterwards the two would always be equal and
    // the layout would never follow.
    const auto modeChanged = graphicMode != eq.graphicMode;
    showMode (eq.graphicMode);
    if (modeChanged)
        resized();
    repaint();
}

//==============================================================================

juce::Component* EQPanel::findControlForParam (const juce::String& suffix)
{
    // The returned pointer refers to a member of the panel and is valid only as long as the panel
    // lives.
    if (suffix == "enable")
        return &powerButton;
    if (const auto n = indexAfter (suffix, "gain_", numBands); n >= 0)
        return &strips[(size_t) n].gainKnob;
    if (const auto n = indexAfter (suffix, "freq_", numBands); n >= 0)
        return &strips[(size_t) n].freqKnob;
    // The prefix must open the suffix, so "freq_3" and "geq_3" do not match although both contain
    // "q_3".
    if (const auto n = indexAfter (suffix, "q_", numBands); n >= 0)
        return &strips[(size_t) n].qKnob;
    if (const auto n = indexAfter (suffix, "ben_", numBands); n >= 0)
        return &strips[(size_t) n].enableButton;
    // Two digits are needed here: "geq_30" is the last fader and "geq_31" falls through to null.
    if (const auto k = indexAfter (suffix, "geq_", numGraphicBands); k >= 0)
        return &graphicSliders[(size_t) k];
    return nullptr;
}
