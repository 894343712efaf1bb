/*
 * Opens the MIDI devices and reports target values back to the controllers, so their lights and
 * faders can follow the program. Opening the inputs also opens the outputs, which starts the timer
 * if at least one output opened. Each timer tick compares every mapped target's value with the
 * last one sent and sends only the changes.
 */
#include "midi/MidiMapper.h"

namespace
{
int feedbackValueOf (const MidiTarget& target)
{
    // Limited before scaling, so a getter outside 0 to 1 still gives a valid MIDI value: 0.25
    // becomes 32, 1.5 becomes 127.
    return juce::roundToInt (juce::jlimit (0.0f, 1.0f, readTargetValue (target)) * 127.0f);
}
}   // namespace

// Takes ownership. Null is allowed: the open methods then find no devices.
void MidiMapper::setDeviceAccess (std::unique_ptr<MidiDeviceAccess> devices) { deviceAccess = std::move (devices); }

void MidiMapper::openMidiInputs()
{
    closeMidiInputs();
    if (deviceAccess != nullptr)
        for (const auto& device : deviceAccess->listInputs())
            if (isUsableMidiInput (device))
                if (auto input = deviceAccess->openInput (device, *this))
                    midiInputs.push_back (std::move (input));
    openMidiOutputs();
}

void MidiMapper::closeMidiInputs()
{
    // Every input is stopped before any is destroyed.
    for (auto& input : midiInputs)
        input->stop();
    midiInputs.clear();
}

void MidiMapper::openMidiOutputs()
{
    midiOutputs.clear();
    if (deviceAccess != nullptr)
        for (const auto& device : deviceAccess->listOutputs())
            if (isUsableFeedbackOutput (device))
                if (auto output = deviceAccess->openOutput (device))
                    midiOutputs.push_back (std::move (output));
    if (midiOutputs.empty())
        return;
    // Forgets what the former outputs were sent, since a newly opened device may show something
    // else.
    lastFeedbackValues.clear();
    if (! isTimerRunning())
        startTimer (feedbackIntervalMs);
    resendAllFeedback();
}

void MidiMapper::sendToAllOutputs (const juce::MidiMessage& message)
{
    for (auto& output : midiOutputs)
        output->sendNow (message);
}

void MidiMapper::sendFeedbackMessage (const MidiMapping& mapping, int value)
{
    // MIDI channels count from 1 on the wire; an any-channel mapping answers on channel 1.
    const auto wireChannel = juce::jlimit (0, 15, mapping.channel) + 1;
    if (! mapping.isNote())
    {
        sendToAllOutputs (juce::MidiMessage::controllerEvent (wireChannel, juce::jlimit (0, 127, mapping.number),
                                                              juce::jlimit (0, 127, value)));
        return;
    }
    // Undoes the offset added on input, so 188 is note 60 again. A note only shows lit or dark:
    // any value from 1 up sends the same velocity.
    const auto note = juce::jlimit (0, 127, mapping.number - 128);
    if (value >= 1)
        sendToAllOutputs (juce::MidiMessage::noteOn (wireChannel, note, (juce::uint8) 63));
    else
        sendToAllOutputs (juce::MidiMessage::noteOff (wireChannel, note, (juce::uint8) 0));
}

// A value of -1 means the target's present value. A target without a getter gets no feedback, even
// when a value is passed.
void MidiMapper::sendFeedback (const juce::String& id, int value)
{
    const auto* target = findTarget (id);
    if (target == nullptr || ! target->getter)
        return;
    for (const auto& [key, mapping] : midiMappings)
        if (mapping.param == id)
        {
            const auto current = feedbackValueOf (*target);
            sendFeedbackMessage (mapping, value == -1 ? current : value);
            return;
        }
}

void MidiMapper::resendAllFeedback()
{
    for (const auto& [key, mapping] : midiMappings)
        sendFeedback (mapping.param, -1);
}

void MidiMapper::sendAllFeedback()
{
    // Feedback rests while a MIDI control or a key is being learned.
    if (midiOutputs.empty() || learning || keyLearning)
        return;
    const auto now = clock();
    for (const auto& [key, mapping] : midiMappings)
    {
        const auto* target = findTarget (mapping.param);
        if (target == nullptr || ! target->getter)
            continue;
        auto value = feedbackValueOf (*target);
        if (mapping.isNote())
        {
            // A short press still lights the pad for a moment.
            if (value > 0)
                noteFeedbackTimes[mapping.param] = now;
            else if (const auto lit = noteFeedbackTimes.find (mapping.param);
                     lit != noteFeedbackTimes.end() && now - lit->second < noteFeedbackHoldMs)
                value = 127;
        }
        const auto last = lastFeedbackValues.find (mapping.param);
        if (last != lastFeedbackValues.end() && last->second == value)
            continue;
        lastFeedbackValues[mapping.param] = value;
        sendFeedback (mapping.param, value);
    }
}

void MidiMapper::timerCallback()
{
    // Both jobs share one timer. The early return in sendAllFeedback does not keep the keys from
    // being polled.
    sendAllFeedback();
    pollKeys();
}
