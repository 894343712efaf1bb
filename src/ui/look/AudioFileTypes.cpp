#include "ui/look/AudioFileTypes.h"

bool isAcceptedDropFile (const juce::String& path)
{
    const auto dot = path.lastIndexOfChar ('.');
    if (dot < 0 || dot < path.lastIndexOfChar (juce::File::getSeparatorChar()))
        return false;

    static const juce::StringArray accepted { ".wav", ".aif", ".aiff", ".mp3", ".flac", ".ogg", ".m4a" };
    return accepted.contains (path.substring (dot).toLowerCase());
}
