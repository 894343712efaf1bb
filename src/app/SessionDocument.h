#pragma once

#include "platform/FileReplace.h"
#include "platform/XmlFileReader.h"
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
// XML, another document), with why in `whyNot` when given, in words that
// follow the file's name ("is not there", "could not be read: not XML", "is
// not a session").
std::unique_ptr<juce::XmlElement> readSessionDocument (const juce::File& file, juce::String* whyNot = nullptr);

// The first child of the document whose tag is `tag` ignoring case, as every
// section is found; null when there is none.
const juce::XmlElement* findSessionSection (const juce::XmlElement& document, const char* tag);

// The companion mapping document beside a session: the session's name without
// its extension + "_midi.xml", in the session's folder (a.b.twh -> a.b_midi.xml).
// A session that is a link has its companion beside the file the link points
// to, where the session itself is written, and named after that file: two
// sessions saved through links of one name (a/show.twh -> dots/one.twh,
// b/show.twh -> dots/two.twh) each keep their own.
juce::File getSessionCompanionFile (const juce::File& sessionFile);
// The companion name of `namedAfter` (`file` itself when none) beside `file`:
// where earlier versions put a linked session's companion, as readers look for it.
juce::File companionBeside (const juce::File& file, const juce::File& namedAfter = {});

// The root attribute a save writes, with one value, into a session and its
// companion, so a load knows a companion is that save's by its content:
// modification times cannot tell a save cut off between the two replaces from
// a whole one made in the same second.
inline constexpr const char* sessionPairAttribute = "pairToken";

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
Replaced saveSession (AudioEngine& engine, const juce::File& file);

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

// The worker's thread: adds the tracks to the Playlist section (a "Track" each
// with "path" and "played", in list order, those whose files are missing too:
// the running order is the performer's), marks both documents with a new pair
// token, formats them and writes them beside their targets, then replaces the
// companion and the session back to back (FileReplace.h), so a failure while
// writing either leaves both as they were. A save cut off between the two
// replaces leaves a companion whose token is not the session's. Not done (with
// the file that failed and why) when the session was not replaced.
struct SessionFilesWritten
{
    bool done = false;
    juce::File failedFile;   // the session or its companion
    juce::String failure;    // FileReplace's words
    operator bool() const noexcept { return done; }
};
// `rename` lets tests fail a replace between the two.
SessionFilesWritten writeSessionFiles (const juce::File& sessionFile, SessionSnapshot& snapshot,
                                       RenameFunction rename = renameOver);

// Whether `mappings`, read from `companion`, are the mappings of `session`, read
// from `sessionFile`: both carry the pair token of one save. A session and
// companion written before there were tokens (neither has one) are paired by
// time as they always were: the companion was not written later than its
// session by more than a copy of the pair takes.
bool isCompanionOfSession (const juce::XmlElement& session, const juce::File& sessionFile,
                           const juce::XmlElement& mappings, const juce::File& companion);

// A file a session names that is not there: where it belongs ("deck 1",
// "pad C", "playlist") and its path.
struct MissingSessionFile
{
    juce::String where, path;
};

// The files the document's decks, pads and playlist name by absolute path that
// are not there now, in that order. Any thread: the file worker finds them
// while it reads (a long playlist's look-ups take longer than a frame).
std::vector<MissingSessionFile> findMissingSessionFiles (const juce::XmlElement& document);

// Marks the input echoes as the session's (from now on device starts leave
// them alone), then reads and applies the file; false, with nothing else
// changed, when it is not a readable session.
bool loadSession (AudioEngine& engine, const juce::File& file);

// The capture device to store: the capture manager's, else the main device's input.
juce::String getSessionInputDevice (AudioEngine& engine);
