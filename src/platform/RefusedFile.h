#pragma once

#include <juce_core/juce_core.h>

// A file the program owns (settings, pad file, mapping file, recent list) that its
// reader refused holds the user's data all the same: one bad byte must not cost
// the other settings. Before the defaults are written over it, the file is moved
// aside in its folder under a name that says so, and the performer is told
// (Notices.h: one line on standard error, a notice in the window) of both names
// and the reason. A later write never touches the kept copy.
// Any thread, as long as one reader at a time owns the file.

// Moves a refused regular file (or a symbolic link in its place) to
// "<name>.refused-<YYYY-MM-DD_HH-MM-SS>" beside it ("-2", "-3" ... after that
// when a copy of the same second is already there) and tells `what` (for example
// "settings file"), the path, the reason and the new name. Returns the kept copy,
// or juce::File() when nothing was moved: nothing there, a folder, a pipe or a
// device (nothing of the user's to lose, and a folder cannot be replaced
// anyway), or a rename that failed (told too).
juce::File keepRefusedFile (const juce::File& file, const juce::String& what, const juce::String& reason);

// Tells of a file that is there but not used, when nothing is moved; on standard
// error as "Tarn Wick Hub: <what> "<path>" not used (<reason>)". A file left in
// place is told once per reason while the program runs.
void tellRefusedFile (const juce::File& file, const juce::String& what, const juce::String& reason);
