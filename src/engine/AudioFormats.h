#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// The one way the program opens audio files. Every format manager in the program
// is filled by registerAudioFormats(), so every reader it makes (decks, pads, the
// playlist's preview and analysis, the waveforms) passes the checks of
// SafeAudioFormat; openAudioFileReader() adds the reason a file is refused.

// Fills a manager with every format the program reads, each behind the safe
// open: WAV (first and default), AIFF, FLAC, Ogg Vorbis, MP3, then the formats
// read through FFmpeg (.m4a, .mp4, .wma, .asf, .wm, .wmv).
// Message thread (or any thread owning the manager), before the manager is used.
void registerAudioFormats (juce::AudioFormatManager& manager);

// Opens a reader for the file, or returns nothing and says why in `whyNot`, a
// clause for the deck or pad to show after "cannot be played: " (missing, a
// folder, a pipe or device rather than an ordinary file, empty, of a kind the program does not read, damaged, or declaring
// something no player can use). The formats tried are those for the file's
// extension, as the framework's own open does. A PCM file whose header claims
// more frames than the file holds is cut to the frames it does hold.
// Any thread, with its own manager or a shared one that is not being changed.
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager,
                                                              const juce::File& file, juce::String& whyNot);
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager,
                                                              const juce::File& file);
