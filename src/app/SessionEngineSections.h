#pragma once

#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

// The engine's session sections, one writer and one reader each, in the
// document's writing order. A writer appends its section to the root; a reader
// gets the section element the document holds (the caller skips absent ones).
// Message thread.
namespace sessionSections
{
// Appends an empty section to the root for a writer to fill.
inline juce::XmlElement& addSection (juce::XmlElement& root, const char* tag)
{
    return *root.createNewChildElement (tag);
}

void writeMaster (juce::XmlElement& root, AudioEngine& engine);
void readMaster (const juce::XmlElement& section, AudioEngine& engine);
void writeDelay (juce::XmlElement& root, AudioEngine& engine);
void readDelay (const juce::XmlElement& section, AudioEngine& engine);
void writeVinylDelay (juce::XmlElement& root, AudioEngine& engine);
void readVinylDelay (const juce::XmlElement& section, AudioEngine& engine);
void writeReverb (juce::XmlElement& root, AudioEngine& engine);
void readReverb (const juce::XmlElement& section, AudioEngine& engine);
void writeEq (juce::XmlElement& root, AudioEngine& engine);
void readEq (const juce::XmlElement& section, AudioEngine& engine);
void writeCrossover (juce::XmlElement& root, AudioEngine& engine);
void readCrossover (const juce::XmlElement& section, AudioEngine& engine);

void writeSiren (juce::XmlElement& root, AudioEngine& engine);
void readSiren (const juce::XmlElement& section, AudioEngine& engine);
void writeMic (juce::XmlElement& root, AudioEngine& engine);
void readMic (const juce::XmlElement& section, AudioEngine& engine);
void writePhaser (juce::XmlElement& root, AudioEngine& engine);
void readPhaser (const juce::XmlElement& section, AudioEngine& engine);
void writeFeedbackKiller (juce::XmlElement& root, AudioEngine& engine);
void readFeedbackKiller (const juce::XmlElement& section, AudioEngine& engine);
void writeLimiter (juce::XmlElement& root, AudioEngine& engine);
void readLimiter (const juce::XmlElement& section, AudioEngine& engine);
void writeSamples (juce::XmlElement& root, AudioEngine& engine);
void readSamples (const juce::XmlElement& section, AudioEngine& engine);
void writeDecks (juce::XmlElement& root, AudioEngine& engine);
void readDecks (const juce::XmlElement& section, AudioEngine& engine);
void writeCue (juce::XmlElement& root, AudioEngine& engine);
void readCue (const juce::XmlElement& section, AudioEngine& engine);
}   // namespace sessionSections
