// The siren panel driven by text id, as controller targets and sessions do:
// continuous ids move a knob (its own handler writes the voice), on/off ids set
// a button quietly and write the voice themselves, shape ids write the voice and
// then show everything it holds.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/SirenLadders.h"

#include <cmath>

namespace
{
constexpr int targetManualMode = 1, targetSweepMode = 2;
constexpr int pitchDestination = 1, amplitudeDestination = 4;

const char* const waveIds[] { "siren_wave_sine", "siren_wave_tri", "siren_wave_saw", "siren_wave_pulse" };
const char* const lfoIds[] { "siren_lfo_sine", "siren_lfo_tri", "siren_lfo_saw", "siren_lfo_pulse" };

int indexOf (const char* const (&ids)[4], const juce::String& id)
{
    for (int i = 0; i < 4; ++i)
        if (id == ids[i])
            return i;
    return -1;
}

// A continuous id: the knob it moves and the knob value for x in 0..1.
struct ContinuousTarget
{
    const char* id;
    std::unique_ptr<KnobComponent> SirenPanel::*knob;
    double (*value) (double x);
};

const ContinuousTarget continuousTargets[] {
    { "siren_pitch", &SirenPanel::pitchKnob, [] (double x) { return (double) nearestLadderStep (SirenPitchLadder, 30.0 + 2970.0 * x); } },
    { "siren_rate", &SirenPanel::modRateKnob, [] (double x) { return (double) nearestLadderStep (SirenRateLadder, 0.01 + 29.99 * x); } },
    { "siren_mod_depth", &SirenPanel::modDepthKnob, [] (double x) { return 48.0 * x; } },
    { "siren_tone", &SirenPanel::toneKnob, [] (double x) { return x; } },
    { "siren_glide", &SirenPanel::glideKnob, [] (double x) { return 0.5 * x; } },
    { "siren_decay", &SirenPanel::decayKnob, [] (double x) { return 0.01 + 4.99 * x; } },
    { "siren_wob_rate", &SirenPanel::wobRateKnob, [] (double x) { return 0.1 + 29.9 * x; } },
    { "siren_wobble", &SirenPanel::wobbleKnob, [] (double x) { return 12.0 * x; } },
    { "siren_volume", &SirenPanel::outputKnob, [] (double x) { return x; } },
    { "siren_dly_send", &SirenPanel::delaySendKnob, [] (double x) { return x; } },
    { "siren_rvb_send", &SirenPanel::reverbSendKnob, [] (double x) { return x; } },
};
} // namespace

float SirenPanel::getToggleValue (const juce::String& id) const
{
    if (const auto wave = indexOf (waveIds, id); wave >= 0)
        return waveButtons[(size_t) wave] != nullptr && waveButtons[(size_t) wave]->selected ? 1.0f : 0.0f;
    if (const auto shape = indexOf (lfoIds, id); shape >= 0)
        return lfoShapeButtons[(size_t) shape] != nullptr && lfoShapeButtons[(size_t) shape]->selected ? 1.0f : 0.0f;
    return 0.0f;
}

void SirenPanel::setContinuousParameter (const juce::String& id, float x)
{
    if (! std::isfinite (x))
        return;
    for (const auto& target : continuousTargets)
    {
        if (id != target.id || (this->*target.knob) == nullptr)
            continue;
        auto& knob = *(this->*target.knob);
        knob.getSlider().setValue (target.value (x), juce::sendNotificationSync);
        knob.updateValueLabel();
        // A send is reported once more even when the knob stood there already,
        // so the engine follows the controller whatever the knob showed.
        const auto level = juce::jlimit (0.0f, 1.0f, x);
        if (id == "siren_dly_send" && onDelaySendChanged)
            onDelaySendChanged (level);
        if (id == "siren_rvb_send" && onReverbSendChanged)
            onReverbSendChanged (level);
        return;
    }
}

void SirenPanel::setToggleParameter (const juce::String& id, bool on)
{
    if (setGateParameter (id, on) || setModeParameter (id, on))
        return;
    if (const auto wave = indexOf (waveIds, id); wave >= 0)
        siren.waveform.store (wave);
    else if (const auto shape = indexOf (lfoIds, id); shape >= 0)
        siren.lfoWave.store (shape);
    else if (id == "siren_sub")
        siren.subOn.store (on);
    else
        return;
    refreshFromEngine();
}

// TRIGGER, HOLD, BEND, SPIN and the send toggles.
bool SirenPanel::setGateParameter (const juce::String& id, bool on)
{
    if (id == "siren_trigger")
    {
        showQuietly (triggerButton, on);
        if (on)
        {
            siren.reset();
            siren.setTrigger (true);
        }
        else if (! holdLatched)
        {
            siren.setTrigger (false);
        }
    }
    else if (id == "siren_hold")
    {
        showQuietly (holdButton, on);
        holdLatched = on;
        siren.setTrigger (on);
    }
    else if (id == "siren_bend")
    {
        showQuietly (bendButton, on);
        siren.bend.store (on);
    }
    else if (id == "siren_spin")
    {
        if (echoStrip != nullptr)
        {
            if (on)
                echoStrip->switchOn();
            echoStrip->setSpin (on);
        }
        showQuietly (spinButton, on);
        spinOn = on;
    }
    else if (id == "siren_delaysend" || id == "siren_reverbsend")
    {
        // The toggle's own click action mutes or restores its knob.
        (id == "siren_delaysend" ? delaySendButton : reverbSendButton).setToggleState (on, juce::sendNotification);
    }
    else
    {
        return false;
    }
    return true;
}

// RE-TRIGGER, MAN and the modulation targets. Unlike a click, a target id
// neither leaves manual mode nor wakes a slow sweep, and may leave no target.
bool SirenPanel::setModeParameter (const juce::String& id, bool on)
{
    if (id == "siren_retrig")
    {
        showQuietly (retriggerButton, on);
        siren.lfoRetrig.store (on);
    }
    else if (id == "siren_manual")
    {
        showQuietly (manualButton, on);
        if (on && siren.mode.load() != targetManualMode)
            modeBeforeManual = siren.mode.load();
        setMode (on ? targetManualMode : (modeBeforeManual >= 0 ? modeBeforeManual : targetSweepMode));
    }
    else if (id == "siren_mod_pitch" || id == "siren_mod_amp")
    {
        showQuietly (id == "siren_mod_pitch" ? modPitchButton : modAmpButton, on);
        siren.modDestFlags.store ((modAmpButton.getToggleState() ? amplitudeDestination : 0)
                                  + (modPitchButton.getToggleState() ? pitchDestination : 0));
    }
    else
    {
        return false;
    }
    return true;
}

void SirenPanel::showQuietly (juce::Button& button, bool on)
{
    button.setToggleState (on, juce::dontSendNotification);
    button.repaint();
}

void SirenPanel::refreshFromEngine()
{
    showEngineState();
    currentFactoryPreset = -1;
    showQuickPreset (-1);
    repaint();
}
