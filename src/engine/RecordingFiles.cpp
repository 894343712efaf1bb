#include "engine/RecordingFiles.h"

namespace recordingFiles
{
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
} // namespace recordingFiles
