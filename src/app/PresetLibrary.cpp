/*
 * Lists, reads, writes and deletes preset files of one extension, refusing a differing root tag
 * where an exact match is asked for, and gives the preset screen its text.
 */
#include "app/PresetLibrary.h"

#include "app/AppFolders.h"

PresetLibrary::PresetLibrary (juce::String extension, juce::String root, Root caseOfRoot)
    : fileExtension (std::move (extension)), rootTag (std::move (root)), rootCase (caseOfRoot)
{
}

juce::Array<juce::File> PresetLibrary::list() const
{
    return listPresetFiles (fileExtension);
}

std::unique_ptr<juce::XmlElement> PresetLibrary::read (const juce::File& file) const
{
    if (file == juce::File())
        return nullptr;
    auto preset = readPresetFile (file, rootTag);
    if (preset != nullptr && rootCase == Root::exact && preset->getTagName() != rootTag)
        return nullptr;
    return preset;
}

juce::File PresetLibrary::write (const juce::File& chosen, const juce::XmlElement& preset) const
{
    return writePresetFile (chosen, fileExtension, preset);
}

bool PresetLibrary::remove (const juce::File& file)
{
    // deleteFile also removes an empty folder and reports success for a missing path, so the check
    // limits this to files that are there.
    return file.existsAsFile() && file.deleteFile();
}

juce::String PresetLibrary::screenText() const
{
    return shown.isEmpty() ? juce::String ("PRESET") : shortenPresetName (shown);
}
