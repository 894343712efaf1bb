#include "engine/BoundedDeviceManager.h"

#include "engine/BoundedJackType.h"

juce::String BoundedDeviceManager::getJackProblem()
{
    for (auto* type : getAvailableDeviceTypes())
        if (auto* jack = dynamic_cast<BoundedJackType*> (type))
            return jack->getLastProblem();
    return {};
}

void BoundedDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    juce::AudioDeviceManager::createAudioDeviceTypes (types);
    for (int i = 0; i < types.size(); ++i)
    {
        if (types[i]->getTypeName() != BoundedJackType::typeName)
            continue;
        // Never scanned, the framework's own type has not touched libjack yet.
        if (auto bounded = BoundedJackType::create())
            types.set (i, bounded.release(), true);
        else
            types.remove (i--);
    }
}
