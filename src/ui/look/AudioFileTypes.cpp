#include "ui/look/AudioFileTypes.h"

#include "platform/PathBytes.h"

bool isAcceptedDropFile (const juce::String& path)
{
    // Cut at the bytes: a byte of the name that is no UTF-8 ("caf\xe9.wav", a
    // folder named in Latin-1) must not move the cut off the dot.
    static const juce::StringArray accepted { ".wav", ".aif", ".aiff", ".mp3", ".flac", ".ogg", ".m4a" };
    return accepted.contains (fileExtensionOf (path).toLowerCase());
}
