/*
 * Passes microphone, echo, line and capture settings to the audio engine and tells the listeners
 * which part to show again. No copy of a value is kept here: the getters read the engine, so a
 * view shows what the engine took. Plain microphone switches and levels share two helpers that
 * write an atomic and report the change, while switching an input on or off and moving the
 * high-pass corner go through engine methods. A refused value returns before both the write and
 * the telling.
 */
#include "controls/InputControls.h"

#include <cmath>

namespace
{
// How fast INF freezes the loop, and how slowly letting go gives it back.
constexpr float holdRampSeconds = 0.05f, releaseRampSeconds = 2.2f;
}   // namespace

InputControls::InputControls (AudioEngine& e) : engine (e) {}

void InputControls::setMicOn (bool on)
{
    engine.setMicEnabled (on);
    changed (Part::mic);
}

void InputControls::switchMic (std::atomic<bool>& flag, bool on)
{
    flag = on;
    changed (Part::mic);
}

// The lower end is 0 for every level, while `highest` is 4 for the gain and 1 for the threshold
// and sends: a gain of 6 is written as 4.
void InputControls::setMicLevel (std::atomic<float>& level, float value, float highest)
{
    if (! std::isfinite (value))
        return;
    level = juce::jlimit (0.0f, highest, value);
    changed (Part::mic);
}

void InputControls::setMicMuted (bool muted) { switchMic (engine.micMuted, muted); }
void InputControls::setGateOn (bool on) { switchMic (engine.gateEnabled, on); }
void InputControls::setHighPassOn (bool on) { switchMic (engine.hpfEnabled, on); }
void InputControls::setDelaySendOn (bool on) { switchMic (engine.micDelaySendOn, on); }
void InputControls::setReverbSendOn (bool on) { switchMic (engine.micReverbSendOn, on); }
// The audio thread reads the killer's switch and level once per block.
void InputControls::setFeedbackKillerOn (bool on) { switchMic (engine.feedbackKiller.enabled, on); }
void InputControls::setMicGain (float gain) { setMicLevel (engine.micGain, gain, maxGain); }
void InputControls::setGateThreshold (float threshold) { setMicLevel (engine.gateThreshold, threshold, 1.0f); }

void InputControls::setHighPassHz (float hz)
{
    if (! std::isfinite (hz))
        return;
    // No limit is applied here, so the engine's method receives any finite number, zero and
    // negatives included.
    engine.setMicHighPassFrequency (hz);
    changed (Part::mic);
}

void InputControls::setDelaySend (float level) { setMicLevel (engine.micDelaySend, level, 1.0f); }
void InputControls::setReverbSend (float level) { setMicLevel (engine.micReverbSend, level, 1.0f); }

void InputControls::setFeedbackKillerSensitivity (int level)
{
    // A level outside the range is limited, not refused: 5 is stored as 2.
    engine.feedbackKiller.sensitivity.store (juce::jlimit (lowSensitivity, highSensitivity, level));
    changed (Part::mic);
}

void InputControls::setEchoMs (float ms)
{
    if (! std::isfinite (ms))
        return;
    // Only the upper end is limited here: 3000 becomes 2000, while a small or negative time goes
    // to setDelayMs as it is.
    engine.micEcho.setDelayMs (juce::jmin (ms, maxEchoMs));
    changed (Part::echo);
}

void InputControls::setEchoFeedback (float feedback)
{
    if (! std::isfinite (feedback))
        return;
    engine.micEcho.setFeedback (juce::jlimit (0.0f, maxEchoFeedback, feedback));
    changed (Part::echo);
}

void InputControls::setEchoHold (bool hold)
{
    // The ramp is chosen before the flag changes, so the flag does not flip with the previous ramp
    // still in place. The release branch also needs the old flag: if `hold` were assigned first,
    // it would read false on every release and the 2.2 s ramp would not be set.
    auto& echo = engine.micEcho;
    if (hold)
        echo.feedbackRampSeconds = holdRampSeconds;
    else if (echo.hold.load())
        echo.feedbackRampSeconds = releaseRampSeconds;
    echo.hold = hold;
    changed (Part::echo);
}

void InputControls::setLineOn (int line, bool on)
{
    if (line == 1)
        engine.setLineEnabled (on);
    else if (line == 2)
        engine.setLine2Enabled (on);
    else
        return;
    changed (Part::line, line);
}

void InputControls::setLineGain (int line, float gain)
{
    if ((line != 1 && line != 2) || ! std::isfinite (gain))
        return;
    (line == 1 ? engine.lineGain : engine.line2Gain) = juce::jlimit (0.0f, maxGain, gain);
    changed (Part::line, line);
}

float InputControls::lineGain (int line) const noexcept
{
    return line == 2 ? engine.getLine2Gain() : engine.getLineGain();
}

bool InputControls::lineOn (int line) const noexcept
{
    return line == 2 ? engine.isLine2Enabled() : engine.isLineEnabled();
}

namespace
{
// Reading and writing a channel both go through this one mapping, so they cannot disagree about
// which atomic belongs to an input. It returns a reference so that setChannel can assign through
// it.
template <typename Engine>
auto& channelOf (Engine& engine, InputControls::Channel which) noexcept
{
    using Channel = InputControls::Channel;
    switch (which)
    {
        case Channel::line1Left: return engine.lineChL;
        case Channel::line1Right: return engine.lineChR;
        case Channel::line2Left: return engine.line2ChL;
        case Channel::line2Right: return engine.line2ChR;
        // The microphone leaves the switch for the final return, which also covers a value outside
        // the enum.
        case Channel::mic: break;
    }
    return engine.micCh;
}
}   // namespace

int InputControls::channel (Channel which) const noexcept { return channelOf (engine, which).load(); }

void InputControls::setChannel (Channel which, int channel)
{
    // Only negatives are refused; the number is not compared with the channels the device has.
    if (channel < 0)
        return;
    channelOf (engine, which) = channel;
    changed (Part::all);
}

void InputControls::chooseDevice (const juce::String& name)
{
    // The name is stored first, so ensureInputCapture runs with the new choice in place. One input
    // being on is enough for that branch.
    engine.inputDeviceName = name;
    if (engine.micEnabled.load() || engine.lineEnabled.load() || engine.line2Enabled.load())
        engine.ensureInputCapture();
    else
    {
        engine.inputCapture.stop();
        engine.inputCaptureActive = false;
    }
    changed (Part::all);
}

void InputControls::engineChanged() { changed (Part::all); }

void InputControls::changed (Part part, int line)
{
    // Calls that name no line pass 0, so listeners get 1 or 2 only with Part::line.
    listeners.tell ([this, part, line] (Listener& l) { l.inputsChanged (*this, part, line); });
}
