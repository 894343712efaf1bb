#include "ui/effects/ExtInputPanel.h"

#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/effects/ExtInputPanelStyle.h"

#include <cmath>

using namespace extinput;

namespace
{
constexpr double maxInputGain = InputControls::maxGain;
}   // namespace

ExtInputPanel::ExtInputPanel (AudioEngine& e, InputControls& inputControls, std::function<double()> clock,
                              InputDeviceScan* scan)
    : engine (e),
      controls (inputControls),
      clockMs (std::move (clock)),
      device (e, inputControls, scan)
{
    // The panel is the only place that switches the microphone's echo on.
    engine.micEcho.enabled = true;
    // Added in the order that decides which lies above which.
    echo.addTo (*this);
    device.addTo (*this);
    buildMicControls();
    buildMicSends();
    buildDynamics();
    refreshMicLook();
    line1.addTo (*this);
    line2.addTo (*this);
    line1.addChannelBoxesTo (*this);
    line2.addChannelBoxesTo (*this);
    micChannelBox.setEnabled (false);
    feedbackKiller.addTo (*this);
    finishConstruction();
    controls.addListener (this);
}

ExtInputPanel::~ExtInputPanel()
{
    controls.removeListener (this);
    stopTimer();
}

void ExtInputPanel::buildMicControls()
{
    styleLabel (micChannelLabel, "INPUT 1  MONO", 10.5f, false, palette (Palette::textdim), juce::Justification::centredLeft);
    addAndMakeVisible (micChannelLabel);
    styleChannelBox (micChannelBox, "Select which hardware input channel feeds the mic.");
    micChannelBox.setTextWhenNothingSelected ("INPUT");
    micChannelBox.onChange = [this] {
        const auto id = micChannelBox.getSelectedId();
        if (id > 0)
            controls.setChannel (InputControls::Channel::mic, id - 1);
    };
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

void ExtInputPanel::rebuildChannelLists (int channels)
{
    line1.rebuildChannelList (channels);
    line2.rebuildChannelList (channels);
    fillChannelBox (micChannelBox, "Input ", channels, controls.channel (InputControls::Channel::mic));
}

// The channel each input takes, among the channels the boxes list.
void ExtInputPanel::showChannelChoices()
{
    const auto channels = juce::jmax (0, lastChannelCount);
    line1.showChannelChoices (channels);
    line2.showChannelChoices (channels);
    showChannel (micChannelBox, channels, controls.channel (InputControls::Channel::mic));
}

// Each change of a line's notice lays the view out again at once.
void ExtInputPanel::lineLayoutChanged (bool changed)
{
    if (! changed)
        return;
    resized();
    repaint();
}

void ExtInputPanel::refreshLineAvailability (int channels)
{
    lineLayoutChanged (line1.setAvailable (line1.channelsAvailable (channels)));
    lineLayoutChanged (line2.setAvailable (line2.channelsAvailable (channels)));
    lineLayoutChanged (line1.setConnected (line1.channelsDeliver (engine.inputCapture)));
    lineLayoutChanged (line2.setConnected (line2.channelsDeliver (engine.inputCapture)));
}

void ExtInputPanel::setViewMode (int mode)
{
    viewMode = mode;
    for (auto* c : std::initializer_list<juce::Component*> {
             &micChannelLabel, &micChannelBox, &micOnButton, &muteButton, &micGainLabel, &micGainSlider, &gateButton,
             &hpfButton, &gateThresholdSlider, &hpfFreqSlider, &delaySendButton, &reverbSendButton,
             delaySendKnob.get(), reverbSendKnob.get() })
        c->setVisible (mode != 2);
    echo.setShown (mode != 2);
    feedbackKiller.setShown (mode != 2);
    line1.setShown (mode != 1);
    line2.setShown (mode == 2);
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
    line1.showValues();
    line2.showValues();
    showSliderValue (gateThresholdSlider, controls.gateThreshold(), thresholdStep);
    showSliderValue (hpfFreqSlider, engine.getMicHighPassFrequency(), hzStep);
    delaySendKnob->showOutsideValue (controls.delaySend(), KnobComponent::followsAboveShare);
    reverbSendKnob->showOutsideValue (controls.reverbSend(), KnobComponent::followsAboveShare);
    echo.showValues();
    feedbackKiller.showValues();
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
    echo.showSwitches();
    // A line the engine refused (no device, device busy) must not look captured.
    const auto linesBefore = line1.onButton.getToggleState() != controls.lineOn (1)
                             || line2.onButton.getToggleState() != controls.lineOn (2);
    line1.showSwitch();
    line2.showSwitch();
    if (linesBefore)
        refreshLineLook();
    refreshMicLook();

    // While capture is closed, the channels the chosen device offers, when it can
    // tell without opening (a JACK server's ports): lines can be switched on then.
    const auto channels = engine.inputCapture.isRunning() ? engine.inputCapture.getNumInputChannels()
                                                          : juce::jmax (0, device.channelsOffered());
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
        micLevel = 0.0f;
        line1.clearLevels();
        line2.clearLevels();
        lastTickMs = 0.0;
    }
    else if (! isTimerRunning())
    {
        timerCallback();
        startTimer (timerIntervalMs);
    }
}
