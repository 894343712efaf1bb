/*
 * Appends one shared name to two system locations; changing it leaves files saved under the old
 * name behind.
 */
#include "platform/UserFolders.h"

namespace
{
constexpr const char* folderName = "Tarn Wick";
}

juce::File getAppDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (folderName);
}

juce::File getDocumentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (folderName);
}
