/*
 * Registers the targets that controllers and keys can drive, keeps the mappings in a file and
 * opens the MIDI devices. Registration gathers references to the engine's parts and the panels,
 * then hands them group by group to the functions that add targets to the mapper. The file is read
 * into the mapper and written from it, so a change must reach the mapper before a save. Device
 * reopening asked for by a menu goes through one shared delayed request, which a later call
 * carries out once it is due.
 */
#include "ui/main/MainComponent.h"

#include "app/AppFolders.h"
#include "app/FileReplace.h"
#include "midi/MappingDocument.h"
#include "ui/main/MixerTargetWiring.h"

namespace
{
constexpr double firstDeviceOpenMs = 1500.0, secondDeviceOpenMs = 3500.0;
constexpr int menuReopenDelayMs = 100;

// The deck rows of the registry, each row in the order its targets are
// registered; the other groups' rows go between them.
constexpr const char* deckMixRow[] = { "vol", "trim", "playstop", "filter", "filter_q",
                                       "filter_on", "filter_step", "delay_send", "reverb_send" };
// The delay's tone and tape character, then the reverb's send filter, then both
// blocks' send bands.
const std::initializer_list<const char*> delayToneAndReverbRows = {
    "delay_tone",      "delay_wow_rate",  "delay_wow_depth", "delay_flutter_rate", "delay_flutter_depth",
    "delay_saturation", "delay_tape_lp",  "delay_sh_rate",   "delay_sh_depth",     "reverb_disp",
    "reverb_filt",     "reverb_filt_q",   "reverb_filt_step", "delay_band_low",    "delay_band_mid",
    "delay_band_top",  "reverb_band_low", "reverb_band_mid", "reverb_band_top"
};
const std::initializer_list<const char*> playlistAndViewRows = {
    "pl_load_next", "view_1deck", "view_2decks", "view_playlist", "pl_play1",    "pl_play2",     "pl_playnext", "pl_load1",
    "pl_load2",     "pl_drop1",   "pl_sel_up",   "pl_sel_down",   "pl_page_up",  "pl_page_down", "pl_scroll"
};
} // namespace

// The deck number counts from 1 here, and anything but 1 gives deck 2. The vinyl stop counts from
// 0, hence the conversion in its callback. The panel pointer is taken as it is now and may be
// null, while the vinyl stop mode is read afresh at each call. The callbacks hold this component,
// so they must not be run after it is gone.
DeckTargetParts MainComponent::deckTargetParts (int deck)
{
    const auto first = deck == 1;
    return { deck,
             first ? engine.deck1Player : engine.deck2Player,
             first ? engine.deck1Filter : engine.deck2Filter,
             first ? engine.deck1Phaser : engine.deck2Phaser,
             first ? engine.deck1Rewind : engine.deck2Rewind,
             engine.delay,
             engine.reverb,
             first ? deck1Panel.get() : deck2Panel.get(),
             [this, first] { first ? engine.playDeck1() : engine.playDeck2(); },
             [this, first] { engine.startVinylStop (first ? 0 : 1); },
             [this] { return core.gestures.vinylStopMode; } };
}

// The order of the calls is the order in which targets are registered, so moving a line moves its
// targets in that order. The siren panel must exist by now, because its parts are built from a
// dereferenced pointer.
void MainComponent::registerMidiParams()
{
    const auto deck1 = deckTargetParts (1), deck2 = deckTargetParts (2);
    const auto effects = delayReverbTargetParts();
    const auto playlistView = playlistViewTargetParts();
    // Alternates the decks name by name: "rewind", "tape_stop" registers rewind for deck 1, rewind
    // for deck 2, then tape_stop for each. The loops over the two parts instead finish a whole row
    // for deck 1 before starting deck 2.
    const auto both = [&] (std::initializer_list<const char*> names) {
        for (const auto* name : names)
        {
            registerDeckTarget (midiMapper, deck1, name);
            registerDeckTarget (midiMapper, deck2, name);
        }
    };

    // The master gain target is registered here.
    registerMasterGainTarget (midiMapper, masterCrossoverParts());
    for (const auto& parts : { deck1, deck2 })
        for (const auto* name : deckMixRow)
            registerDeckTarget (midiMapper, parts, name);
    both ({ "delay_on", "reverb_on" });
    // The delay, crossover and first siren targets are registered here.
    registerDelayReverbTargets (midiMapper, effects, { "delay_feedback", "delay_time", "delay_sync" });
    registerCrossoverTargets (midiMapper, masterCrossoverParts());
    registerSirenPlayTargets (midiMapper, sirenTargetParts());
    both ({ "rewind", "tape_stop" });
    // The sample pads, siren, limiter, delay tone and reverb targets are registered here.
    registerSamplePadTargets (midiMapper, mixerTargetParts (*this));
    registerSirenSoundTargets (midiMapper, sirenTargetParts());
    registerSirenShapeTargets (midiMapper, sirenTargetParts());
    registerLimiterTargets (midiMapper, mixerTargetParts (*this));
    registerDelayReverbTargets (midiMapper, effects, delayToneAndReverbRows);
    for (const auto& parts : { deck1, deck2 })
        for (const auto* name : { "phaser", "phaser_rate" })
            registerDeckTarget (midiMapper, parts, name);
    // The mix, equaliser, microphone, slot, delay action, playlist and view targets are registered here.
    registerDelayReverbTargets (midiMapper, effects,
                                { "reverb_mix", "delay_mix", "reverb_room", "reverb_damp", "reverb_width", "delay_output" });
    registerEqualiserTargets (midiMapper, mixerTargetParts (*this));
    registerMicLevelTargets (midiMapper, mixerTargetParts (*this));
    // Slots count from 0 in the code and from 1 in the id and label, so "siren_slot1" plays slot
    // 0.
    registerSirenSlotTarget ("siren_slot1", "Siren Slot 1 (Srn1)", 0);
    registerSirenSlotTarget ("siren_slot2", "Siren Slot 2 (Srn2)", 1);
    registerSirenSlotTarget ("siren_slot3", "Siren Slot 3 (Srn3)", 2);
    registerSirenSlotTarget ("siren_slot4", "Siren Slot 4 (Srn4)", 3);
    registerTapTarget (midiMapper, mixerTargetParts (*this));
    registerDelayReverbTargets (midiMapper, effects, { "delay_preset_prev", "delay_preset_next" });
    // These on switches are registered through the effects' own parts, apart from the deck targets
    // of the same names added earlier.
    registerDelayReverbTargets (midiMapper, effects, { "reverb_freeze", "delay_on", "reverb_on", "delay_hold" });
    registerMicSwitchTarget (midiMapper, mixerTargetParts (*this));
    registerPlaylistViewTargets (midiMapper, playlistView, playlistAndViewRows);
    both ({ "dub", "throw", "phase", "pitch", "loop" });
    // The sample-pad level targets are registered here.
    registerSampleLevelTargets (midiMapper, mixerTargetParts (*this));
}

// When no document comes back, the mapper keeps the mappings it already holds.
void MainComponent::loadMidiMappings()
{
    if (const auto root = readMappingDocument (getMidiMappingsFile(), MappingRefusal::keepAside))
        midiMapper.readFromXml (*root);
}

// An empty set is written only when the caller allows it, as the clear-all items do; otherwise the
// file keeps its last contents. One remaining MIDI or key mapping is enough to make the set count
// as not empty.
void MainComponent::saveMidiMappings (bool allowEmpty)
{
    const auto document = makeMappingDocument (midiMapper);
    const auto empty = midiMapper.midiMappings.empty() && midiMapper.keyMappings.empty();
    if (empty && ! allowEmpty)
        return;
    // A failed write keeps the previous file whole; the mappings stay in memory
    // and go out with the next save.
    replaceFileWithXml (getMidiMappingsFile(), *document);
}

void MainComponent::scheduleMidiDevices()
{
    // Steps of the start-up schedule never run once this component is gone.
    startUpSteps.add (firstDeviceOpenMs, [this] { midiMapper.openMidiInputs(); });
    startUpSteps.add (secondDeviceOpenMs, [this] { midiMapper.openMidiInputs(); });
}

void MainComponent::reopenMidiDevicesLater (bool inputsToo)
{
    // Worked out before arming, while the pending flag still tells of the earlier request. A
    // refresh followed by a resend before the first is due gives false || (true && true), so the
    // inputs are still reopened. With nothing pending, a true left from an earlier request is
    // ignored.
    midiReopenInputsToo = inputsToo || (midiReopen.pending && midiReopenInputsToo);
    midiReopen.arm (learnOverlay.learnClock(), menuReopenDelayMs);
}

void MainComponent::runDueMidiReopen()
{
    // Uses the same clock as the arming, so the two times can be compared. Taking the request here
    // keeps one request from being run on every later call.
    if (! midiReopen.takeIfDue (learnOverlay.learnClock()))
        return;
    if (midiReopenInputsToo)
        midiMapper.openMidiInputs();
    else
        midiMapper.openMidiOutputs();
}

// An id that matches no item here changes nothing.
void MainComponent::handleMidiSettingsItem (int id)
{
    if (id == SettingsMenuItem::refreshMidiDevices)
        reopenMidiDevicesLater (true);
    else if (id == SettingsMenuItem::clearMidiMappings)
    {
        // The mapper is cleared first because the save writes what it holds at that moment.
        // Passing true lets an empty set replace the file, so the cleared mappings do not return
        // at the next load.
        midiMapper.clearMidiMappings();
        saveMidiMappings (true);
    }
    else if (id == SettingsMenuItem::resendMidiState)
        reopenMidiDevicesLater (false);
    else if (id == SettingsMenuItem::mappingEditor)
        showMappingEditor();
    else if (id == SettingsMenuItem::clearKeyAssignments)
    {
        midiMapper.clearKeyMappings();
        saveMidiMappings (true);
    }
    else if (id == SettingsMenuItem::midiLearn)
        showMidiLearnMenu();
    else if (id == SettingsMenuItem::keyAssign)
        showKeyAssignMenu();
    // The mapping editor joins with its window.
}
