// The session document as a whole: the engine's part of writing and reading it,
// the guarded read of a session file and the companion mapping file's name.
#include "app/SessionDocument.h"

#include "platform/FileReplace.h"
#include "app/SessionEngineSections.h"
#include "app/SessionFields.h"
#include "app/XmlChildren.h"
#include "platform/PathBytes.h"
#include "platform/RegularFile.h"

namespace
{
using Writer = void (*) (juce::XmlElement&, AudioEngine&);
using Reader = void (*) (const juce::XmlElement&, AudioEngine&);

// One row ties a section's tag to its writer and its reader. A new row is written into every
// session by buildSessionDocument, but it is read back on a load only when applySessionDocument
// names its tag as well.
struct Section
{
    const char* tag;
    // Gets the document's root, while the reader below gets the section's own element, already
    // found.
    Writer write;
    Reader read;
};

// Writing order; the reading order differs (see applySessionDocument).
constexpr Section engineSections[] {
    { "Master", sessionSections::writeMaster, sessionSections::readMaster },
    { "Delay", sessionSections::writeDelay, sessionSections::readDelay },
    { "VinylDelay", sessionSections::writeVinylDelay, sessionSections::readVinylDelay },
    { "Reverb", sessionSections::writeReverb, sessionSections::readReverb },
    { "EQ", sessionSections::writeEq, sessionSections::readEq },
    { "Crossover", sessionSections::writeCrossover, sessionSections::readCrossover },
    { "Siren", sessionSections::writeSiren, sessionSections::readSiren },
    { "Mic", sessionSections::writeMic, sessionSections::readMic },
    { "Phaser", sessionSections::writePhaser, sessionSections::readPhaser },
    { "FeedbackKiller", sessionSections::writeFeedbackKiller, sessionSections::readFeedbackKiller },
    { "Limiter", sessionSections::writeLimiter, sessionSections::readLimiter },
    { "Samples", sessionSections::writeSamples, sessionSections::readSamples },
    { "Decks", sessionSections::writeDecks, sessionSections::readDecks },
    { "Cue", sessionSections::writeCue, sessionSections::readCue },
};

// The tag must be one from the table, in the same case. Wrapping the entry in a juce::String
// compares the text; two plain char pointers would compare addresses.
const Section& sectionNamed (const char* tag)
{
    for (const auto& section : engineSections)
        if (juce::String (section.tag) == tag)
            return section;
    jassertfalse;
    return engineSections[0];
}

// The element is looked up ignoring case, so an oddly cased tag in a file still matches, but the
// reader is picked by the exact tag the caller passes.
void applySection (const juce::XmlElement& document, const char* tag, AudioEngine& engine)
{
    if (const auto* section = findSessionSection (document, tag))
        sectionNamed (tag).read (*section, engine);
}

// A session and its companion copied together in any order (a plain copy gives
// each its copy's time) are at most this far apart; a save cut off between its
// two replaces leaves a companion as much newer as the time since the session's
// previous save. Only for files saved before the pair token.
constexpr juce::int64 companionCopySlackMs = 2000;

void addPlaylistTracks (juce::XmlElement& document, const std::vector<SessionSnapshot::Track>& tracks)
{
    // Tracks go only into a Playlist section the document already has; without one they are
    // dropped and the rest of the session is still written.
    auto* playlist = document.getChildByName ("Playlist");
    if (playlist == nullptr)
        return;
    // Entries whose files are missing stay: they come back when their files do.
    addChildrenInOrder (*playlist, static_cast<int> (tracks.size()), [&tracks] (int index) -> juce::XmlElement* {
        const auto& track = tracks[static_cast<size_t> (index)];
        auto* element = new juce::XmlElement ("Track");
        writeSessionPath (*element, track.path);
        writeSessionFlag (*element, "played", track.played);
        return element;
    });
}

void applyInputDevice (const juce::XmlElement& document, AudioEngine& engine)
{
    // Takes the stored name only when that device is available now. An empty or unknown name
    // leaves the engine's present choice alone, and no device is opened here.
    const auto name = document.getStringAttribute ("inputDevice");
    if (name.isNotEmpty() && engine.inputCapture.getAvailableDevices().contains (name))
        engine.inputDeviceName = name;
}
}   // namespace

std::unique_ptr<juce::XmlElement> readSessionDocument (const juce::File& file, juce::String* whyNot)
{
    auto read = readXmlFile (file, sessionXmlLimits);
    juce::String failure;
    // The order of these tests matters: a missing file gets its own words, and the null test has
    // to come before the root's tag is read.
    if (read.outcome == XmlReadResult::Outcome::missing)
        failure = "is not there";
    else if (read.root == nullptr)
        failure = "could not be read: " + read.reason;
    else if (const auto tag = read.root->getTagName(); tag != sessionRootTag && tag != sessionPresetRootTag)
        failure = "is not a session (its root element is " + tag + ")";
    // The root is a member of the read result, not a local of its own, so it needs the explicit
    // move to leave this function.
    if (failure.isEmpty())
        return std::move (read.root);
    if (whyNot != nullptr)
        *whyNot = failure;
    return {};
}

// The result points into the document and is valid only as long as the document is.
const juce::XmlElement* findSessionSection (const juce::XmlElement& document, const char* tag)
{
    for (const auto* child : document.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

juce::File getSessionCompanionFile (const juce::File& sessionFile)
{
    return companionBeside (resolveLinks (sessionFile));
}

juce::File companionBeside (const juce::File& file, const juce::File& namedAfter)
{
    // The name comes from one file and the folder from the other: dots/one.twh named after
    // a/show.twh gives dots/show_midi.xml.
    const auto name = fileNameOf ((namedAfter == juce::File() ? file : namedAfter).getFullPathName(), true);
    return siblingOf (file.getFullPathName(), name + "_midi.xml");
}

std::unique_ptr<juce::XmlElement> buildSessionDocument (AudioEngine& engine)
{
    auto document = std::make_unique<juce::XmlElement> (sessionRootTag);
    document->setAttribute ("version", 1);
    for (const auto& section : engineSections)
        section.write (*document, engine);
    // A device name that is not plain text could never match one again: none is stored.
    const auto inputDevice = getSessionInputDevice (engine);
    // An empty name is harmless on a load, since applyInputDevice skips it.
    document->setAttribute ("inputDevice", isPlainText (inputDevice) ? inputDevice : juce::String());
    return document;
}

void applySessionDocument (AudioEngine& engine, const juce::XmlElement& document)
{
    // These lists set the order, not the table or the file: Phaser is written between Mic and
    // FeedbackKiller but read after the input device. Together they name all fourteen sections.
    for (const auto* tag : { "Master", "Delay", "VinylDelay", "Reverb", "EQ", "Crossover", "Siren", "Mic",
                             "FeedbackKiller", "Limiter", "Cue" })
        applySection (document, tag, engine);
    applyInputDevice (document, engine);
    for (const auto* tag : { "Phaser", "Samples", "Decks" })
        applySection (document, tag, engine);
}

// Only sections are applied; the stored input device is left out.
void applySessionSections (AudioEngine& engine, const juce::XmlElement& document, std::initializer_list<const char*> tags)
{
    for (const auto* tag : tags)
        applySection (document, tag, engine);
}

// Writes no playlist, no companion and no pair token, so a companion that carries a token is not
// taken for this file's.
Replaced saveSession (AudioEngine& engine, const juce::File& file)
{
    return replaceFileWithXml (file, *buildSessionDocument (engine));
}

SessionFilesWritten writeSessionFiles (const juce::File& sessionFile, SessionSnapshot& snapshot, RenameFunction rename)
{
    if (snapshot.document == nullptr)
        return { false, sessionFile, "had nothing to write" };
    if (sessionFile.getParentDirectory().createDirectory().failed())
        return { false, sessionFile, "could not be written: its folder could not be made" };
    // The snapshot is changed in place here and at the tokens below, so it serves one write only.
    addPlaylistTracks (*snapshot.document, snapshot.tracks);
    // Set even without a companion: an older one beside the session is not its.
    const auto pair = juce::Uuid().toString();
    snapshot.document->setAttribute (sessionPairAttribute, pair);
    // Stays empty when there are no mappings, which is why each later use tests the mappings
    // first.
    PreparedReplace companion;
    const auto companionFile = getSessionCompanionFile (sessionFile);
    if (snapshot.mappings != nullptr)
    {
        snapshot.mappings->setAttribute (sessionPairAttribute, pair);
        companion = PreparedReplace (companionFile, xmlFileText (*snapshot.mappings), rename);
    }
    // Both texts are prepared before either file is replaced, so the checks below can still give
    // up with the old pair whole.
    PreparedReplace session (sessionFile, xmlFileText (*snapshot.document), rename);
    // The session's own failure first: it says most (a companion beside a
    // session that cannot be written fails for the same reason).
    if (! session.isReady())
        return { false, sessionFile, session.failure() };
    if (snapshot.mappings != nullptr && ! companion.isReady())
        return { false, companionFile, companion.failure() };
    // The companion goes first. If the session's replace then fails, the old session with token A
    // stands beside a companion with token B, and isCompanionOfSession turns that companion down.
    if (snapshot.mappings != nullptr && ! companion.commit (false))
        return { false, companionFile, companion.failure() };
    if (! session.commit())   // and the folder's sync, for both names
        return { false, sessionFile, session.failure() };
    return { true, {}, {} };
}

bool isCompanionOfSession (const juce::XmlElement& session, const juce::File& sessionFile,
                           const juce::XmlElement& mappings, const juce::File& companion)
{
    const auto sessionPair = session.getStringAttribute (sessionPairAttribute);
    const auto companionPair = mappings.getStringAttribute (sessionPairAttribute);
    // One token is enough to settle it by content: a session with a token and a companion without
    // one are not a pair, whatever their times.
    if (sessionPair.isNotEmpty() || companionPair.isNotEmpty())
        return sessionPair == companionPair;
    const auto sessionTime = sessionFile.getLastModificationTime().toMilliseconds();
    // With the session at 10000 ms, a companion at 12000 still counts and one at 12001 does not.
    // An older companion passes however old it is.
    return companion.getLastModificationTime().toMilliseconds() <= sessionTime + companionCopySlackMs;
}

std::vector<MissingSessionFile> findMissingSessionFiles (const juce::XmlElement& document)
{
    std::vector<MissingSessionFile> missing;
    // Decks and pads count only with an index their readers take (`count`
    // places); playlist tracks have none (0).
    const auto collect = [&] (const char* tag, int count, const std::function<juce::String (int)>& where) {
        const auto* section = findSessionSection (document, tag);
        if (section == nullptr)
            return;
        for (const auto* child : section->getChildIterator())
        {
            // A negative index marks an entry to skip. With a count of 0 no index is read and each
            // entry passes as 0.
            const auto index = count > 0 ? readSessionIndex (*child, count) : 0;
            // A path named by several entries is listed once for each of them.
            if (index >= 0 && isMissingSessionFile (*child))
                missing.push_back ({ where (index), readSessionPath (*child) });
        }
    };
    collect ("Decks", 2, [] (int index) { return "deck " + juce::String (index + 1); });
    // Index 2 becomes "pad C", as index 0 above becomes "deck 1".
    collect ("Samples", SamplePadBank::numPads,
             [] (int index) { return "pad " + juce::String::charToString ((juce::juce_wchar) ('A' + index)); });
    collect ("Playlist", 0, [] (int) { return juce::String ("playlist"); });
    return missing;
}

bool loadSession (AudioEngine& engine, const juce::File& file)
{
    // Set before the read, so it holds even when the file turns out unreadable.
    engine.echoSettingsFromSession = true;
    const auto document = readSessionDocument (file);
    if (document == nullptr)
        return false;
    // Covers the engine's sections only; the companion and the panels' sections are not looked at
    // here.
    applySessionDocument (engine, *document);
    return true;
}

juce::String getSessionInputDevice (AudioEngine& engine)
{
    // Both names can be empty, and the session then stores no device.
    const auto captureName = engine.inputCapture.getDeviceManager().getAudioDeviceSetup().inputDeviceName;
    if (captureName.isNotEmpty())
        return captureName;
    return engine.deviceManager.getAudioDeviceSetup().inputDeviceName;
}
