#pragma once

#include <juce_core/juce_core.h>

// True when the path names a regular file (following links). A pipe, a device
// or a socket passes the framework's "exists as a file" test, but opening one
// can block a reader for good or read without end, so every reader of a file
// the user named asks this first. A relative path never passes: it would name
// a file relative to wherever the program happens to run.
// Any thread.
bool isRegularFile (const juce::String& absolutePath);

// The path names a file from the root ("/..."): the only paths a stored file
// may give. "~/x", "C:\\x" and "rel/x" would name a file relative to wherever
// the program runs. Any thread.
inline bool isAbsoluteFilePath (const juce::String& path) { return path.startsWithChar ('/'); }
