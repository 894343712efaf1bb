// The microphone's sends and dynamics, and the looks that show which of the
// microphone's and the lines' controls are active.
#include "ui/effects/ExtInputPanel.h"

#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/effects/ExtInputPanelStyle.h"

#include <cmath>

using namespace extinput;

namespace
{
// Takes the start level clamped to 0..1 and sets it without notifying; the label is refreshed by
// hand for that reason.
std::unique_ptr<KnobComponent> sendKnob (float level, const char* tooltip)
{
    auto knob = makeKnob ({}, 0.0, 1.0, 0.0);
    knob->setDotsStyle (0);
    knob->getSlider().setValue (juce::jlimit (0.0, 1.0, (double) level), juce::dontSendNotification);
    knob->getSlider().setTooltip (tooltip);
    knob->updateValueLabel();
    return knob;
}
}   // namespace

// Must run before refreshMicLook(), which uses both send knobs without a null check; the
// constructor keeps that order.
void ExtInputPanel::buildMicSends()
{
    delaySendKnob = sendKnob (controls.delaySend(), "Mic to main-delay send level.");
    reverbSendKnob = sendKnob (controls.reverbSend(), "Mic to reverb send level.");
    // Plain functions, not member pointers: the sanitizer build's optimiser
    // takes a member pointer captured from a structured binding as unset.
    using Write = void (*) (InputControls&, float);
    const Write toDelay = [] (InputControls& c, float level) { c.setDelaySend (level); };
    const Write toReverb = [] (InputControls& c, float level) { c.setReverbSend (level); };
    for (auto [knob, write] : { std::pair { delaySendKnob.get(), toDelay }, std::pair { reverbSendKnob.get(), toReverb } })
    {
        // The init captures copy the two pointers out of the structured binding, so nothing refers
        // to the loop's temporaries later. The raw knob pointer lasts long enough, because the
        // callback sits in that knob's own slider.
        knob->getSlider().onValueChange = [this, knob = knob, write = write] {
            write (controls, (float) knob->getSlider().getValue());
            knob->updateValueLabel();
        };
        addAndMakeVisible (*knob);
    }
    makeToggle (delaySendButton, controls.delaySendOn(), "Send the mic into the main delay (DELAY send on/off).");
    setButtonColours (delaySendButton, juce::Colour (0xff2c2c2c), juce::Colour (0xfff2ecdc), textOnDarkSlot(),
                      juce::Colour (0xff0a0a0a));
    // The echo's look follows the delay send as well, so this click ends in refreshMicLook(). The
    // reverb's click only has its own knob to change and leaves the rest to the next tick.
    delaySendButton.onClick = [this] {
        controls.setDelaySendOn (delaySendButton.getToggleState());
        delaySendKnob->setActiveLook (delaySendButton.getToggleState());
        refreshMicLook();
    };
    makeToggle (reverbSendButton, controls.reverbSendOn(), "Send the mic into the reverb (REVERB send on/off).");
    setButtonColours (reverbSendButton, juce::Colour (0xff143a1e), palette (Palette::green), palette (Palette::green),
                      juce::Colour (0xff0a140a));
    reverbSendButton.onClick = [this] {
        controls.setReverbSendOn (reverbSendButton.getToggleState());
        reverbSendKnob->setActiveLook (reverbSendButton.getToggleState());
    };
    addAndMakeVisible (delaySendButton);
    addAndMakeVisible (reverbSendButton);
}

// Switches and sliders take their start values from the controls and the engine without notifying,
// and the callbacks are set afterwards, so building the panel writes nothing back.
void ExtInputPanel::buildDynamics()
{
    for (auto [button, on, state, tooltip] :
         { std::tuple { &gateButton, palette (Palette::green), controls.gateOn(),
                        "Enable the noise gate - mutes the mic below the threshold to cut background noise and bleed." },
           std::tuple { &hpfButton, palette (Palette::accent), controls.highPassOn(),
                        "High-pass filter - removes rumble and low-frequency feedback paths (cutoff set by the HPF control)." } })
    {
        makeToggle (*button, state, tooltip);
        colourDarkButton (*button, on);
        addAndMakeVisible (*button);
    }
    gateButton.onClick = [this] {
        controls.setGateOn (gateButton.getToggleState());
        refreshMicLook();
    };
    hpfButton.onClick = [this] {
        controls.setHighPassOn (hpfButton.getToggleState());
        refreshMicLook();
    };

    styleDotsSlider (gateThresholdSlider, false);
    // A linear level, shown in dB by paintMicFace(): 0.005 reads -46 dB and 0.3 reads -10 dB. The
    // tolerance in showValues() is half of this step, so change both together.
    gateThresholdSlider.setRange (0.005, 0.3, 0.005);
    gateThresholdSlider.setValue (controls.gateThreshold(), juce::dontSendNotification);
    gateThresholdSlider.setTooltip ("Noise-gate threshold - how loud the mic must be before the gate opens. Lower = more sensitive.");
    gateThresholdSlider.onValueChange = [this] {
        controls.setGateThreshold ((float) gateThresholdSlider.getValue());
        // The number under the knob is painted by the panel, not by the slider, so without this
        // repaint THRESH would keep the old value. The FREQ cell needs the same below.
        repaint();
    };
    styleDotsSlider (hpfFreqSlider, false);
    hpfFreqSlider.setRange (40.0, 400.0, 1.0);
    hpfFreqSlider.setValue (engine.getMicHighPassFrequency(), juce::dontSendNotification);
    hpfFreqSlider.setTooltip ("High-pass filter cutoff (40-400 Hz). Frequencies below this are removed to cut rumble and feedback.");
    hpfFreqSlider.onValueChange = [this] {
        controls.setHighPassHz ((float) hpfFreqSlider.getValue());
        repaint();
    };
    addAndMakeVisible (gateThresholdSlider);
    addAndMakeVisible (hpfFreqSlider);
}

// Comes after every section has been added, because the loop below only reaches buttons that are
// already children.
void ExtInputPanel::finishConstruction()
{
    refreshLineLook();
    micOnButton.setTooltip ("Enable microphone input.");
    muteButton.setTooltip ("Mute the microphone without disabling it (gate, HPF and sends stay armed).");
    micGainSlider.setTooltip ("Microphone input gain (0-4x), applied before the gate, HPF and feedback killer.");
    // Buttons act on the press instead of the release. Only direct children are covered: a button
    // added later, or one nested inside another component, keeps its own setting.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setTriggeredOnMouseDown (true);
    startTimer (timerIntervalMs);
}

// Repaints only when a look changed: the timer runs it every 16 ms.
void ExtInputPanel::refreshMicLook()
{
    // The sends are read from the controls here. GATE, HPF and ON are taken from their buttons,
    // which refreshFromEngine() brings up to date before it calls this.
    showState (delaySendButton, controls.delaySendOn());
    showState (reverbSendButton, controls.reverbSendOn());
    const auto delayOn = delaySendButton.getToggleState();
    // One bit for each switch: with GATE, ON and the delay send on, the look is 1 + 4 + 8 = 13.
    // The stored look starts at -1, which no mix of bits gives, so the first call always applies
    // everything.
    const auto look = (gateButton.getToggleState() ? 1 : 0) | (hpfButton.getToggleState() ? 2 : 0)
                      | (micOnButton.getToggleState() ? 4 : 0) | (delayOn ? 8 : 0)
                      | (reverbSendButton.getToggleState() ? 16 : 0);
    if (look == shownMicLook)
        return;
    shownMicLook = look;
    setDimmed (gateThresholdSlider, ! gateButton.getToggleState());
    setDimmed (hpfFreqSlider, ! hpfButton.getToggleState());
    // Anything set below this point must depend on the five bits alone; a further condition would
    // need a bit of its own, or its change would be missed by the early return.
    echo.setActiveLook (delayOn);
    setDimmed (micGainSlider, ! micOnButton.getToggleState());
    // The gain's text is a label inside the slider, so it is enabled and disabled separately from
    // the dimming.
    for (auto* child : micGainSlider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setEnabled (micOnButton.getToggleState());
    delaySendKnob->setActiveLook (delayOn);
    reverbSendKnob->setActiveLook (reverbSendButton.getToggleState());
    repaint();
}

// Refreshes both lines even when one switch moved; refreshFromEngine() calls it only on a
// difference between a button and its control.
void ExtInputPanel::refreshLineLook()
{
    line1.refreshLook();
    line2.refreshLook();
}
