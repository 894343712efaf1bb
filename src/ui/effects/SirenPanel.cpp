// The siren panel's construction: every control built, styled and wired in the
// order that decides which lies above which, then the start sound.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/DarkFillText.h"
#include "controls/SirenLadders.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr juce::uint32 keep = 0;   // leave the look-and-feel's colour
constexpr juce::uint32 cream = 0xffe8dcc8, presetScreen = 0xff020604, arrowFace = 0xff0f0b05, arrowFaceOn = 0xff1a140a;

juce::uint32 paletteArgb (int index) { return Palette::getColour (index); }

// Button / button when on / text when off / text when on.
struct ButtonColours
{
    juce::uint32 button = keep, buttonOn = keep, textOff = keep, textOn = keep;
};

void styleButton (juce::TextButton& button, const juce::String& id, const juce::String& tooltip, ButtonColours c)
{
    button.setComponentID (id);
    button.setTooltip (tooltip);
    const std::pair<int, juce::uint32> colours[] { { juce::TextButton::buttonColourId, c.button },
                                                   { juce::TextButton::buttonOnColourId, c.buttonOn },
                                                   { juce::TextButton::textColourOffId, c.textOff },
                                                   { juce::TextButton::textColourOnId, c.textOn } };
    for (const auto& [colourId, argb] : colours)
        if (argb != keep)
            button.setColour (colourId, juce::Colour (argb));
}

void makeToggle (juce::TextButton& button, bool startsOn, int radioGroup = 0)
{
    button.setClickingTogglesState (true);
    button.setRadioGroupId (radioGroup, juce::dontSendNotification);
    button.setToggleState (startsOn, juce::dontSendNotification);
}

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
    buildGlyphButtons();
    buildTargetButtons();
    buildOutputKnob();
    const auto knobs = knobsInOrder();
    for (int k = 0; k < SirenControls::numKnobs; ++k)
        knobs[(size_t) k]->getSlider().onValueChange = [this, knob = knobs[(size_t) k], k] {
            controls.setKnob (static_cast<SirenControls::Knob> (k), knob->getSlider().getValue());
            knob->updateValueLabel();
        };
    buildPresetButtons();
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
    for (auto* b : { &triggerButton, &spinButton, &bendButton })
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

void SirenPanel::buildGlyphButtons()
{
    static const char* const waveIds[] { "siren_wave_sine", "siren_wave_tri", "siren_wave_saw", "siren_wave_pulse" };
    static const char* const lfoIds[] { "siren_lfo_sine", "siren_lfo_tri", "siren_lfo_saw", "siren_lfo_pulse" };
    for (int i = 0; i < 4; ++i)
    {
        auto& wave = waveButtons[(size_t) i];
        wave = std::make_unique<WaveButton> (i, juce::Colour (paletteArgb (Palette::knobRing)));
        wave->setComponentID (waveIds[i]);
        wave->selected = i == 3;
        wave->onClick = [this, i] { controls.selectWave (i, false); };
        addAndMakeVisible (*wave);
    }
    subButton = std::make_unique<WaveButton> (4, juce::Colour (0xffcc2020u));
    subButton->setComponentID ("siren_sub");
    subButton->onClick = [this] { controls.selectWave (0, true); };
    addAndMakeVisible (*subButton);
    for (int i = 0; i < 4; ++i)
    {
        auto& shape = lfoShapeButtons[(size_t) i];
        shape = std::make_unique<WaveButton> (i, juce::Colour (0xff3a9aaau));
        shape->setComponentID (lfoIds[i]);
        shape->onClick = [this, i] { controls.selectLfoShape (i); };
        addAndMakeVisible (*shape);
    }
}

void SirenPanel::buildTargetButtons()
{
    styleButton (modPitchButton, "siren_mod_pitch", "LFO modulates pitch (vibrato / siren sweep)",
                 { 0xff0f1a0a, paletteArgb (Palette::knobRing), paletteArgb (Palette::knobRing), 0xff0a140a });
    styleButton (modAmpButton, "siren_mod_amp", "LFO modulates amplitude (tremolo / gating)",
                 { 0xff0a1618, 0xff3a9aaa, 0xff3a9aaa, 0xff08120f });
    makeToggle (modPitchButton, true, 66);
    makeToggle (modAmpButton, false, 66);
    modPitchButton.onClick = modAmpButton.onClick = [this] {
        controls.clickModTargets (modPitchButton.getToggleState(), modAmpButton.getToggleState());
    };

    styleButton (retriggerButton, "siren_retrig",
                 "Restart the LFO sweep from the same point on every trigger (tight, rhythmic)",
                 { 0xff1a140a, 0xff5a4010, 0xffaaaaaa, 0xffff9800 });
    makeToggle (retriggerButton, true);
    retriggerButton.onClick = [this] { controls.setRetrigger (retriggerButton.getToggleState()); };

    styleButton (manualButton, "siren_manual",
                 "Manual mode: stops the LFO; pitch knob sets a steady tone, BEND bends it up",
                 { 0xff3a9aaa, 0xff3a9aaa, 0xff3a9aaa, 0xff000000 });
    makeToggle (manualButton, false);
    manualButton.onClick = [this] { controls.setManual (manualButton.getToggleState()); };

    styleButton (bendButton, "siren_bend", "Hold to bend the pitch up (manual mode)", { 0xff9a5fd8, keep, 0xff9a5fd8, keep });
    bendButton.setTriggeredOnMouseDown (true);
    bendButton.addMouseListener (this, false);

    for (auto* b : { &modPitchButton, &modAmpButton, &retriggerButton, &manualButton, &bendButton })
        addAndMakeVisible (*b);
}

void SirenPanel::buildPresetButtons()
{
    static const char* const quickNames[] { "DEEP", "MID", "SHARP", "GATE", "DUB" };
    static const char* const quickTips[] { "DEEP - long slow wail, deep and heavy", "MID - classic siren sweep",
                                           "SHARP - fast, cutting, aggressive", "GATE - gated rhythm, staccato",
                                           "DUB - deep dub siren with tremolo" };
    const ButtonColours screen { presetScreen, keep, paletteArgb (Palette::green), keep };
    for (int i = 0; i < numQuickPresets; ++i)
    {
        auto& quick = quickPresetButtons[(size_t) i];
        quick.setButtonText (quickNames[i]);
        styleButton (quick, "preset_screen", quickTips[i], screen);
        makeToggle (quick, i == 0, 77);
        quick.onClick = [this, i] { controls.chooseFactoryPreset (i); };
        addAndMakeVisible (quick);
    }
    styleButton (saveButton, "preset_screen", "Save current siren settings to a file", screen);
    styleButton (loadButton, "preset_screen", "Load siren settings from a file", screen);
    styleButton (initButton, "preset_screen", "Reset all siren parameters to defaults", screen);
    styleButton (presetDisplay, "preset_screen", "Save, load or reset siren presets",
                 { presetScreen, presetScreen, paletteArgb (Palette::green), keep });
    const ButtonColours arrow { arrowFace, keep, paletteArgb (Palette::text), keep };
    styleButton (prevPresetArrow, {}, "Previous preset", arrow);
    styleButton (nextPresetArrow, {}, "Next preset", arrow);
    styleButton (factoryPresetButton, {}, "Choose a siren preset", { arrowFace, arrowFaceOn, paletteArgb (Palette::text), keep });
    for (auto* b : { &saveButton, &loadButton, &initButton, &presetDisplay, &factoryPresetButton })
        b->setTriggeredOnMouseDown (true);
    initButton.onClick = [this] { controls.applyFactoryPreset (0); };
    presetDialogs = PresetDialogs::makeWindowed (*this);
    saveButton.onClick = [this] { openSavePresetDialog(); };
    loadButton.onClick = [this] { openLoadPresetDialog(); };
    presetDisplay.onClick = [this] { showPresetMenu(); };
    prevPresetArrow.onClick = [this] { controls.stepFactoryPreset (-1); };
    nextPresetArrow.onClick = [this] { controls.stepFactoryPreset (1); };
    factoryPresetButton.onClick = [this] { showFactoryPresetMenu(); };
    for (auto* b : std::initializer_list<juce::Button*> { &saveButton, &loadButton, &initButton, &presetDisplay,
                                                          &prevPresetArrow, &nextPresetArrow, &factoryPresetButton })
        addAndMakeVisible (*b);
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
