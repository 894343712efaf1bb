/*
 * Lets MIDI move the echo knobs and buttons of the siren panel. Each target is a setter and getter
 * pair that finds its control anew through echoKnob or echoButton on every call, so a strip that
 * appears or goes after registration is handled. Setters notify synchronously, so the control's
 * own handlers have run by the time a setter returns.
 */
#include "ui/midi/SirenEchoTargets.h"

#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"
#include "ui/effects/SirenPanel.h"

namespace
{
using namespace midiTargets;

// The strip's TIME and FDBK knobs, by the slider's own travel (TIME's skew and
// its division steps under SYNC included).
juce::Slider* echoKnob (SirenPanel& panel, bool time)
{
    auto* strip = panel.echoStrip.get();
    if (strip == nullptr)
        return nullptr;
    auto& knob = time ? strip->timeKnob : strip->feedbackKnob;
    return knob != nullptr ? &knob->getSlider() : nullptr;
}

juce::Button* echoButton (SirenPanel& panel, bool inf)
{
    auto* strip = panel.echoStrip.get();
    // The strip is tested before a button is chosen, because the buttons are its members and have
    // no address without it.
    return strip == nullptr ? nullptr : inf ? &strip->infButton : &strip->syncButton;
}

Pair knobPair (SirenPanel& panel, bool time)
{
    return { [&panel, time] (float x) {
                // x is a share of the knob's travel, not a value: 0.5 puts it halfway, which on a
                // skewed slider is not the middle of the value range.
                if (auto* slider = echoKnob (panel, time))
                    slider->setValue (slider->proportionOfLengthToValue (clamp01 (x)), juce::sendNotificationSync);
            },
             [&panel, time] {
                 auto* slider = echoKnob (panel, time);
                 return slider != nullptr ? clamp01 ((float) slider->valueToProportionOfLength (slider->getValue())) : 0.0f;
             } };
}

// Clicked as the mouse would click it, only when the state changes, so a
// repeated value runs no handler.
Pair buttonPair (SirenPanel& panel, bool inf)
{
    return { [&panel, inf] (float x) {
                if (auto* button = echoButton (panel, inf); button != nullptr && button->getToggleState() != on (x))
                    button->setToggleState (on (x), juce::sendNotificationSync);
            },
             [&panel, inf] {
                 const auto* button = echoButton (panel, inf);
                 return button != nullptr ? flag (button->getToggleState()) : 0.0f;
             } };
}
} // namespace

void registerSirenEchoTargets (MidiMapper& mapper, SirenPanel& panel)
{
    registerPair (mapper, "siren_echo_time", "Siren Echo Time", Kind::continuous, knobPair (panel, true));
    registerPair (mapper, "siren_echo_fb", "Siren Echo Feedback", Kind::continuous, knobPair (panel, false));
    registerPair (mapper, "siren_echo_inf", "Siren Echo INF", Kind::toggle, buttonPair (panel, true));
    registerPair (mapper, "siren_echo_sync", "Siren Echo Sync", Kind::toggle, buttonPair (panel, false));
}
