#pragma once

#include <juce_core/juce_core.h>

// The audio files a drop or the playlist accepts, told by their extension: the
// text from the last "." after the last "/", compared in lower case, is one of
// ".wav", ".aif", ".aiff", ".mp3", ".flac", ".ogg", ".m4a". Only the name is
// looked at (nothing is read), so a drag can be judged at once. Any thread.
bool isAcceptedDropFile (const juce::String& path);
