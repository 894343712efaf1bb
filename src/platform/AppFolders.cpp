/*
 * Builds the paths of the program's data files, all under one folder, and lists the presets.
 */
#include "platform/AppFolders.h"

#include "platform/FolderListing.h"
#include "platform/UserFolders.h"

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
    // createDirectory also succeeds when the folder already exists, so only a real failure, such
    // as a file in its place, ends here.
    if (folder.createDirectory().failed())
        return {};
    // A preset saved as "Dub.TWVERB" is listed too.
    return filesWithExtension (folder, "." + extension);
}
