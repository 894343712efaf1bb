#pragma once

#include "controls/InputControls.h"
#include "engine/AudioEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One stereo line input on the input panel (line 1 or 2): ON, its gain, its
// left and right capture channel, the meter pair and read-out, and the notice
// that says why it cannot be used (no channels for it on the device, or
// nothing connected to them). Every control writes the inputs' controls; the
// panel that holds it adds its controls (addTo, addChannelBoxesTo), gives it
// its area, ticks its meters and paints it within its own paint.
//
// Message thread only.
class LineInputStrip
{
public:
    // `line` is 1 or 2; `engine` and `controls` outlive this.
    LineInputStrip (int line, AudioEngine& engine, InputControls& controls);

    // Adds the label, ON, the gain's caption and knob to `host`, in that order;
    // the channel boxes separately, as they stack after both strips.
    void addTo (juce::Component& host);
    void addChannelBoxesTo (juce::Component& host);
    void setShown (bool shown);

    // Each returns whether the strip's layout changed: the device has the
    // line's channels among `channels`, or they deliver audio.
    bool setAvailable (bool isAvailable);
    bool setConnected (bool isConnected);
    // Both, from the channels the controls choose.
    bool channelsAvailable (int channels) const;
    bool channelsDeliver (const InputCaptureManager& capture) const;
    // ON, the gain and the channel boxes as the controls and the engine hold them, without notifying.
    void showSwitch();
    void showValues();
    void showChannelChoices (int channels);
    void rebuildChannelList (int channels);
    // The dimmed or lit look of the gain and channel boxes.
    void refreshLook();

    // Its meters follow the engine's levels over `dt` seconds; true when they moved.
    bool followLevels (float dt);
    void clearLevels() noexcept { levelL = levelR = 0.0f; }

    // Lays the strip out in `area`, rows cut from the top; returns its face's bottom.
    void layOut (juce::Rectangle<int> area);
    // The face around the controls; `boxed` paints its section box first.
    void paint (juce::Graphics& g, bool boxed) const;

    const int line;
    juce::Label label, gainLabel;
    juce::TextButton onButton;
    juce::Slider gainSlider;
    juce::ComboBox leftBox, rightBox;
    bool available = false;
    // While capture runs: both of the line's channels deliver audio (on JACK,
    // the program's input ports are connected). Nothing to say while it is off.
    bool connected = true;
    float levelL = 0.0f, levelR = 0.0f;

    // Where the face goes: zeroed and laid out again by layOut().
    struct Face
    {
        juce::Rectangle<float> area, meterLArea, meterRArea, readoutArea, noticeArea;
        int inputTop = 0, inputBottom = 0;
    };
    Face face;

private:
    AudioEngine& engine;
    InputControls& controls;
    const InputControls::Channel leftChannel, rightChannel;

    JUCE_DECLARE_NON_COPYABLE (LineInputStrip)
};
