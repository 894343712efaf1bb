// The siren panel's construction: every control built, styled and wired in the
// order that decides which lies above which, then the start sound.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/DarkFillText.h"
#include "ui/effects/SirenPanelStyle.h"
#include "controls/SirenLadders.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

using namespace sirenstyle;

namespace
{
// The whole part of a shown number. A value read back from the voice was
// stored in single precision (0.35 comes back as 0.3499999...), which must not
// read one less than was set.
int wholeOf (double v) { return static_cast<int> (v + 0.001); }

juce::String percentText (double v) { return juce::String (wholeOf (v * 100.0)) + "%"; }

juce::String millisecondsText (double seconds) { return juce::String (wholeOf (seconds * 1000.0)) + " ms"; }

juce::String outputText (double v)
{
    if (v < 0.001)
        return "-inf";
    return juce::String (20.0f * std::log10 (static_cast<float> (v)), 1) + " dB";
}
}   // namespace

SirenPanel::SirenPanel (SirenControls& sirenControls, EchoStripControls& sirenEchoControls, AudioEngine& audioEngine)
    : controls (sirenControls), echoControls (sirenEchoControls), siren (sirenControls.voice()), engine (audioEngine)
{
    echoStrip = std::make_unique<MiniDelayControls> (echoControls, "DELAY");
    addAndMakeVisible (*echoStrip);
    setComponentID ("siren");
    buildGateButtons();
    buildSendToggles();
    outputLabel.setText ("OUTPUT", juce::dontSendNotification);
    outputLabel.setFont (makeUiFont (10.0f, true));
    outputLabel.setJustificationType (juce::Justification::centred);
    outputLabel.setColour (juce::Label::textColourId, juce::Colour (cream));
    outputLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (outputLabel);
    buildSoundKnobs();
    buildSendKnobs();
    shapes.addTo (*this);
    shapes.bendButton.addMouseListener (this, false);
    buildOutputKnob();
    const auto knobs = knobsInOrder();
    for (int k = 0; k < SirenControls::numKnobs; ++k)
        knobs[(size_t) k]->getSlider().onValueChange = [this, knob = knobs[(size_t) k], k] {
            controls.setKnob (static_cast<SirenControls::Knob> (k), knob->getSlider().getValue());
            knob->updateValueLabel();
        };
    presets.addTo (*this);
    buildSlotButtons();
    for (auto* knob : { delaySendKnob.get(), reverbSendKnob.get(), outputKnob.get() })
        knob->setLabelColours (juce::Colour (0x00000000u), juce::Colour (cream));
    echoControls.setOn (true);
    // The knobs were built at their defaults; show what actually plays.
    controls.addListener (this);
    controls.writeStartSound();
    // The controls change far less often than the panel repaints (20 times a
    // second while the siren sounds): each keeps its picture until it changes.
    for (auto* child : getChildren())
        keepPictureOf (*child);
    startTimer (timerMs);
}

SirenPanel::~SirenPanel()
{
    stopTimer();
    controls.removeListener (this);
    for (auto* b : { &triggerButton, &spinButton, &shapes.bendButton })
        b->removeMouseListener (this);
}

void SirenPanel::buildGateButtons()
{
    styleButton (triggerButton, "siren_trigger", "Hold-to-play: siren sounds while button is pressed",
                 { 0xffcf4418, keep, 0xffcf6418, keep });
    triggerButton.setTriggeredOnMouseDown (true);
    triggerButton.addMouseListener (this, false);
    addAndMakeVisible (triggerButton);

    styleButton (holdButton, "siren_hold", "Latch: click once to start, click again to stop",
                 { 0xffcc2020, 0xffcc2020, 0xffcc4033, 0xff000000 });
    makeToggle (holdButton, false);
    holdButton.setTriggeredOnMouseDown (true);
    holdButton.onClick = [this] { controls.setHold (holdButton.getToggleState()); };
    addAndMakeVisible (holdButton);

    styleButton (spinButton, "siren_spin", "Hold: spin the echo feedback for a dub throw; release to pull back", {});
    spinButton.setTriggeredOnMouseDown (true);
    spinButton.addMouseListener (this, false);
    addAndMakeVisible (spinButton);
}

void SirenPanel::buildSendToggles()
{
    styleButton (delaySendButton, "siren_delaysend", "Send the siren to the delay (echo).",
                 { 0xff2c2c2c, 0xfff2ecdc, textOnDarkFill().getARGB(), 0xff0a0a0a });
    makeToggle (delaySendButton, true);
    delaySendButton.onClick = [this] { controls.setSendOn (0, delaySendButton.getToggleState()); };
    addAndMakeVisible (delaySendButton);

    styleButton (reverbSendButton, "siren_reverbsend", "Send the siren to the reverb.",
                 { 0xff143a1e, paletteArgb (Palette::green), paletteArgb (Palette::green), 0xff0a140a });
    makeToggle (reverbSendButton, true);
    reverbSendButton.onClick = [this] { controls.setSendOn (1, reverbSendButton.getToggleState()); };
    addAndMakeVisible (reverbSendButton);
}

std::unique_ptr<KnobComponent> SirenPanel::makeSirenKnob (const juce::String& title, double minimum, double maximum,
                                                          double defaultValue, const juce::String& suffix,
                                                          const juce::String& id, const juce::String& tooltip)
{
    auto knob = makeKnob (title, minimum, maximum, defaultValue, suffix);
    knob->titleOnTop = true;
    knob->resized();
    knob->setDotsStyle (0);
    knob->setComponentID (id);
    knob->getSlider().setTooltip (tooltip);
    addAndMakeVisible (*knob);
    return knob;
}

void SirenPanel::buildSoundKnobs()
{
    pitchKnob = makeSirenKnob ("PITCH", 0, 11, 6, {}, "siren_pitch", "Siren fundamental frequency (30 Hz - 3 kHz)");
    pitchKnob->getSlider().setRange (0, 11, 1);
    pitchKnob->setValueFormatter ([] (double v) {
        return sirenNoteNameOfFrequency (SirenPitchLadder[(size_t) sirenLadderStep (v, 12)]);
    });

    modRateKnob = makeSirenKnob ("MOD RATE", 0, 11, 5, {}, "siren_rate", "Speed of the modulation LFO");
    modRateKnob->getSlider().setRange (0, 11, 1);
    modRateKnob->setValueFormatter ([] (double v) {
        return juce::String (SirenRateLadder[(size_t) sirenLadderStep (v, 12)], 2) + " Hz";
    });

    modDepthKnob = makeSirenKnob ("MOD DEPTH", 0, 48, 24, "st", "siren_mod_depth",
                                  "How much the LFO affects the modulation target (in semitones)");
    modDepthKnob->getSlider().setRange (0, 24, 1);
    modDepthKnob->setValueFormatter ([] (double v) {
        const auto step = sirenLadderStep (v, 25);
        return step == 0 ? juce::String ("OFF") : juce::String (step) + " st";
    });

    toneKnob = makeSirenKnob ("TONE", 0, 1, 0.5, {}, "siren_tone", "Filter brightness: low = dark/muffled, high = bright/cutting");
    toneKnob->setValueFormatter ([] (double v) {
        return v < 0.1 ? juce::String ("DARK") : v > 0.9 ? juce::String ("BRIGHT")
                                                         : percentText (v);
    });

    glideKnob = makeSirenKnob ("GLIDE", 0, 0.5, 0.08, {}, "siren_glide", "Portamento: smooths pitch changes for classic siren sweep");
    glideKnob->setValueFormatter ([] (double v) { return v < 0.005 ? juce::String ("OFF") : millisecondsText (v); });

    decayKnob = makeSirenKnob ("DECAY", 0.01, 5, 0.3, {}, "siren_decay", "How long the siren rings after releasing the trigger");
    decayKnob->getSlider().setSkewFactorFromMidPoint (0.5);
    decayKnob->setValueFormatter ([] (double v) {
        return v < 0.02 ? juce::String ("SHORT") : v >= 4.9 ? juce::String ("HOLD")
                                                            : millisecondsText (v);
    });

    wobRateKnob = makeSirenKnob ("WOB RATE", 0.1, 30, 5, "Hz", "siren_wob_rate", "Second LFO speed: fast vibrato / wobble on the pitch");

    wobbleKnob = makeSirenKnob ("WOBBLE", 0, 12, 0, "st", "siren_wobble", "Wobble amount in semitones (0 = off)");

    for (auto* knob : { pitchKnob.get(), modRateKnob.get(), modDepthKnob.get(), toneKnob.get(), glideKnob.get(),
                        decayKnob.get(), wobRateKnob.get(), wobbleKnob.get() })
        knob->setLabelColours (textOnDarkFill(), textOnDarkFill());
}

void SirenPanel::buildSendKnobs()
{
    auto sendKnob = [this] (const char* title, double defaultLevel, const char* id, const char* tooltip) {
        auto knob = makeSirenKnob (title, 0, 1, defaultLevel, {}, id, tooltip);
        knob->setValueFormatter (percentText);
        return knob;
    };
    delaySendKnob = sendKnob ("DELAY", 1.0, "siren_dly_send", "How much siren is sent to the delay effect");
    reverbSendKnob = sendKnob ("REVERB", 0.75, "siren_rvb_send", "How much siren is sent to the reverb effect");
}

void SirenPanel::buildOutputKnob()
{
    outputKnob = makeSirenKnob ("OUTPUT", 0, 1, 0.75, {}, "siren_volume", "Siren output level (in decibels)");
    outputKnob->setValueFormatter (outputText);
}

void SirenPanel::buildSlotButtons()
{
    for (int i = 0; i < numSlots; ++i)
    {
        auto& set = setSlotButtons[(size_t) i];
        const auto slotName = "S" + juce::String (i + 1);
        set.setButtonText ("SET " + slotName);
        styleButton (set, {}, "Assign current siren settings to " + slotName + " deck button",
                     { arrowFace, arrowFaceOn, paletteArgb (Palette::text), keep });
        set.setTriggeredOnMouseDown (true);
        set.onClick = [this, i] { controls.storeSlot (i); };
        addAndMakeVisible (set);
    }
}
