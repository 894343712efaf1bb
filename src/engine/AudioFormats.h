#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// The audio file formats the program reads, and a safe way to open one.
// Any thread, each with its own or a shared manager that is not being changed:
// registerAudioFormats() on the message thread before use; openAudioFileReader()
// from any thread (loads probe files in the background).

// Fills the manager with every format the program plays (WAV, AIFF, FLAC,
// Ogg Vorbis, MP3); WAV is the default.
void registerAudioFormats (juce::AudioFormatManager& manager);

// Opens a reader for the file, or returns nothing when the file is missing, a
// folder, unreadable, of an unknown kind, or declares something no player can
// use (no channels or more than 64, an odd sample size, an impossible rate,
// no frames). A PCM file whose header claims more frames than the file holds is
// cut to the frames it does hold.
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager,
                                                              const juce::File& file);
