#include "midi/MidiMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

void MidiMapper::startKeyAssign (const juce::String& id)
{
    const auto* target = findTarget (id);
    if (target == nullptr || ! (target->isToggle || target->isMomentary))
        return;
    keyLearnTarget = id;
    keyLearning = true;
}

bool MidiMapper::hasKeyMapping (const juce::String& id) const
{
    for (const auto& [code, param] : keyMappings)
        if (param == id)
            return true;
    return false;
}

void MidiMapper::clearKeyMappings() { keyMappings.clear(); }

void MidiMapper::removeKeyMappingFor (const juce::String& id)
{
    for (auto it = keyMappings.begin(); it != keyMappings.end();)
        it = it->second == id ? keyMappings.erase (it) : std::next (it);
}

juce::String MidiMapper::getKeyLabel (const juce::String& id) const
{
    for (const auto& [code, param] : keyMappings)
        if (param == id)
            return "[Key: " + juce::KeyPress (code).getTextDescription() + "]";
    return {};
}
