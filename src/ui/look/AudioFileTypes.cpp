#include "ui/look/AudioFileTypes.h"

bool isAcceptedDropFile (const juce::String& path)
{
    const auto dot = path.lastIndexOfChar ('.');
    if (dot < 0 || dot < path.lastIndexOfChar ('/'))
        return false;

    const auto extension = path.substring (dot).toLowerCase();
    for (const auto* accepted : { ".wav", ".aif", ".aiff", ".mp3", ".flac", ".ogg", ".m4a" })
        if (extension == accepted)
            return true;
    return false;
}
