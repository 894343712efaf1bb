#include "platform/AppFolders.h"

#include "platform/UserFolders.h"

#include <algorithm>

juce::File getSamplePadsFile()
{
    return getAppDataFolder().getChildFile ("sample_pads.xml");
}

juce::File getMidiMappingsFile()
{
    return getAppDataFolder().getChildFile ("midi_mappings.xml");
}

juce::File getStationsFile()
{
    return getAppDataFolder().getChildFile ("stations.xml");
}

juce::File getPresetFolder()
{
    return getAppDataFolder().getChildFile ("Presets");
}

juce::Array<juce::File> listPresetFiles (const juce::String& extension)
{
    const auto folder = getPresetFolder();
    if (folder.createDirectory().failed())
        return {};

    // The framework's own wildcard filter follows the file system's letter case;
    // a preset saved as "Dub.TWVERB" must still be listed.
    const auto pattern = "*." + extension;
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (entry.getFile().getFileName().matchesWildcard (pattern, true))
            files.add (entry.getFile());

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
    return files;
}
