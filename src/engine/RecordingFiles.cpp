/*
 * Derives a take's file names from the chosen path, finds the files already there under those
 * names, and words the closing report. partFile and existingFiles must build the "_pt" pattern
 * alike, or a part could be replaced without showing up in the search.
 */
#include "engine/RecordingFiles.h"

#include "platform/FolderListing.h"
#include "platform/PathBytes.h"

#include <string>

namespace recordingFiles
{
// Every name is cut and joined at its bytes (PathBytes.h): a take saved in a
// folder named in Latin-1 keeps its parts beside it.
juce::File withWavExtension (const juce::File& chosen)
{
    return withExtension (chosen, ".wav");
}

juce::File partFile (const juce::File& chosen, int partNumber)
{
    // "take.wav" with part 2 becomes "take_pt2.wav" in the same folder.
    const auto path = chosen.getFullPathName();
    return siblingOf (path, fileNameOf (path, true) + "_pt" + juce::String (partNumber) + fileExtensionOf (path));
}

std::array<juce::File, 3> stemFiles (const juce::File& chosen)
{
    // The chosen extension is dropped, as each suffix brings its own ".wav".
    const auto path = chosen.getFullPathName();
    std::array<juce::File, 3> files;
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = siblingOf (path, fileNameOf (path, true) + stemSuffixes[i]);
    return files;
}

juce::Array<juce::File> existingFiles (const juce::File& chosen, Layout layout)
{
    juce::Array<juce::File> found;
    if (layout == Layout::single)
    {
        // exists() is also true for a folder of that name, which is then listed too.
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
        const auto path = chosen.getFullPathName();
        // Compared as UTF-8 bytes, so prefix and extension must match exactly, letter case
        // included.
        const std::string prefix ((fileNameOf (path, true) + "_pt").toRawUTF8());
        const std::string extension (fileExtensionOf (path).toRawUTF8());
        const auto folder = folderOf (path).getFullPathName();
        for (const auto& entry : listFolder (folder))
        {
            const std::string name (entry.name.toRawUTF8());
            // The length check demands at least one character for the number, so "take_pt.wav" is
            // skipped. It also keeps the subtractions below from wrapping round.
            if (name.size() <= prefix.size() + extension.size() || name.compare (0, prefix.size(), prefix) != 0
                || name.compare (name.size() - extension.size(), extension.size(), extension) != 0)
                continue;
            // "take_pt12.wav" leaves "12" and is listed; "take_pt1b.wav" leaves "1b" and is not.
            const auto number = name.substr (prefix.size(), name.size() - prefix.size() - extension.size());
            if (number.find_first_not_of ("0123456789") == std::string::npos)
                found.add (fileAtPath (pathInFolder (folder, entry.name)));
        }
        // Sorted by path text, so "_pt10" comes before "_pt2".
        found.sort();
    }
    return found;
}

juce::String savedReport (const juce::File& chosen, Layout layout)
{
    // The readable form is for display only; paths to open come from the functions above.
    const auto name = readableFileName (chosen.getFullPathName(), true);
    switch (layout)
    {
        case Layout::stems:
            return "Saved 3 stems: " + name + "_Master.wav, " + name + "_Mic.wav, " + name + "_LineIn.wav";
        case Layout::split:
            return "Saved in parts: " + name + "_pt1.wav, " + name + "_pt2.wav, ...";
        case Layout::single:
            break;
    }
    return "Saved: " + readableFileName (chosen.getFullPathName());
}
}   // namespace recordingFiles
