// What the siren panel's buttons do, the press-and-hold gestures, the slot
// confirmation and showing the generator's state on the controls.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/SirenLadders.h"

#include <cmath>

namespace
{
constexpr int manualMode = 1, sweepMode = 2;
constexpr int pitchTarget = 1, amplitudeTarget = 4;
constexpr float slowestSweepHz = 0.05f, restartSweepHz = 0.5f;
constexpr float shallowestSweep = 1.0f, restartSweepDepth = 12.0f;

float finiteOr (const std::atomic<float>& field, float fallback)
{
    const auto value = field.load();
    return std::isfinite (value) ? value : fallback;
}
} // namespace

void SirenPanel::selectWave (int wave, bool sub)
{
    siren.waveform.store (wave);
    siren.subOn.store (sub);
    showWaveButtons (sub ? -1 : wave, sub);
}

void SirenPanel::selectLfoShape (int shape)
{
    siren.lfoWave.store (shape);
    showLfoShapeButtons (shape);
}

void SirenPanel::showWaveButtons (int litWave, bool subLit)
{
    for (int i = 0; i < 4; ++i)
    {
        waveButtons[(size_t) i]->selected = i == litWave;
        waveButtons[(size_t) i]->repaint();
    }
    subButton->selected = subLit;
    subButton->repaint();
}

void SirenPanel::showLfoShapeButtons (int shape)
{
    for (int i = 0; i < 4; ++i)
    {
        lfoShapeButtons[(size_t) i]->selected = i == shape;
        lfoShapeButtons[(size_t) i]->repaint();
    }
}

// PITCH and AMP share a radio group: a click on the unlit one first turns the
// lit one off (this runs with neither lit, as for pitch), then itself on.
void SirenPanel::updateModDestination()
{
    const auto targets = (modPitchButton.getToggleState() ? pitchTarget : 0) + (modAmpButton.getToggleState() ? amplitudeTarget : 0);
    siren.modDestFlags.store (targets == 0 ? pitchTarget : targets);
    if (targets != 0 && ! modPitchButton.getToggleState())
        return;

    // A sweep needs the LFO running, fast and deep enough to be heard.
    if (siren.mode.load() == manualMode)
    {
        setMode (sweepMode);
        manualButton.setToggleState (false, juce::dontSendNotification);
    }
    if (siren.modRate.load() < slowestSweepHz)
    {
        siren.modRate.store (restartSweepHz);
        setKnobQuietly (*modRateKnob, nearestLadderStep (SirenRateLadder, restartSweepHz));
    }
    if (siren.modDepth.load() < shallowestSweep)
    {
        siren.modDepth.store (restartSweepDepth);
        setKnobQuietly (*modDepthKnob, restartSweepDepth);
    }
}

void SirenPanel::holdClicked()
{
    holdLatched = holdButton.getToggleState();
    siren.setTrigger (holdLatched);
}

// The knob moves with an asynchronous notification, so its own handler reports
// the level on the next turn of the message loop.
void SirenPanel::sendToggleClicked (juce::TextButton& toggle, KnobComponent& knob, double& saved)
{
    auto& slider = knob.getSlider();
    if (toggle.getToggleState())
    {
        slider.setValue (saved, juce::sendNotificationAsync);
        return;
    }
    saved = slider.getValue();
    slider.setValue (0.0, juce::sendNotificationAsync);
}

void SirenPanel::manualClicked()
{
    if (manualButton.getToggleState())
    {
        modeBeforeManual = siren.mode.load();
        setMode (manualMode);
    }
    else
    {
        setMode (modeBeforeManual >= 0 ? modeBeforeManual : sweepMode);
    }
}

void SirenPanel::setMode (int newMode)
{
    siren.mode.store (newMode);
    siren.clearSweepState();
}

void SirenPanel::pressTrigger()
{
    // Always a fresh gate-on: with LFO retrigger the sweep restarts even while
    // HOLD keeps the gate open.
    siren.setTrigger (false);
    siren.setTrigger (true);
}

void SirenPanel::releaseTrigger()
{
    if (! holdLatched)
        siren.setTrigger (false);
}

void SirenPanel::pressSpin()
{
    if (echoStrip == nullptr)
        return;
    echoStrip->switchOn();
    echoStrip->setSpin (true);
}

void SirenPanel::releaseSpin()
{
    if (echoStrip != nullptr)
        echoStrip->setSpin (false);
}

void SirenPanel::setKnobQuietly (KnobComponent& knob, double value)
{
    knob.getSlider().setValue (value, juce::dontSendNotification);
    knob.updateValueLabel();
}

void SirenPanel::showEngineState()
{
    showKnobsFromEngine();
    showButtonsFromEngine();
}

void SirenPanel::showFirstLaunch()
{
    showEngineState();
    presetDisplay.setButtonText ("PRESET");
    showQuickPreset (-1);
    currentFactoryPreset = 0;
    currentSlot = -1;
    repaint();
}

void SirenPanel::showKnobsFromEngine()
{
    // A value that is not finite shows as the generator's default; the knobs'
    // ranges and steps keep the rest where a knob can stand.
    setKnobQuietly (*pitchKnob, nearestLadderStep (SirenPitchLadder, finiteOr (siren.pitch, 280.0f)));
    setKnobQuietly (*modRateKnob, nearestLadderStep (SirenRateLadder, finiteOr (siren.modRate, 0.5f)));
    const std::pair<KnobComponent*, float> knobs[] {
        { modDepthKnob.get(), finiteOr (siren.modDepth, 24.0f) },
        { toneKnob.get(), finiteOr (siren.tone, 0.5f) },
        { glideKnob.get(), finiteOr (siren.porta, 0.08f) },
        { decayKnob.get(), finiteOr (siren.decay, 0.3f) },
        { outputKnob.get(), finiteOr (siren.volume, 0.7f) },
        { wobRateKnob.get(), finiteOr (siren.lfo2Rate, 5.0f) },
        { wobbleKnob.get(), finiteOr (siren.lfo2Depth, 0.0f) },
        { delaySendKnob.get(), finiteOr (engine.sirenDelaySend, 0.5f) },
        { reverbSendKnob.get(), finiteOr (engine.sirenReverbSend, 0.0f) },
    };
    for (const auto& [knob, value] : knobs)
        setKnobQuietly (*knob, value);
}

void SirenPanel::showButtonsFromEngine()
{
    // The generator's wave stays lit beside SUB here: both are shown as they are.
    showWaveButtons (siren.waveform.load(), siren.subOn.load());
    showLfoShapeButtons (siren.lfoWave.load());
    showModTargets (siren.modDestFlags.load());
    manualButton.setToggleState (siren.mode.load() == manualMode, juce::dontSendNotification);
    retriggerButton.setToggleState (siren.lfoRetrig.load(), juce::dontSendNotification);
}

// PITCH first, then AMP: with both bits set only AMP ends lit (one radio group).
void SirenPanel::showModTargets (int targets)
{
    modPitchButton.setToggleState ((targets & pitchTarget) != 0, juce::dontSendNotification);
    modAmpButton.setToggleState ((targets & amplitudeTarget) != 0, juce::dontSendNotification);
}
