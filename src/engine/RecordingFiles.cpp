#include "engine/RecordingFiles.h"

namespace recordingFiles
{
juce::File withWavExtension (const juce::File& chosen)
{
    return chosen.hasFileExtension ("wav") ? chosen : chosen.withFileExtension ("wav");
}

juce::File partFile (const juce::File& chosen, int partNumber)
{
    return chosen.getSiblingFile (chosen.getFileNameWithoutExtension() + "_pt" + juce::String (partNumber)
                                  + chosen.getFileExtension());
}

std::array<juce::File, 3> stemFiles (const juce::File& chosen)
{
    std::array<juce::File, 3> files;
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = chosen.getSiblingFile (chosen.getFileNameWithoutExtension() + stemSuffixes[i]);
    return files;
}

juce::Array<juce::File> existingFiles (const juce::File& chosen, Layout layout)
{
    juce::Array<juce::File> found;
    if (layout == Layout::single)
    {
        if (chosen.exists())
            found.add (chosen);
    }
    else if (layout == Layout::stems)
    {
        for (const auto& stem : stemFiles (chosen))
            if (stem.exists())
                found.add (stem);
    }
    else
    {
        // Any part number, not only the ones this take will reach.
        const auto prefix = chosen.getFileNameWithoutExtension() + "_pt";
        const auto extension = chosen.getFileExtension();
        for (const auto& file : chosen.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false))
        {
            const auto name = file.getFileName();
            if (! name.startsWith (prefix) || ! name.endsWith (extension))
                continue;
            const auto number = name.substring (prefix.length(), name.length() - extension.length());
            if (number.isNotEmpty() && number.containsOnly ("0123456789"))
                found.add (file);
        }
        found.sort();
    }
    return found;
}

juce::String savedReport (const juce::File& chosen, Layout layout)
{
    const auto name = chosen.getFileNameWithoutExtension();
    switch (layout)
    {
        case Layout::stems:
            return "Saved 3 stems: " + name + "_Master.wav, " + name + "_Mic.wav, " + name + "_LineIn.wav";
        case Layout::split:
            return "Saved in parts: " + name + "_pt1.wav, " + name + "_pt2.wav, ...";
        case Layout::single:
            break;
    }
    return "Saved: " + chosen.getFileName();
}
}   // namespace recordingFiles
