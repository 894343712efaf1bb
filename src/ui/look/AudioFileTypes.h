#pragma once

#include <juce_core/juce_core.h>

// Whether a dragged path is an audio file the program takes: its extension (the
// text from the last "." after the last path separator, dot included) is one of
// .wav, .aif, .aiff, .mp3, .flac, .ogg or .m4a in any letter case. Only the name
// is read, never the file, so a drag over the window costs nothing; relative,
// empty and odd paths are simply not accepted.
// Any thread.
bool isAcceptedDropFile (const juce::String& path);
