/*
 * Finds the deck panel control that a target's suffix names by searching a fixed table of names.
 */
#include "ui/decks/PlayerPanelLearn.h"

#include <utility>

PlayerPanelLearn::PlayerPanelLearn (Views learnViews) : views (learnViews) {}

juce::Component* PlayerPanelLearn::controlFor (const juce::String& suffix) const
{
    // Built anew on each call, so every get() reads the knob held at that moment. A knob not yet
    // built gives null, the same answer as an unknown suffix.
    const std::pair<const char*, juce::Component*> controlsByName[] = {
        { "vol", &views.volume },
        { "trim", views.trim.get() },
        { "playstop", &views.play },
        { "filter", views.filter.get() },
        { "filter_q", views.filterQ.get() },
        { "delay_send", views.delaySend.get() },
        { "reverb_send", views.reverbSend.get() },
        { "rewind", &views.rewind },
        { "phaser", &views.phaser },
        { "filter_on", &views.filterOn },
        { "filter_step", &views.filterStep },
        { "send_delay", &views.sendDelay },
        { "send_reverb", &views.sendReverb },
    };
    for (const auto& [name, control] : controlsByName)
        if (suffix == name)
            return control;
    return nullptr;
}
