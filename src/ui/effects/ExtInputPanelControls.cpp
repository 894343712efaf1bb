// The microphone's sends and dynamics, the two line strips, the feedback
// killer, and the looks that show which of them are active.
#include "ui/effects/ExtInputPanel.h"

#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/effects/ExtInputPanelStyle.h"

#include <cmath>

using namespace extinput;

namespace
{
constexpr int sensitivityGroup = 99;
constexpr double maxLineGain = InputControls::maxGain;   // the range sessions and the engine take

void setDimmed (juce::Component& component, bool dimmed)
{
    component.getProperties().set ("ringDimmed", dimmed);
    component.repaint();
}

void applyLineStripLook (bool active, juce::Slider& gain, juce::Label& gainLabel, juce::ComboBox& left,
                         juce::ComboBox& right)
{
    setDimmed (gain, ! active);
    gainLabel.setAlpha (active ? 1.0f : 0.4f);
    left.setAlpha (active ? 1.0f : 0.5f);
    right.setAlpha (active ? 1.0f : 0.5f);
}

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
        knob->getSlider().onValueChange = [this, knob = knob, write = write] {
            write (controls, (float) knob->getSlider().getValue());
            knob->updateValueLabel();
        };
        addAndMakeVisible (*knob);
    }
    makeToggle (delaySendButton, controls.delaySendOn(), "Send the mic into the main delay (DELAY send on/off).");
    setButtonColours (delaySendButton, juce::Colour (0xff2c2c2c), juce::Colour (0xfff2ecdc), textOnDarkSlot(),
                      juce::Colour (0xff0a0a0a));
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
    gateThresholdSlider.setRange (0.005, 0.3, 0.005);
    gateThresholdSlider.setValue (controls.gateThreshold(), juce::dontSendNotification);
    gateThresholdSlider.setTooltip ("Noise-gate threshold - how loud the mic must be before the gate opens. Lower = more sensitive.");
    gateThresholdSlider.onValueChange = [this] {
        controls.setGateThreshold ((float) gateThresholdSlider.getValue());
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

void ExtInputPanel::buildLineStrip (int line)
{
    auto& label = line == 1 ? line1Label : line2Label;
    auto& onButton = line == 1 ? line1OnButton : line2OnButton;
    auto& gainLabel = line == 1 ? line1GainLabel : line2GainLabel;
    auto& gain = line == 1 ? line1GainSlider : line2GainSlider;
    const auto name = "Line " + juce::String (line);

    styleLabel (label, "STEREO  L+R", 10.5f, false, palette (Palette::textdim), juce::Justification::centredLeft);
    makeToggle (onButton, line == 1 ? engine.isLineEnabled() : engine.isLine2Enabled(),
                "Enable " + name + " stereo input.");
    setButtonColours (onButton, juce::Colour (0xff2c2c2c), juce::Colour (0xffff9800), juce::Colour (0xffaaaaaa),
                      juce::Colour (0xff0a0a0a));
    onButton.onClick = [this, line, &onButton] {
        controls.setLineOn (line, onButton.getToggleState());
        refreshLineLook();
    };
    styleLabel (gainLabel, "GAIN", 10.0f, true, palette (Palette::textdim), juce::Justification::centred);
    styleDotsSlider (gain, true);
    gain.setRange (0.0, maxLineGain, 0.01);
    gain.setNumDecimalPlacesToDisplay (2);
    gain.setValue (line == 1 ? engine.getLineGain() : engine.getLine2Gain(), juce::dontSendNotification);
    gain.getProperties().set ("ringDimmed", true);
    gain.setTooltip (name + " input gain (0-4x).");
    gain.onValueChange = [this, line, &gain] { controls.setLineGain (line, (float) gain.getValue()); };
    onButton.setEnabled (false);
    gain.setEnabled (false);
    for (auto* c : std::initializer_list<juce::Component*> { &label, &onButton, &gainLabel, &gain })
        addAndMakeVisible (c);
}

void ExtInputPanel::buildChannelBoxes()
{
    using Channel = InputControls::Channel;
    const std::tuple<juce::ComboBox*, Channel, const char*, const char*> boxes[] = {
        { &line1LeftBox, Channel::line1Left, "L IN", "Line 1 LEFT hardware input channel." },
        { &line1RightBox, Channel::line1Right, "R IN", "Line 1 RIGHT hardware input channel." },
        { &line2LeftBox, Channel::line2Left, "L IN", "Line 2 LEFT hardware input channel." },
        { &line2RightBox, Channel::line2Right, "R IN", "Line 2 RIGHT hardware input channel." },
    };
    for (auto [box, channel, empty, tooltip] : boxes)
    {
        styleChannelBox (*box, tooltip);
        box->setTextWhenNothingSelected (empty);
        box->onChange = [this, box = box, channel = channel] { channelChosen (*box, channel); };
        box->setEnabled (false);
        addAndMakeVisible (*box);
    }
    micChannelBox.setEnabled (false);
}

void ExtInputPanel::buildFeedbackKiller()
{
    styleLabel (fbKillTitle, "FEEDBACK KILL", 11.5f, true, juce::Colour (0xffdd4444));
    styleLabel (fbKillSubtitle, "Auto-notch", 9.5f, false, palette (Palette::textdim), juce::Justification::centredRight);
    fbKillSubtitle.setFont (makeUiFont (9.5f, false).italicised());
    addAndMakeVisible (fbKillTitle);
    addAndMakeVisible (fbKillSubtitle);

    makeToggle (fbKillButton, controls.feedbackKillerOn(),
                "Feedback Killer - automatically detects howl / ringing on the mic and notches those frequencies.");
    colourDarkButton (fbKillButton, palette (Palette::red));
    fbKillButton.onClick = [this] {
        controls.setFeedbackKillerOn (fbKillButton.getToggleState());
        refreshFbKillButtons();
    };
    addAndMakeVisible (fbKillButton);
    fbSensitivity = juce::jlimit (0, 2, controls.feedbackKillerSensitivity());
    const std::tuple<juce::TextButton*, const char*, const char*> levels[] = {
        { &fbLowButton, "lim_soft", "Feedback Killer sensitivity LOW - reacts cautiously, fewest notches, best audio quality." },
        { &fbMedButton, "lim_medium", "Feedback Killer sensitivity MEDIUM - balanced reaction (default)." },
        { &fbHighButton, "lim_hard", "Feedback Killer sensitivity HIGH - reacts aggressively, most notches, may colour the tone." },
    };
    int index = 0;
    for (auto [button, id, tooltip] : levels)
    {
        button->setClickingTogglesState (true);
        button->setRadioGroupId (sensitivityGroup);
        button->setComponentID (id);
        button->setTooltip (tooltip);
        button->onClick = [this, index] { chooseSensitivity (index); };
        addAndMakeVisible (*button);
        ++index;
    }
    refreshFbKillButtons();
}

void ExtInputPanel::finishConstruction()
{
    refreshLineLook();
    micOnButton.setTooltip ("Enable microphone input.");
    muteButton.setTooltip ("Mute the microphone without disabling it (gate, HPF and sends stay armed).");
    micGainSlider.setTooltip ("Microphone input gain (0-4x), applied before the gate, HPF and feedback killer.");
    deviceBox.setTooltip ("Audio input device - the interface / soundcard that supplies the mic and line inputs.");
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setTriggeredOnMouseDown (true);
    startTimer (timerIntervalMs);
}

// Repaints only when a look changed: the timer runs it every 16 ms.
void ExtInputPanel::refreshMicLook()
{
    showState (delaySendButton, controls.delaySendOn());
    showState (reverbSendButton, controls.reverbSendOn());
    const auto delayOn = delaySendButton.getToggleState();
    const auto look = (gateButton.getToggleState() ? 1 : 0) | (hpfButton.getToggleState() ? 2 : 0)
                      | (micOnButton.getToggleState() ? 4 : 0) | (delayOn ? 8 : 0)
                      | (reverbSendButton.getToggleState() ? 16 : 0);
    if (look == shownMicLook)
        return;
    shownMicLook = look;
    setDimmed (gateThresholdSlider, ! gateButton.getToggleState());
    setDimmed (hpfFreqSlider, ! hpfButton.getToggleState());
    timeKnob->setActiveLook (delayOn);
    feedbackKnob->setActiveLook (delayOn);
    setDimmed (micGainSlider, ! micOnButton.getToggleState());
    for (auto* child : micGainSlider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setEnabled (micOnButton.getToggleState());
    divisionBox.setAlpha (delayOn ? 1.0f : 0.45f);
    echoModeSwitch.setAlpha (delayOn ? 1.0f : 0.45f);
    delaySendKnob->setActiveLook (delayOn);
    reverbSendKnob->setActiveLook (reverbSendButton.getToggleState());
    repaint();
}

void ExtInputPanel::refreshLineLook()
{
    applyLineStripLook (line1Available && line1OnButton.getToggleState(), line1GainSlider, line1GainLabel, line1LeftBox,
                        line1RightBox);
    applyLineStripLook (line2Available && line2OnButton.getToggleState(), line2GainSlider, line2GainLabel, line2LeftBox,
                        line2RightBox);
}
