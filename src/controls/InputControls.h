#pragma once

#include "controls/ControlListeners.h"
#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

// The external inputs as a performer sets them: the microphone (ON, MUTE,
// GAIN, GATE and its threshold, HPF and its corner, the DELAY and REVERB sends,
// FB KILL and its sensitivity, its own echo's time, feedback and INF), the two
// stereo line inputs (ON, GAIN), the capture channels each input takes and the
// capture device. The values live in the engine (a session or the reset
// writes them there too); this object applies the laws (ranges, the echo's
// freeze and release, which device opens when), writes the engine and tells
// every view. The input panel and the mapper's targets call it, so a mapped
// control works before the input drawer was ever opened, and the panel shows
// what a controller or a session set.
//
// Message thread only. The engine's fields are atomics the render reads.
class InputControls
{
public:
    static constexpr float maxGain = 4.0f;   // the inputs' gains, linear
    static constexpr float maxEchoMs = 2000.0f;
    static constexpr float maxEchoFeedback = 0.95f;
    static constexpr int numLines = 2;
    // What the feedback killer's LOW, MED and HIGH choose.
    static constexpr int lowSensitivity = 0, highSensitivity = 2;

    // The capture channels an input takes.
    enum class Channel
    {
        mic,
        line1Left,
        line1Right,
        line2Left,
        line2Right
    };

    // What changed: the microphone's switches, levels and sends, its echo, a
    // line input (1 or 2), or any of them (a channel, the device, a session).
    enum class Part
    {
        mic,
        echo,
        line,
        all
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // `part` changed (`line` names the line input, else 0): show the engine's values.
        virtual void inputsChanged (const InputControls& controls, Part part, int line) = 0;
    };

    // Writes `engine`, which outlives it; building it writes nothing.
    explicit InputControls (AudioEngine& engine);

    // Switching an input on opens the capture device first and leaves the
    // input off when it cannot; switching the last one off closes it.
    void setMicOn (bool on);
    void setMicMuted (bool muted);
    void setGateOn (bool on);
    void setHighPassOn (bool on);
    void setDelaySendOn (bool on);
    void setReverbSendOn (bool on);
    void setFeedbackKillerOn (bool on);
    // A value that is not a number changes nothing; the others are limited to
    // what their control reaches.
    void setMicGain (float gain);                    // 0..maxGain
    void setGateThreshold (float threshold);         // 0..1
    void setHighPassHz (float hz);                   // the engine's corner range
    void setDelaySend (float level);                 // 0..1
    void setReverbSend (float level);                // 0..1
    void setFeedbackKillerSensitivity (int level);   // lowSensitivity..highSensitivity
    // The echo's time in milliseconds (1..maxEchoMs) and feedback (0..maxEchoFeedback).
    void setEchoMs (float ms);
    void setEchoFeedback (float feedback);
    // INF: holding freezes the loop within 0.05 s; letting go fades it back
    // over 2.2 s. A release while nothing was held leaves the ramp as it is.
    void setEchoHold (bool hold);

    // Line 1 or 2; other numbers change nothing.
    void setLineOn (int line, bool on);
    void setLineGain (int line, float gain);   // 0..maxGain

    // The capture channel an input takes, counted from 0; a negative one
    // changes nothing. One the device lacks reads silence.
    void setChannel (Channel which, int channel);
    // The capture device the inputs use from now on. An open device stays
    // open while an input is on (the new one opens the next time capture
    // does); with every input off capture closes.
    void chooseDevice (const juce::String& name);

    // The engine's input fields were written elsewhere (a session, the reset):
    // every view shows the engine.
    void engineChanged();

    const AudioEngine& inputs() const noexcept { return engine; }
    // What the inputs run, as their views show it.
    bool micOn() const noexcept { return engine.micEnabled.load(); }
    bool micMuted() const noexcept { return engine.micMuted.load(); }
    float micGain() const noexcept { return engine.micGain.load(); }
    bool gateOn() const noexcept { return engine.gateEnabled.load(); }
    float gateThreshold() const noexcept { return engine.gateThreshold.load(); }
    bool highPassOn() const noexcept { return engine.hpfEnabled.load(); }
    bool delaySendOn() const noexcept { return engine.micDelaySendOn.load(); }
    bool reverbSendOn() const noexcept { return engine.micReverbSendOn.load(); }
    float delaySend() const noexcept { return engine.micDelaySend.load(); }
    float reverbSend() const noexcept { return engine.micReverbSend.load(); }
    bool feedbackKillerOn() const noexcept { return engine.feedbackKiller.enabled.load(); }
    int feedbackKillerSensitivity() const noexcept { return engine.feedbackKiller.sensitivity.load(); }
    bool echoOn() const noexcept { return engine.micEcho.enabled.load(); }
    bool echoHeld() const noexcept { return engine.micEcho.hold.load(); }
    float echoMs() const noexcept { return engine.micEcho.delayMs.load(); }
    float echoFeedback() const noexcept { return engine.micEcho.feedback.load(); }
    float lineGain (int line) const noexcept;
    bool lineOn (int line) const noexcept;
    int channel (Channel which) const noexcept;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void switchMic (std::atomic<bool>& flag, bool on);
    // A value that is a number, limited to 0..highest and written.
    void setMicLevel (std::atomic<float>& level, float value, float highest);
    void changed (Part part, int line = 0);

    AudioEngine& engine;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (InputControls)
};
