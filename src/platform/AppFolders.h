#pragma once

#include <juce_core/juce_core.h>

// The program's files inside the application-data folder "Tarn Wick" (found by
// platform/UserFolders.h): the sample-pad file, the mapping file, the stations
// file and the shared preset folder, whose files the effect panels tell apart by extension.
// Message thread.

// app data / "Tarn Wick" / "sample_pads.xml". Creates nothing.
juce::File getSamplePadsFile();

// app data / "Tarn Wick" / "midi_mappings.xml". Creates nothing.
juce::File getMidiMappingsFile();

// app data / "Tarn Wick" / "stations.xml", written by a deployment, only read
// here. Creates nothing.
juce::File getStationsFile();

// app data / "Tarn Wick" / "Presets", shared by every kind of preset. Creates nothing.
juce::File getPresetFolder();

// The preset files of one kind: the files (not folders) directly in
// app data / "Tarn Wick" / "Presets" whose names end in "." + extension, letter
// case ignored, sorted by name ignoring case (isNameBefore: in one folder, the
// order of their full paths), each listed at its bytes. Creates the folder when it is
// missing; a folder that cannot be made or read lists nothing.
juce::Array<juce::File> listPresetFiles (const juce::String& extension);
