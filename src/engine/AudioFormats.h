#pragma once

#include "platform/FfmpegAudioFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A safe way to open an audio file. The formats a manager reads are filled in
// by registerAudioFormats() (platform/FfmpegAudioFormat.h) on the message thread
// before use; openAudioFileReader() runs on any thread with its own or a shared
// manager that is not being changed (loads probe files in the background).

// Opens a reader for the file, or returns nothing when the file is missing, a
// folder, a pipe, a device or anything else but a regular file, unreadable, of
// an unknown kind, or declares something no player can use (no channels or more
// than 64, an odd sample size, an impossible rate, no frames). A PCM file whose header claims more frames than the file holds is
// cut to the frames it does hold.
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager,
                                                              const juce::File& file);
