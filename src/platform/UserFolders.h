#pragma once

#include <juce_core/juce_core.h>

// The two per-user folders the program keeps its files in, both named
// "Tarn Wick": one in the user's application-data folder (settings, sample
// pads, mappings, presets) and one in the documents folder (sessions, the
// recent-session list, recordings). On Linux the framework resolves them from
// HOME and the XDG variables.
// Any thread. Neither function creates anything: writers create the folders
// they need when they write.
juce::File getAppDataFolder();
juce::File getDocumentsFolder();
