#pragma once

#include <juce_core/juce_core.h>

// True when the path names a regular file (following links). A pipe, a device
// or a socket passes the framework's "exists as a file" test, but opening one
// can block a reader for good or read without end, so every reader of a file
// the user named asks this first. A relative path never passes: it would name
// a file relative to wherever the program happens to run.
// Any thread.
bool isRegularFile (const juce::String& absolutePath);
