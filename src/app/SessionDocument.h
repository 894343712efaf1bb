#pragma once

#include "app/XmlFileReader.h"
#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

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
// The same for the sections named only, in the order named.
void applySessionSections (AudioEngine& engine, const juce::XmlElement& document, std::initializer_list<const char*> tags);

// Writes the engine's document in one step; false (the old file untouched)
// when it could not.
bool saveSession (AudioEngine& engine, const juce::File& file);

// A whole session as the message thread hands it to the file worker's thread: the
// document with every section but the playlist's tracks, which are only copied
// (a long list takes longer than a frame to turn into elements, check and
// format), and the companion mapping document. Owned by one thread at a time.
struct SessionSnapshot
{
    struct Track
    {
        juce::String path;
        bool played = false;
    };

    std::unique_ptr<juce::XmlElement> document;   // with a "Playlist" section, or none
    std::vector<Track> tracks;                    // in list order
    std::unique_ptr<juce::XmlElement> mappings;   // null: no companion is written
};

// The worker's thread: adds the tracks whose files are still there to the Playlist
// section (a "Track" each with "path" and "played"), formats both documents and
// writes them beside their targets, then replaces the companion and the session
// back to back (FileReplace.h), so a failure while writing either leaves both
// as they were, and a companion is never newer than its session unless a save
// was cut off between the two replaces. False when the session was not replaced.
bool writeSessionFiles (const juce::File& sessionFile, SessionSnapshot& snapshot);

// Whether the companion beside a session holds that session's mappings: it is
// there and was not written after the session (see writeSessionFiles). A
// companion newer than its session by more than a copy of the pair takes comes
// from a later save that never replaced the session.
bool isCompanionOfSession (const juce::File& sessionFile, const juce::File& companion);

// Marks the input echoes as the session's (from now on device starts leave
// them alone), then reads and applies the file; false, with nothing else
// changed, when it is not a readable session.
bool loadSession (AudioEngine& engine, const juce::File& file);

// The capture device to store: the capture manager's, else the main device's input.
juce::String getSessionInputDevice (AudioEngine& engine);
