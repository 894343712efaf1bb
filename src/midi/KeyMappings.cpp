#include "midi/MidiMapper.h"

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

std::vector<MidiMappingInfo> MidiMapper::getKeyMappingInfos() const
{
    std::vector<MidiMappingInfo> infos;
    for (const auto& [code, param] : keyMappings)
    {
        MidiMappingInfo info;
        info.param = param;
        const auto* target = findTarget (param);
        info.known = target != nullptr;
        info.displayName = target != nullptr ? target->displayName : param;
        info.isKey = true;
        info.keyCode = code;
        infos.push_back (info);
    }
    return infos;
}
