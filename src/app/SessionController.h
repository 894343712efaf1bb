#pragma once

#include "platform/FileWorker.h"
#include "app/LastSessionCopy.h"
#include "app/RecordingController.h"
#include "app/SessionDocument.h"
#include "engine/AudioEngine.h"
#include "midi/MidiMapper.h"

#include <functional>
#include <memory>
#include <vector>

// Whole sessions and the reset without a window: a session saved (the engine's
// sections, the face's sections and the mappings, written off the message
// thread) and loaded back in its order (engine, mappings, face, recent list),
// "Load Last Session", and the engine's part of "Reset to Defaults". What only
// the face holds it reads and writes through Face, the window's side.
//
// Message thread only; the jobs on its file worker own their snapshot and touch
// nothing else.
class DeckTransport;
class DelayControls;
class DubGestureController;
class EqControls;
class InputControls;
class PadController;
class MasterControls;
class PadBusControls;
class ReverbControls;
class SirenControls;
class EchoStripControls;

class SessionController
{
public:
    // The face's part of a session and of the reset. Message thread.
    struct Face
    {
        virtual ~Face() = default;
        // The face's sections written into `document`; the playlist's tracks only
        // copied, for the worker's thread.
        virtual std::vector<SessionSnapshot::Track> writeFaceSections (juce::XmlElement& document) = 0;
        // A loaded session's sections of the face, after the engine and the mappings.
        virtual void readFaceSections (const juce::XmlElement& document) = 0;
        // A session is in: everything shown follows the engine.
        virtual void sessionApplied() = 0;
        // The reset, after the engine's blocks: the siren's slots and the playlist.
        virtual void resetFaceLists() = 0;
        // The reset's end, after the engine's inputs, decks and pads: the face
        // back to its first launch.
        virtual void resetFace() = 0;
    };

    SessionController (AudioEngine& engine, MidiMapper& mapper, RecordingController& recording, PadBusControls& padBus,
                       MasterControls& master, DelayControls& delay, ReverbControls& reverb, InputControls& inputs,
                       SirenControls& siren, EchoStripControls& sirenEcho, DubGestureController& gestures,
                       EqControls& equaliser, PadController& pads, DeckTransport& deck1, DeckTransport& deck2);
    ~SessionController();

    // Null: the engine's and the mappings' part of a session and of the reset
    // still runs; the face's part is left out (no window, or it has gone).
    void setFace (Face* newFace) noexcept { face = newFace; }

    // The engine's sections and the face's in one document with its companion,
    // both replaced back to back on the worker's thread, then the recent list;
    // only the snapshot is taken here. A save that fails leaves the old file,
    // companion and list untouched, and the performer is told which file and
    // why (Notices.h). onSessionMappings hears of the companion
    // once both are in place, `onSaved` whether the session was written.
    void save (const juce::File& file, std::function<void (bool written)> onSaved = {});
    // Reads the session and its companion on the worker's thread, then applies a
    // readable session here (DUB IT and THROW let go, then engine, companion,
    // face) and puts it on the recent list; anything else only marks the echoes
    // as the session's and is told ("Session not loaded", the file and why: not
    // there, cut short, refused, not a session). Files the session names that
    // are not there are told, how many and which. False, with nothing read, when
    // there is no such file; `onLoaded` hears whether the file was a session.
    bool load (const juce::File& file, std::function<void (bool loaded)> onLoaded = {});
    // "Load Last Session" has a session to load (written, or on its way).
    bool hasLastSession() const;
    // The last session, the copy still being written waited for on the
    // worker's thread, never here; told as load() tells when it cannot be
    // read. Nothing when there is none.
    void loadLastSession();

    // "Reset to Defaults": the decks stopped and emptied, the recorders stopped
    // (REC and the take kept until REC is pressed), DUB IT and THROW let go,
    // every block, the siren, the inputs and the pads back to their first
    // launch, the face told between.
    // Sessions, mappings, the cue routing and the capture device stay.
    void resetToDefaults();
    // The effects, the siren and the master as the first launch has them: the
    // window calls it once its panels have written their start sounds, and the
    // reset brings every value of those sections back to it. Until then the
    // reset puts the blocks at their own defaults.
    void rememberFirstLaunch();

    // The companion mapping document beside the session `session` read from
    // `sessionFile`, when it is that session's (isCompanionOfSession): read on
    // any thread; one of another save is refused and told. A session that is a
    // link, saved before its companion was named after the link's file, finds
    // it where it was written then: beside that file under the link's name, or
    // beside the link.
    static std::unique_ptr<juce::XmlElement> readCompanion (const juce::File& sessionFile, const juce::XmlElement& session);

    // Told after each companion write (true) or read (false), for tests.
    std::function<void (bool written, const juce::File& companion)> onSessionMappings;

    // After each successful save or load: the session and the mappings now in
    // use become what "Load Last Session" brings back ("last_session.twh" and
    // its companion), which itself stays off the recent list. Before the
    // worker, which is joined first.
    LastSessionCopy lastSessionCopy;
    // Session saves and reads and the recent list, one at a time off the
    // message thread; its destruction waits for a save in hand and drops the
    // completions still posted, so they may hold this controller.
    FileWorker files;

private:
    // A session and its companion as the worker's thread reads them.
    struct Read
    {
        std::unique_ptr<juce::XmlElement> document, mappings;
        std::vector<MissingSessionFile> missing;
    };
    void read (const juce::File& file, std::function<void()> beforeRead, std::function<void (bool loaded)> onLoaded);
    void apply (const juce::File& file, const Read& read);
    void applyMappings (const juce::File& sessionFile, const juce::XmlElement* mappings);
    void remember (const juce::File& file, std::unique_ptr<juce::XmlElement> document);
    void resetEngineBlocks();
    void resetInputs();

    AudioEngine& engine;
    MidiMapper& mapper;
    RecordingController& recording;
    PadBusControls& padBus;
    MasterControls& master;
    InputControls& inputs;
    DelayControls& delay;
    ReverbControls& reverb;
    SirenControls& siren;
    EchoStripControls& sirenEcho;
    DubGestureController& gestures;
    EqControls& equaliser;
    PadController& pads;
    DeckTransport& deck1Transport;
    DeckTransport& deck2Transport;
    std::unique_ptr<juce::XmlElement> firstLaunch;
    Face* face = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SessionController)
};

// The echo's band sends split where the crossover does: split 1 moves the low
// band's corner, split 2 the high one (20 Hz to 20 kHz). SUB / BASS (split 0)
// has no echo band of its own, so it and any other number change nothing.
void setEchoBandCorner (AudioEngine& engine, int split, float hz);
// Both echo corners set where the crossover's splits 1 and 2 stand now.
void setEchoBandCornersFromCrossover (AudioEngine& engine);
