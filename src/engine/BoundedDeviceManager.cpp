/*
 * Puts the bounded JACK type in the place of the framework's own whenever a type list is built; a
 * manager's list and a single type made by name both come from the same override.
 */
#include "engine/BoundedDeviceManager.h"

#include "engine/BoundedJackType.h"

juce::String BoundedDeviceManager::getJackProblem()
{
    for (auto* type : getAvailableDeviceTypes())
        if (auto* jack = dynamic_cast<BoundedJackType*> (type))
            return jack->getLastProblem();
    return {};
}

std::unique_ptr<juce::AudioIODeviceType> BoundedDeviceManager::createDeviceType (const juce::String& typeName)
{
    // A manager makes its types only when asked, and making one opens nothing.
    BoundedDeviceManager maker;
    juce::OwnedArray<juce::AudioIODeviceType> types;
    maker.createAudioDeviceTypes (types);
    // The match is taken out of the array and now belongs to the caller; the types left in it are
    // deleted on return.
    for (int i = 0; i < types.size(); ++i)
        if (types[i]->getTypeName() == typeName)
            return std::unique_ptr<juce::AudioIODeviceType> (types.removeAndReturn (i));
    return nullptr;
}

void BoundedDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    juce::AudioDeviceManager::createAudioDeviceTypes (types);
    // Replacing keeps the slot, so the order of the types stays. Removing steps i back: with slot
    // 2 removed, i becomes 1 and the increment returns to 2, where the next type now sits.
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
