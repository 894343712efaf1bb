#include "app/SessionController.h"

#include "controls/DeckTransport.h"
#include "controls/DelayControls.h"
#include "controls/DubGestureController.h"
#include "controls/EchoStripControls.h"
#include "controls/EqControls.h"
#include "controls/InputControls.h"
#include "controls/MasterControls.h"
#include "platform/Notices.h"
#include "controls/PadBusControls.h"
#include "controls/PadController.h"
#include "app/RecentSessions.h"
#include "platform/RefusedFile.h"
#include "controls/ReverbControls.h"
#include "controls/SirenControls.h"
#include "midi/MappingDocument.h"
#include "platform/PathBytes.h"

#include <algorithm>

namespace
{
constexpr float defaultSplitsHz[] { 90.0f, 200.0f, 4500.0f };
// What "Reset to Defaults" promises back: the equaliser, the crossover, the
// effects, the siren, the limiter and the master.
constexpr std::initializer_list<const char*> firstLaunchSections { "Master", "Delay", "VinylDelay", "Reverb",
                                                                   "EQ", "Crossover", "Siren", "Phaser",
                                                                   "Limiter", "FeedbackKiller" };
bool anyIn (const std::vector<MissingSessionFile>& missing, const juce::String& prefix)
{
    return std::any_of (missing.begin(), missing.end(), [&] (const auto& m) { return m.where.startsWith (prefix); });
}

// How many files the session names that are not there, which, and what became
// of the places they belong to.
void tellMissingFiles (const juce::File& file, const std::vector<MissingSessionFile>& missing)
{
    const auto count = static_cast<int> (missing.size());
    juce::StringArray named;
    for (const auto& m : missing)
        named.add (m.where + " \"" + readableFileName (m.path) + "\"");
    auto detail = "\"" + file.getFileNameWithoutExtension() + "\" names " + juce::String (count)
                  + (count == 1 ? " file that is" : " files that are") + " not there: " + namesAndMore (named) + ".";
    if (anyIn (missing, "deck"))
        detail << " A deck whose file is missing is left empty.";
    if (anyIn (missing, "pad"))
        detail << " A pad whose file is missing keeps the sample it had.";
    if (anyIn (missing, "playlist"))
        detail << " Playlist tracks stay in their place, marked missing, and are passed over.";
    tellPerformer ("Session loaded with " + juce::String (count) + (count == 1 ? " file" : " files") + " missing", detail);
}
}   // namespace

void setEchoBandCorner (AudioEngine& engine, int split, float hz)
{
    if (split != 1 && split != 2)
        return;
    auto& corner = split == 1 ? engine.delay.bandCornerLow : engine.delay.bandCornerHigh;
    corner = juce::jlimit (20.0f, 20000.0f, hz);
    engine.delay.updateBandRouting();
}

void setEchoBandCornersFromCrossover (AudioEngine& engine)
{
    for (const auto split : { 1, 2 })
        setEchoBandCorner (engine, split, engine.crossover.splitFrequencies[(size_t) split]);
}

SessionController::SessionController (AudioEngine& audioEngine, MidiMapper& midiMapper, RecordingController& sessionRecording,
                                      PadBusControls& padBusControls, MasterControls& masterControls,
                                      DelayControls& delayControls, ReverbControls& reverbControls,
                                      InputControls& inputControls, SirenControls& sirenControls,
                                      EchoStripControls& sirenEchoControls, DubGestureController& dubGestures,
                                      EqControls& equaliserControls, PadController& padControls,
                                      DeckTransport& deck1, DeckTransport& deck2)
    : engine (audioEngine),
      mapper (midiMapper),
      recording (sessionRecording),
      padBus (padBusControls),
      master (masterControls),
      inputs (inputControls),
      delay (delayControls),
      reverb (reverbControls),
      siren (sirenControls),
      sirenEcho (sirenEchoControls),
      gestures (dubGestures),
      equaliser (equaliserControls),
      pads (padControls),
      deck1Transport (deck1),
      deck2Transport (deck2)
{
}

SessionController::~SessionController() = default;

void SessionController::save (const juce::File& file, std::function<void (bool written)> onSaved)
{
    // Only the snapshot is taken here; the playlist's elements, the formatting and
    // the synced writes of the session and its companion are the worker's. The
    // whole document is written once, so a failed write leaves the previous
    // session exactly as it was.
    auto snapshot = std::make_shared<SessionSnapshot>();
    snapshot->document = buildSessionDocument (engine);
    if (face != nullptr)
        snapshot->tracks = face->writeFaceSections (*snapshot->document);
    snapshot->mappings = makeMappingDocument (mapper);
    files.run (
        file.getFullPathName(),
        [file, snapshot] {
            // Told here, on the worker's thread, so the performer hears of it
            // even when the window has gone meanwhile.
            if (const auto written = writeSessionFiles (file, *snapshot); ! written)
            {
                tellNotSaved ("Session", written.failedFile, written.failure);
                return false;
            }
            if (file != getLastSessionFile())
                addRecentSession (file);
            return true;
        },
        [this, file, snapshot, onSaved = std::move (onSaved)] (bool written) {
            if (written)
                remember (file, std::move (snapshot->document));   // the worker is done with it
            if (written && onSessionMappings)
                onSessionMappings (true, getSessionCompanionFile (file));
            if (onSaved)
                onSaved (written);
        });
}

bool SessionController::load (const juce::File& file, std::function<void (bool loaded)> onLoaded)
{
    if (! file.existsAsFile())
    {
        tellNotLoaded ("Session", file, "is not there");
        return false;
    }
    read (file, {}, std::move (onLoaded));
    return true;
}

void SessionController::read (const juce::File& file, std::function<void()> beforeRead,
                              std::function<void (bool loaded)> onLoaded)
{
    engine.echoSettingsFromSession = true;
    // Parsed on the worker's thread (a long playlist's session takes longer than
    // a frame), after any save of the same file asked for before.
    auto result = std::make_shared<Read>();
    files.run (
        "load " + file.getFullPathName(),
        [file, result, beforeRead = std::move (beforeRead)] {
            if (beforeRead)
                beforeRead();
            juce::String whyNot;
            result->document = readSessionDocument (file, &whyNot);
            if (result->document == nullptr)
            {
                // Told here, as a failed save is: the performer chose a session and
                // must hear why the set did not change, window or not.
                tellNotLoaded ("Session", file, whyNot);
                return false;
            }
            result->mappings = readCompanion (file, *result->document);
            result->missing = findMissingSessionFiles (*result->document);
            return true;
        },
        [this, file, result, onLoaded = std::move (onLoaded)] (bool loaded) {
            if (loaded)
            {
                apply (file, *result);
                remember (file, std::move (result->document));
            }
            if (onLoaded)
                onLoaded (loaded);
        });
}

void SessionController::apply (const juce::File& file, const Read& session)
{
    // The session writes the echo, the crossover and the reverb DUB IT and
    // THROW hold: they let go first, so no view shows them over a sound
    // without them (and no step of theirs lands in the session's sound).
    gestures.engineReset();
    applySessionDocument (engine, *session.document);
    // The reverb's filter knob and mode follow the session's filter, and the
    // siren's knobs and buttons its sound, window or not.
    reverb.engineChanged();
    // The input panel shows the session's gains, sends and echo, open or not.
    inputs.engineChanged();
    siren.engineChanged();
    sirenEcho.engineChanged();
    // The echo, the equaliser, the pads and both decks' CUE show the session's.
    delay.engineChanged();
    equaliser.followEngine();
    pads.engineChanged();
    deck1Transport.engineChanged();
    deck2Transport.engineChanged();
    applyMappings (file, session.mappings.get());
    if (face != nullptr)
        face->readFaceSections (*session.document);
    if (! session.missing.empty())
        tellMissingFiles (file, session.missing);
    // Through the worker, so it never races the list a save in hand writes. The
    // last session's copy stands for the session it was taken from.
    if (file != getLastSessionFile())
        files.run ("recent list", [file] {
            addRecentSession (file);
            return true;
        });
    if (face != nullptr)
        face->sessionApplied();
}

std::unique_ptr<juce::XmlElement> SessionController::readCompanion (const juce::File& sessionFile,
                                                                    const juce::XmlElement& session)
{
    // Where this version writes it; else where earlier ones did for a session
    // through a link: beside its file under the link's name, or beside the link.
    auto companion = getSessionCompanionFile (sessionFile);
    for (const auto& earlier : { companionBeside (resolveLinks (sessionFile), sessionFile), companionBeside (sessionFile) })
        if (! companion.existsAsFile())
            companion = earlier;
    auto mappings = readMappingDocument (companion);
    // A companion of another save (one cut off before it replaced the session)
    // is not this session's.
    if (mappings != nullptr && ! isCompanionOfSession (session, sessionFile, *mappings, companion))
    {
        const auto paired = session.hasAttribute (sessionPairAttribute) || mappings->hasAttribute (sessionPairAttribute);
        tellRefusedFile (companion, "session mapping file",
                         paired ? "written by another save than its session" : "newer than its session");
        return {};
    }
    return mappings;
}

void SessionController::applyMappings (const juce::File& sessionFile, const juce::XmlElement* mappings)
{
    // A missing, unreadable or foreign companion leaves the current mappings;
    // loaded ones reach the mapping file only at its next save.
    if (mappings != nullptr)
        mapper.readFromXml (*mappings);
    if (onSessionMappings)
        onSessionMappings (false, getSessionCompanionFile (sessionFile));
}

// A session saved or loaded becomes the last session: the copy holds the
// document as saved or read and the mappings now in use (those the session
// brought, or the ones kept when it had none). The copy itself, loaded, is not:
// it stands for the session it was taken from.
void SessionController::remember (const juce::File& file, std::unique_ptr<juce::XmlElement> document)
{
    if (file == getLastSessionFile())
        return;
    lastSessionCopy.keep (std::move (document), makeMappingDocument (mapper));
}

bool SessionController::hasLastSession() const
{
    return lastSessionCopy.isPending() || getLastSessionFile().existsAsFile();
}

void SessionController::loadLastSession()
{
    if (! hasLastSession())
        return;
    // A copy still on its way is the last session: the worker's thread waits
    // for it to be on disk before reading, the message thread never does. The
    // copy outlives the worker, which is joined first.
    read (getLastSessionFile(), [copy = &lastSessionCopy] { copy->flush(); }, {});
}

void SessionController::resetToDefaults()
{
    engine.deck1Player.stopAndReturnToStart();
    engine.deck2Player.stopAndReturnToStart();
    recording.stopRecorders();
    // Before the blocks: no DUB IT step or tail return reaches the reset sound,
    // and no deck goes on showing DUB IT or THROW.
    gestures.engineReset();
    resetEngineBlocks();
    // The siren's and microphone's echoes as at a first launch, from the main echo's time just reset.
    engine.applyEchoStartUpSettings();
    // No knee is lit over the limiter's first-launch values; the echo's SYNC,
    // division, row and name are a first launch's, and so are the reverb's
    // row, name and filter knob; the siren shows the reset sound, its preset
    // screen reads "PRESET" and its rows start again from the first.
    master.engineReset();
    delay.engineReset();
    reverb.engineReset();
    siren.engineReset();
    equaliser.engineReset();
    if (face != nullptr)
        face->resetFaceLists();
    resetInputs();
    inputs.engineChanged();
    // The siren echo's lever at MS with the first division, showing the echo as reset.
    sirenEcho.resetLever();
    for (auto* player : { &engine.deck1Player, &engine.deck2Player })
    {
        player->setLooping (false);
        player->unload();
    }
    // Deck 1's first load after the reset only cues, once the deck view keeps that flag.
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
        engine.samplePads.clearPad (pad);
    pads.engineChanged();
    padBus.resetToDefaults();
    if (face != nullptr)
        face->resetFace();
}

void SessionController::rememberFirstLaunch()
{
    // Only the first: a face built again later finds the performer's sound.
    if (firstLaunch == nullptr)
        firstLaunch = buildSessionDocument (engine);
}

void SessionController::resetEngineBlocks()
{
    engine.delay.resetToDefaults();
    engine.reverb.resetToDefaults();
    engine.masterEq.resetFlat();
    engine.crossover.reset();
    engine.vinylDelay.resetToDefaults();
    engine.masterGain = 1.0f;
    engine.limiter.enabled = true;
    engine.limiter.ceiling = 0.98f;
    engine.limiter.attackMs = MasterLimiter::defaultAttackMs;
    engine.limiter.setReleaseMs (MasterLimiter::defaultReleaseMs);
    for (auto* phaser : { &engine.deck1Phaser, &engine.deck2Phaser })
    {
        phaser->enabled = false;
        phaser->rate = Phaser::defaultRateHz;
    }
    engine.feedbackKiller.enabled = false;
    engine.feedbackKiller.sensitivity = 1;
    for (int split = 0; split < BandCrossover::numSplits; ++split)
        engine.crossover.setSplitFrequency (split, defaultSplitsHz[split]);
    for (size_t band = 0; band < BandCrossover::numBands; ++band)
    {
        engine.crossover.bandKill[band] = false;
        engine.crossover.bandSolo[band] = false;
        engine.crossover.bandGainDb[band] = 0.0f;
    }
    // The echo's band sends split where the crossover now does.
    setEchoBandCorner (engine, 1, defaultSplitsHz[1]);
    setEchoBandCorner (engine, 2, defaultSplitsHz[2]);

    auto& voice = engine.siren;
    voice.setTrigger (false);
    if (firstLaunch != nullptr)
    {
        // Every value those sections keep, as the first launch had it; the
        // echo's band corners follow the crossover's splits again.
        applySessionSections (engine, *firstLaunch, firstLaunchSections);
        setEchoBandCornersFromCrossover (engine);
        voice.clearSweepState();
        return;
    }
    voice.pitch = 280.0f;
    voice.modRate = 0.5f;
    voice.modDepth = 24.0f;
    voice.tone = 0.5f;
    voice.volume = 0.7f;
    voice.waveform = 3;
    voice.modDestFlags = 1;
    voice.mode = 2;
    voice.clearSweepState();   // the render owns the sweep; it restarts it at its next block
    voice.dubFxOn = false;
    voice.tremRate = 0.0f;
    voice.tremDepth = 0.0f;
    engine.sirenDelaySend = 0.5f;
    engine.sirenReverbSend = 0.0f;
}

void SessionController::resetInputs()
{
    engine.micGain = 1.0f;
    engine.micMuted = false;
    engine.micDelaySend = 0.0f;
    engine.micReverbSend = 0.0f;
    engine.gateEnabled = true;
    engine.gateThreshold = 0.02f;
    engine.hpfEnabled = false;
    engine.lineGain = 1.0f;
    engine.setLineEnabled (false);
    engine.line2Gain = 1.0f;
    engine.setLine2Enabled (false);
    engine.lineChL = 0;
    engine.lineChR = 1;
    engine.line2ChL = 2;
    engine.line2ChR = 3;
    engine.micEcho.setDelayMs (375.0f);
    engine.micEcho.setFeedback (0.3f);
    engine.micEcho.enabled = false;
    engine.sirenEcho.enabled = true;
}
