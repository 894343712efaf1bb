// The equaliser panel's control actions, its refresh from the engine, INIT,
// the mode, the factory rows and the learn lookup.

#include "ui/effects/EQPanel.h"

#include "ui/effects/EqFactoryPresets.h"
#include "ui/effects/PresetFiles.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr float poweredAlpha = 1.0f, bypassedAlpha = 0.4f;

// A refresh never puts a value that is not finite into a control.
void showValue (juce::Slider& slider, double value)
{
    if (std::isfinite (value))
        slider.setValue (value, juce::dontSendNotification);
}

// The index that follows `prefix` in a learn suffix ("gain_3" -> 3), or -1.
int indexAfter (const juce::String& suffix, const juce::String& prefix, int count)
{
    if (! suffix.startsWith (prefix))
        return -1;
    const auto digits = suffix.substring (prefix.length());
    if (digits.isEmpty() || digits.length() > 2 || ! digits.containsOnly ("0123456789"))
        return -1;
    const auto index = digits.getIntValue();
    return index < count ? index : -1;
}
} // namespace

//==============================================================================
// What each control does when it moves.

void EQPanel::gainMoved (int band)
{
    auto& s = strips[(size_t) band];
    eq.setBandGain (band, (float) s.gainKnob.getValue());
    s.gainValueLabel.setText (formatGainDb (s.gainKnob.getValue()), juce::dontSendNotification);
}

void EQPanel::frequencyMoved (int band)
{
    auto& s = strips[(size_t) band];
    eq.setBandFrequency (band, (float) s.freqKnob.getValue());
    s.freqValueLabel.setText (formatFrequency (s.freqKnob.getValue()), juce::dontSendNotification);
}

void EQPanel::qMoved (int band)
{
    auto& s = strips[(size_t) band];
    eq.setBandQ (band, (float) s.qKnob.getValue());
    s.qValueLabel.setText (juce::String (s.qKnob.getValue(), 2), juce::dontSendNotification);
}

void EQPanel::refreshStripLabels (int band)
{
    auto& s = strips[(size_t) band];
    s.gainValueLabel.setText (formatGainDb (s.gainKnob.getValue()), juce::dontSendNotification);
    s.freqValueLabel.setText (formatFrequency (s.freqKnob.getValue()), juce::dontSendNotification);
    s.qValueLabel.setText (juce::String (s.qKnob.getValue(), 2), juce::dontSendNotification);
}

void EQPanel::bandSwitchClicked (int band)
{
    eq.setBandEnabled (band, strips[(size_t) band].enableButton.getToggleState());
    repaint();
}

void EQPanel::graphicMoved (int band)
{
    const auto value = graphicSliders[(size_t) band].getValue();
    eq.setGraphicGain (band, (float) value);
    graphicLabels[(size_t) band].setText (signedGainText (value), juce::dontSendNotification);
    repaint();
}

void EQPanel::powerClicked()
{
    const auto on = powerButton.getToggleState();
    eq.enabled.store (on);
    showPower (on);
}

void EQPanel::showPower (bool on)
{
    setAlpha (on ? poweredAlpha : bypassedAlpha);
}

//==============================================================================
// Mode, refresh and INIT.

void EQPanel::selectMode (bool graphic)
{
    takeMode (graphic);
    resized();
    repaint();
}

void EQPanel::takeMode (bool graphic)
{
    graphicMode = graphic;
    eq.graphicMode = graphic;
    showMode (graphic);
}

void EQPanel::showMode (bool graphic)
{
    (graphic ? graphicButton : parametricButton).setToggleState (true, juce::dontSendNotification);
    modeSwitch.isGraphic = graphic;
    modeSwitch.repaint();
}

void EQPanel::syncFromEngine()
{
    for (int band = 0; band < numBands; ++band)
    {
        const auto& record = eq.bands[(size_t) band];
        auto& s = strips[(size_t) band];
        showValue (s.gainKnob, record.gainDb);
        showValue (s.freqKnob, record.frequencyHz);
        showValue (s.qKnob, record.q);
        s.enableButton.setToggleState (record.enabled, juce::dontSendNotification);
        refreshStripLabels (band);
    }
    for (int k = 0; k < numGraphicBands; ++k)
    {
        showValue (graphicSliders[(size_t) k], eq.graphicGainsDb[(size_t) k]);
        graphicLabels[(size_t) k].setText (signedGainText (graphicSliders[(size_t) k].getValue()), juce::dontSendNotification);
    }
    const auto on = eq.enabled.load();
    powerButton.setToggleState (on, juce::dontSendNotification);
    showPower (on);

    const auto modeChanged = graphicMode != eq.graphicMode;
    graphicMode = eq.graphicMode;
    showMode (graphicMode);
    if (modeChanged)
        resized();
    repaint();
}

void EQPanel::resetToInit()
{
    presetName.clear();
    showPresetName();
    if (graphicMode)
    {
        for (int k = 0; k < numGraphicBands; ++k)
        {
            eq.setGraphicGain (k, 0.0f);
            graphicSliders[(size_t) k].setValue (0.0, juce::dontSendNotification);
            graphicLabels[(size_t) k].setText ("0.0", juce::dontSendNotification);
        }
        repaint();
        return;
    }
    for (int band = 0; band < numBands; ++band)
    {
        auto& s = strips[(size_t) band];
        eq.setBandGain (band, 0.0f);
        s.gainKnob.setValue (0.0, juce::dontSendNotification);
        s.gainValueLabel.setText ("+0.0 dB", juce::dontSendNotification);
        const auto defaultHz = bandTable[(size_t) band].defaultHz;
        eq.setBandFrequency (band, (float) defaultHz);
        s.freqKnob.setValue (defaultHz, juce::sendNotificationSync);
        eq.setBandQ (band, defaultQ);
        s.qKnob.setValue (defaultQ, juce::sendNotificationSync);
    }
    powerButton.setToggleState (true, juce::dontSendNotification);
    eq.enabled.store (true);
    showPower (true);
    repaint();
}

//==============================================================================
// Factory rows.

void EQPanel::stepFactoryPreset (int direction)
{
    const auto rows = graphicMode ? EqFactoryPresets::numGraphicRows : EqFactoryPresets::numParametricRows;
    const auto current = std::max (factoryIndex, 0);
    applyFactoryPreset (graphicMode, (current + direction + rows) % rows);
}

void EQPanel::applyFactoryPreset (bool graphic, int index)
{
    const auto rows = graphic ? EqFactoryPresets::numGraphicRows : EqFactoryPresets::numParametricRows;
    if (index < 0 || index >= rows)
        return;
    if (graphic)
        applyGraphicRow (index);
    else
        applyParametricRow (index);
    factoryIndex = index;
    afterPresetRecall (graphic ? EqFactoryPresets::graphicRows[(size_t) index].name
                               : EqFactoryPresets::parametricRows[(size_t) index].name);
}

// Controls move with notification, so each one's action writes the engine; a
// control already at the row's value stays silent, and the engine holds that
// value already.
void EQPanel::applyGraphicRow (int index)
{
    takeMode (true);
    const auto& row = EqFactoryPresets::graphicRows[(size_t) index];
    for (int k = 0; k < numGraphicBands; ++k)
        graphicSliders[(size_t) k].setValue (row.gainsDb[(size_t) k], juce::sendNotificationSync);
}

void EQPanel::applyParametricRow (int index)
{
    takeMode (false);
    const auto& row = EqFactoryPresets::parametricRows[(size_t) index];
    for (int band = 0; band < numBands; ++band)
    {
        auto& s = strips[(size_t) band];
        const auto& values = row.bands[(size_t) band];
        if (! s.enableButton.getToggleState())
            s.enableButton.setToggleState (true, juce::sendNotificationSync);
        s.freqKnob.setValue (values.frequencyHz, juce::sendNotificationSync);
        s.qKnob.setValue (values.q, juce::sendNotificationSync);
        s.gainKnob.setValue (values.gainDb, juce::sendNotificationSync);
    }
}

void EQPanel::afterPresetRecall (const juce::String& name)
{
    presetName = name;
    resized();
    repaint();
    showPresetName();
}

void EQPanel::showPresetName()
{
    presetButton.setButtonText (presetName.isEmpty() ? juce::String ("PRESET") : shortenPresetName (presetName));
}

//==============================================================================

juce::Component* EQPanel::findControlForParam (const juce::String& suffix)
{
    if (suffix == "enable")
        return &powerButton;
    if (const auto n = indexAfter (suffix, "gain_", numBands); n >= 0)
        return &strips[(size_t) n].gainKnob;
    if (const auto n = indexAfter (suffix, "freq_", numBands); n >= 0)
        return &strips[(size_t) n].freqKnob;
    if (const auto n = indexAfter (suffix, "q_", numBands); n >= 0)
        return &strips[(size_t) n].qKnob;
    if (const auto n = indexAfter (suffix, "ben_", numBands); n >= 0)
        return &strips[(size_t) n].enableButton;
    if (const auto k = indexAfter (suffix, "geq_", numGraphicBands); k >= 0)
        return &graphicSliders[(size_t) k];
    return nullptr;
}
