#pragma once

#include "app/XmlFileReader.h"
#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

#include <memory>

// The session file (".twh"): the performer's whole working state in one XML
// document with root TarnWickHubSession. The engine's sections (Master, Delay,
// VinylDelay, Reverb, EQ, Crossover, Siren, Mic, Phaser, FeedbackKiller,
// Limiter, Samples, Decks, Cue) are built and applied here, beside the engine
// rather than in it, so the engine never touches files; the panels' sections
// (DeckSlots, Playlist, VinylSettings) belong to the main component.
// Message thread.

inline constexpr const char* sessionRootTag = "TarnWickHubSession";
// Older documents of the same layout under another name are read the same way.
inline constexpr const char* sessionPresetRootTag = "TarnWickHubPreset";
inline constexpr const char* sessionExtension = "twh";

// Ten thousand playlist tracks fit easily; nothing in a session nests deeper
// than root / EQ / Band.
inline constexpr XmlLimits sessionXmlLimits { 64 * 1024 * 1024, 8 };

// The document when the file is read by the guarded reader and its root is
// exactly one of the two accepted tags; null otherwise (missing, refused, not
// XML, another document).
std::unique_ptr<juce::XmlElement> readSessionDocument (const juce::File& file);

// The first child of the document whose tag is `tag` ignoring case, as every
// section is found; null when there is none.
const juce::XmlElement* findSessionSection (const juce::XmlElement& document, const char* tag);

// The companion mapping document beside a session: the session's name without
// its extension + "_midi.xml", in the session's folder (a.b.twh -> a.b_midi.xml).
juce::File getSessionCompanionFile (const juce::File& sessionFile);

// The document root with the fourteen engine sections, from the members now;
// `inputDevice` is the last attribute set.
std::unique_ptr<juce::XmlElement> buildSessionDocument (AudioEngine& engine);

// Applies every engine section present. A section that is absent leaves its
// members alone; a missing or non-finite value takes its default, and every
// value is limited to what its member accepts. Paths count only when absolute
// and naming a regular file. The three input flags come back cleared and an
// engaged echo hold is released over its slow ramp.
void applySessionDocument (AudioEngine& engine, const juce::XmlElement& document);

// Writes the engine's document in one step; false (the old file untouched)
// when it could not.
bool saveSession (AudioEngine& engine, const juce::File& file);

// Marks the input echoes as the session's (from now on device starts leave
// them alone), then reads and applies the file; false, with nothing else
// changed, when it is not a readable session.
bool loadSession (AudioEngine& engine, const juce::File& file);

// The capture device to store: the capture manager's, else the main device's input.
juce::String getSessionInputDevice (AudioEngine& engine);
