#include "ui/effects/ExtInputPanel.h"

#include "engine/BoundedJackType.h"
#include "engine/InputDeviceOffer.h"

#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/effects/ExtInputPanelStyle.h"

#include <cmath>

using namespace extinput;

namespace
{
constexpr double maxInputGain = InputControls::maxGain;
constexpr int numInputs = 8;   // channels a session may name: 0..7

bool isChannel (int channel, int count) { return channel >= 0 && channel < count && channel < numInputs; }
}   // namespace

ExtInputPanel::ExtInputPanel (AudioEngine& e, InputControls& inputControls, std::function<double()> clock,
                              InputDeviceScan* scan)
    : engine (e),
      controls (inputControls),
      clockMs (std::move (clock)),
      deviceScan (scan)
{
    // The panel is the only place that switches the microphone's echo on.
    engine.micEcho.enabled = true;
    buildEchoControls();
    buildDeviceChooser();
    buildMicControls();
    buildMicSends();
    buildDynamics();
    refreshMicLook();
    buildLineStrip (1);
    buildLineStrip (2);
    buildChannelBoxes();
    buildFeedbackKiller();
    finishConstruction();
    controls.addListener (this);
}

ExtInputPanel::~ExtInputPanel()
{
    controls.removeListener (this);
    stopTimer();
    if (deviceScan != nullptr)
        deviceScan->onEnded = nullptr;
}

void ExtInputPanel::buildDeviceChooser()
{
    styleLabel (deviceLabel, "INPUT DEVICE", 10.5f, true, palette (Palette::textdim));
    addAndMakeVisible (deviceLabel);
    deviceBox.setTextWhenNothingSelected ("NO INPUT DEVICE");
    deviceBox.setTextWhenNoChoicesAvailable ("NO INPUT DEVICE");
    deviceBox.clear (juce::dontSendNotification);
    if (deviceScan == nullptr)
    {
        listDevices (inputDeviceOffer::offer (engine));
        offeredChannels = inputDeviceOffer::countInputChannels (engine.inputCapture, engine.inputDeviceName);
    }
    else
    {
        // Until the scan ends the box reads "NO INPUT DEVICE".
        deviceScan->onEnded = [this] { takeDeviceScan(); };
        deviceScan->start (engine.deviceManager.getCurrentAudioDeviceType(), engine.inputDeviceName);
        if (! deviceScan->isRunning() && deviceScan->hasEnded())
            takeDeviceScan();
    }
    deviceBox.setComponentID ("preset_screen");
    deviceBox.setColour (juce::ComboBox::textColourId, palette (Palette::green));
    deviceBox.setColour (juce::ComboBox::arrowColourId, palette (Palette::green));
    deviceBox.onChange = [this] { deviceChosen(); };
    addAndMakeVisible (deviceBox);
}

void ExtInputPanel::listDevices (const juce::StringArray& names)
{
    deviceNames = names;
    for (int i = 0; i < deviceNames.size(); ++i)
        deviceBox.addItem (deviceNames[i], i + 1);
    // The device the engine captures from, when there is one (on JACK the
    // server's capture ports by default), shows as chosen.
    deviceBox.setSelectedId (deviceNames.indexOf (engine.inputDeviceName) + 1, juce::dontSendNotification);
}

void ExtInputPanel::takeDeviceScan()
{
    if (deviceScan == nullptr || deviceBox.getNumItems() > 0)
        return;
    const auto& found = deviceScan->found();
    if (found.names.isEmpty())
    {
        // The main device's type lists none: the capture devices' own list, as without a scan.
        listDevices (inputDeviceOffer::offer (engine));
        offeredChannels = inputDeviceOffer::countInputChannels (engine.inputCapture, engine.inputDeviceName);
        return;
    }
    // On JACK the server's capture ports are taken unless another of its clients was chosen.
    if (found.typeName == BoundedJackType::typeName && ! found.names.contains (engine.inputDeviceName))
        engine.inputDeviceName = found.names[juce::jmax (0, found.defaultIndex)];
    listDevices (found.names);
    offeredChannels = found.countedName == engine.inputDeviceName ? found.channels : -1;
}

void ExtInputPanel::buildMicControls()
{
    styleLabel (micChannelLabel, "INPUT 1  MONO", 10.5f, false, palette (Palette::textdim), juce::Justification::centredLeft);
    addAndMakeVisible (micChannelLabel);
    styleChannelBox (micChannelBox, "Select which hardware input channel feeds the mic.");
    micChannelBox.setTextWhenNothingSelected ("INPUT");
    micChannelBox.onChange = [this] { channelChosen (micChannelBox, InputControls::Channel::mic); };
    addAndMakeVisible (micChannelBox);

    micOnButton.setClickingTogglesState (true);
    micOnButton.setToggleState (controls.micOn(), juce::dontSendNotification);
    setButtonColours (micOnButton, {}, palette (Palette::green), {}, {});
    micOnButton.getProperties().set ("fontScale", 0.82);
    micOnButton.onClick = [this] {
        controls.setMicOn (micOnButton.getToggleState());
        refreshMicLook();
    };
    muteButton.setClickingTogglesState (true);
    muteButton.setToggleState (controls.micMuted(), juce::dontSendNotification);
    muteButton.getProperties().set ("fontScale", 0.6);
    muteButton.onClick = [this] { controls.setMicMuted (muteButton.getToggleState()); };
    // The microphone's targets, for a learn by click in the drawer.
    micOnButton.getProperties().set ("midiParam", "mic_on");
    muteButton.getProperties().set ("midiParam", "mic_mute");
    addAndMakeVisible (micOnButton);
    addAndMakeVisible (muteButton);
    styleLabel (micGainLabel, "GAIN", 10.0f, true, palette (Palette::textdim), juce::Justification::centred);
    addAndMakeVisible (micGainLabel);

    // Shows the gain the engine holds (a session or controller may have set it) and leaves it there.
    styleDotsSlider (micGainSlider, true);
    micGainSlider.setRange (0.0, maxInputGain, 0.01);
    micGainSlider.textFromValueFunction = [] (double v) { return micGainText (v); };
    micGainSlider.setDoubleClickReturnValue (true, 1.0);
    micGainSlider.getProperties().set ("midiParam", "mic_gain");
    const auto held = controls.micGain();
    micGainSlider.setValue (std::isfinite (held) ? juce::jlimit (0.0, maxInputGain, (double) held) : 1.0,
                            juce::dontSendNotification);
    micGainSlider.onValueChange = [this] { controls.setMicGain ((float) micGainSlider.getValue()); };
    addAndMakeVisible (micGainSlider);
}

juce::String ExtInputPanel::micGainText (double gain)
{
    if (! (gain > 0.001))
        return "-inf dB";
    const auto db = 20.0 * std::log10 (gain);
    return (db >= 0.0 ? "+" : "") + juce::String (db, 1) + " dB";
}

void ExtInputPanel::channelChosen (juce::ComboBox& box, InputControls::Channel channel)
{
    const auto id = box.getSelectedId();
    if (id > 0)
        controls.setChannel (channel, id - 1);
}

void ExtInputPanel::deviceChosen()
{
    const auto id = deviceBox.getSelectedId();
    if (id < 1 || id > deviceNames.size())
        return;
    const auto name = deviceNames[id - 1];
    offeredChannels = inputDeviceOffer::countInputChannels (engine.inputCapture, name);
    controls.chooseDevice (name);
}

void ExtInputPanel::rebuildChannelLists (int channels)
{
    const auto fill = [channels] (juce::ComboBox& box, const juce::String& prefix, int current) {
        box.clear (juce::dontSendNotification);
        for (int i = 1; i <= channels; ++i)
            box.addItem (prefix + juce::String (i), i);
        box.setEnabled (channels > 0);
        box.setSelectedId (isChannel (current, channels) ? current + 1 : 0, juce::dontSendNotification);
    };
    fill (line1LeftBox, "L Input ", controls.channel (InputControls::Channel::line1Left));
    fill (line1RightBox, "R Input ", controls.channel (InputControls::Channel::line1Right));
    fill (line2LeftBox, "L Input ", controls.channel (InputControls::Channel::line2Left));
    fill (line2RightBox, "R Input ", controls.channel (InputControls::Channel::line2Right));
    fill (micChannelBox, "Input ", controls.channel (InputControls::Channel::mic));
}

// The channel each input takes, among the channels the boxes list.
void ExtInputPanel::showChannelChoices()
{
    using Channel = InputControls::Channel;
    const auto channels = juce::jmax (0, lastChannelCount);
    for (auto [box, which] : { std::pair { &line1LeftBox, Channel::line1Left }, std::pair { &line1RightBox, Channel::line1Right },
                               std::pair { &line2LeftBox, Channel::line2Left }, std::pair { &line2RightBox, Channel::line2Right },
                               std::pair { &micChannelBox, Channel::mic } })
    {
        const auto current = controls.channel (which);
        const auto id = isChannel (current, channels) ? current + 1 : 0;
        if (box->getSelectedId() != id)
            box->setSelectedId (id, juce::dontSendNotification);
    }
}

void ExtInputPanel::refreshLineAvailability (int channels)
{
    setLineAvailable (1, isChannel (controls.channel (InputControls::Channel::line1Left), channels) && isChannel (controls.channel (InputControls::Channel::line1Right), channels));
    setLineAvailable (2, isChannel (controls.channel (InputControls::Channel::line2Left), channels) && isChannel (controls.channel (InputControls::Channel::line2Right), channels));
    // A device may have a line's channels and still deliver nothing on them
    // (JACK ports nobody connected): that is no missing interface.
    const auto& capture = engine.inputCapture;
    const auto delivers = [&capture] (int left, int right) {
        return ! capture.isRunning() || (capture.isInputConnected (left) && capture.isInputConnected (right));
    };
    setLineConnected (1, delivers (controls.channel (InputControls::Channel::line1Left), controls.channel (InputControls::Channel::line1Right)));
    setLineConnected (2, delivers (controls.channel (InputControls::Channel::line2Left), controls.channel (InputControls::Channel::line2Right)));
}

void ExtInputPanel::setLineConnected (int line, bool connected)
{
    auto& flag = line == 1 ? line1Connected : line2Connected;
    if (flag == connected)
        return;
    flag = connected;
    resized();
    repaint();
}

void ExtInputPanel::setLineAvailable (int line, bool available)
{
    auto& flag = line == 1 ? line1Available : line2Available;
    if (flag == available)
        return;
    flag = available;
    (line == 1 ? line1OnButton : line2OnButton).setEnabled (available);
    (line == 1 ? line1GainSlider : line2GainSlider).setEnabled (available);
    refreshLineLook();
    (line == 1 ? line1Label : line2Label).setText (available ? "ACTIVE" : "SELECT AN INPUT", juce::dontSendNotification);
    resized();
    repaint();
}

void ExtInputPanel::chooseSensitivity (int sensitivity)
{
    fbSensitivity = juce::jlimit (0, 2, sensitivity);
    controls.setFeedbackKillerSensitivity (fbSensitivity);
    refreshFbKillButtons();
}

void ExtInputPanel::refreshFbKillButtons()
{
    const auto on = fbKillButton.getToggleState();
    int index = 0;
    for (auto* button : { &fbLowButton, &fbMedButton, &fbHighButton })
    {
        button->setToggleState (on && index++ == fbSensitivity, juce::dontSendNotification);
        button->setAlpha (on ? 1.0f : 0.4f);
        button->repaint();
    }
}

void ExtInputPanel::setViewMode (int mode)
{
    viewMode = mode;
    for (auto* c : std::initializer_list<juce::Component*> {
             &micChannelLabel, &micChannelBox, &micOnButton, &muteButton, &micGainLabel, &micGainSlider, &gateButton,
             &hpfButton, &gateThresholdSlider, &hpfFreqSlider, &delaySendButton, &reverbSendButton, &syncButton,
             &infButton, &tapButton, &divisionBox, &fbKillTitle, &fbKillSubtitle, &fbKillButton, &fbLowButton,
             &fbMedButton, &fbHighButton, delaySendKnob.get(), reverbSendKnob.get(), timeKnob.get(), feedbackKnob.get() })
        c->setVisible (mode != 2);
    echoOnButton.setVisible (false);   // never shown: the echo is switched on by the panel itself
    for (auto* c : std::initializer_list<juce::Component*> { &line1Label, &line1OnButton, &line1GainLabel,
                                                             &line1GainSlider, &line1LeftBox, &line1RightBox })
        c->setVisible (mode != 1);
    for (auto* c : std::initializer_list<juce::Component*> { &line2Label, &line2OnButton, &line2GainLabel,
                                                             &line2GainSlider, &line2LeftBox, &line2RightBox })
        c->setVisible (mode == 2);
    resized();
    repaint();
}

// The switches and which lines a device offers follow on the next tick, as
// they do for what the engine refuses; the values show at once.
void ExtInputPanel::inputsChanged (const InputControls&, InputControls::Part, int) { showValues(); }

void ExtInputPanel::showValues()
{
    // The gains' steps are hundredths, the high-pass corner's whole hertz.
    constexpr double gainStep = 0.005, thresholdStep = 0.0025, hzStep = 0.5;
    showSliderValue (micGainSlider, controls.micGain(), gainStep);
    showSliderValue (line1GainSlider, engine.getLineGain(), gainStep);
    showSliderValue (line2GainSlider, engine.getLine2Gain(), gainStep);
    showSliderValue (gateThresholdSlider, controls.gateThreshold(), thresholdStep);
    showSliderValue (hpfFreqSlider, engine.getMicHighPassFrequency(), hzStep);
    delaySendKnob->showOutsideValue (controls.delaySend(), KnobComponent::followsAboveShare);
    reverbSendKnob->showOutsideValue (controls.reverbSend(), KnobComponent::followsAboveShare);
    feedbackKnob->showOutsideValue (controls.echoFeedback(), KnobComponent::followsAboveShare);
    // Under SYNC the knob chooses a division; the time follows it.
    if (! syncOn)
        timeKnob->showOutsideValue (controls.echoMs(), KnobComponent::followsAboveMs);
    const auto killerOn = controls.feedbackKillerOn();
    const auto sensitivity = juce::jlimit (0, 2, controls.feedbackKillerSensitivity());
    if (killerOn != fbKillButton.getToggleState() || sensitivity != fbSensitivity)
    {
        showState (fbKillButton, killerOn);
        fbSensitivity = sensitivity;
        refreshFbKillButtons();
    }
    showChannelChoices();
}

void ExtInputPanel::timerCallback()
{
    moveMeters();
    refreshFromEngine();
}

void ExtInputPanel::refreshFromEngine()
{
    showState (gateButton, controls.gateOn());
    showState (hpfButton, controls.highPassOn());
    showState (micOnButton, controls.micOn());
    showState (muteButton, controls.micMuted());
    showState (echoOnButton, controls.echoOn());
    showState (infButton, controls.echoHeld());
    // A line the engine refused (no device, device busy) must not look captured.
    const auto linesBefore = line1OnButton.getToggleState() != controls.lineOn (1)
                             || line2OnButton.getToggleState() != controls.lineOn (2);
    showState (line1OnButton, controls.lineOn (1));
    showState (line2OnButton, controls.lineOn (2));
    if (linesBefore)
        refreshLineLook();
    refreshMicLook();

    // While capture is closed, the channels the chosen device offers, when it can
    // tell without opening (a JACK server's ports): lines can be switched on then.
    const auto channels = engine.inputCapture.isRunning() ? engine.inputCapture.getNumInputChannels()
                                                          : juce::jmax (0, offeredChannels);
    if (channels != lastChannelCount)
    {
        lastChannelCount = channels;
        rebuildChannelLists (channels);
    }
    refreshLineAvailability (channels);
}

// What the meters held when the drawer closed is long gone when it opens: they
// start from nothing, as a panel that had ticked all along through silence.
void ExtInputPanel::setShownInDrawer (bool shown)
{
    if (! shown)
    {
        stopTimer();
        micLevel = line1LevelL = line1LevelR = line2LevelL = line2LevelR = 0.0f;
        lastTickMs = 0.0;
    }
    else if (! isTimerRunning())
    {
        timerCallback();
        startTimer (timerIntervalMs);
    }
}
