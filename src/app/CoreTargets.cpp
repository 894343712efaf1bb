// Every control target, registered in the registry's order, and what each
// family of targets reaches of the core.
#include "app/CoreTargets.h"

#include "midi/CrossoverTargets.h"
#include "midi/DelayTargets.h"
#include "midi/EqualiserTargets.h"
#include "midi/MasterTargets.h"
#include "midi/PadBusTargets.h"
#include "midi/PlaylistTargets.h"
#include "midi/ReverbTargets.h"
#include "midi/SirenTargets.h"
#include "midi/TargetPair.h"
#include "midi/SirenEchoTargets.h"
#include "midi/ViewTargets.h"
#include "app/HubCore.h"

namespace
{
// The deck rows of the registry, each row in the order its targets are
// registered; the other groups' rows go between them.
constexpr const char* deckMixRow[] = { "vol", "trim", "playstop", "filter", "filter_q",
                                       "filter_on", "filter_step", "delay_send", "reverb_send" };
// The delay's tone and tape character, then the reverb's send filter, then both
// blocks' send bands.
const std::initializer_list<const char*> delayToneRows = {
    "delay_tone", "delay_wow_rate", "delay_wow_depth", "delay_flutter_rate", "delay_flutter_depth",
    "delay_saturation", "delay_tape_lp", "delay_sh_rate", "delay_sh_depth"
};
const std::initializer_list<const char*> reverbFilterRows = { "reverb_disp", "reverb_filt", "reverb_filt_q", "reverb_filt_step" };
const std::initializer_list<const char*> delayBandRows = { "delay_band_low", "delay_band_mid", "delay_band_top" };
const std::initializer_list<const char*> reverbBandRows = { "reverb_band_low", "reverb_band_mid", "reverb_band_top" };
// The playlist's rows, with the view's between its first and the rest.
const std::initializer_list<const char*> viewRows = { "view_1deck", "view_2decks", "view_playlist" };
const std::initializer_list<const char*> playlistTargetRows = { "pl_play1", "pl_play2", "pl_playnext", "pl_load1",
                                                                "pl_load2", "pl_drop1", "pl_sel_up", "pl_sel_down",
                                                                "pl_page_up", "pl_page_down", "pl_scroll" };
}   // namespace

CoreTargets::CoreTargets (HubCore& hubCore) : core (hubCore), mapper (hubCore.midiMapper) { registerAll(); }

CoreTargets::~CoreTargets() { mapper.detachTargets(); }

DeckTargetParts CoreTargets::deckParts (int deck)
{
    return { core.deckControls (deck - 1), core.transport (deck - 1), core.engine, core.gestures };
}

void CoreTargets::registerAll()
{
    const auto deck1 = deckParts (1), deck2 = deckParts (2);
    const auto both = [&] (std::initializer_list<const char*> names) {
        for (const auto* name : names)
        {
            registerDeckTarget (mapper, deck1, name);
            registerDeckTarget (mapper, deck2, name);
        }
    };

    // The master gain target is registered here.
    registerMasterGainTarget (mapper, core.master);
    for (const auto& parts : { deck1, deck2 })
        for (const auto* name : deckMixRow)
            registerDeckTarget (mapper, parts, name);
    both ({ "delay_on", "reverb_on" });
    // The delay, crossover and first siren targets are registered here.
    registerDelayTargets (mapper, core.delay, { "delay_feedback", "delay_time", "delay_sync" });
    registerCrossoverTargets (mapper, core.crossover, core.equaliser);
    registerSirenTargets (mapper, core.siren,
                          { "siren_trigger", "siren_pitch", "siren_rate", "siren_volume",
                            "siren_mod_depth", "siren_tone", "siren_decay", "siren_wobble", "siren_manual", "siren_bend",
                            "siren_spin", "siren_delaysend", "siren_reverbsend" });
    both ({ "rewind", "tape_stop" });
    // The sample pads, siren, limiter, delay tone and reverb targets are registered here.
    registerSamplePadTargets (mapper, mixerParts());
    registerSirenTargets (mapper, core.siren,
                          { "siren_sub", "siren_hold", "siren_retrig", "siren_glide", "siren_wob_rate", "siren_dly_send",
                            "siren_rvb_send" });
    registerSirenEchoTargets (mapper, core.sirenEcho);
    registerSirenTargets (mapper, core.siren,
                          { "siren_mod_pitch", "siren_mod_amp", "siren_wave_sine", "siren_wave_tri", "siren_wave_saw",
                            "siren_wave_pulse", "siren_lfo_sine", "siren_lfo_tri", "siren_lfo_saw", "siren_lfo_pulse" });
    registerLimiterTargets (mapper, core.master);
    registerDelayTargets (mapper, core.delay, delayToneRows);
    registerReverbTargets (mapper, core.reverb, reverbFilterRows);
    registerDelayTargets (mapper, core.delay, delayBandRows);
    registerReverbTargets (mapper, core.reverb, reverbBandRows);
    for (const auto& parts : { deck1, deck2 })
        for (const auto* name : { "phaser", "phaser_rate" })
            registerDeckTarget (mapper, parts, name);
    // The mix, equaliser, microphone, slot, delay action, playlist and view targets are registered here.
    registerReverbTargets (mapper, core.reverb, { "reverb_mix" });
    registerDelayTargets (mapper, core.delay, { "delay_mix" });
    registerReverbTargets (mapper, core.reverb, { "reverb_room", "reverb_damp", "reverb_width" });
    registerDelayTargets (mapper, core.delay, { "delay_output" });
    registerEqualiserTargets (mapper, core.equaliser);
    registerMicLevelTargets (mapper, mixerParts());
    registerSirenSlotTarget ("siren_slot1", "Siren Slot 1 (Srn1)", 0);
    registerSirenSlotTarget ("siren_slot2", "Siren Slot 2 (Srn2)", 1);
    registerSirenSlotTarget ("siren_slot3", "Siren Slot 3 (Srn3)", 2);
    registerSirenSlotTarget ("siren_slot4", "Siren Slot 4 (Srn4)", 3);
    registerDelayTargets (mapper, core.delay, { "delay_tap", "delay_preset_prev", "delay_preset_next" });
    registerReverbTargets (mapper, core.reverb, { "reverb_freeze" });
    registerDelayTargets (mapper, core.delay, { "delay_on" });
    registerReverbTargets (mapper, core.reverb, { "reverb_on" });
    registerDelayTargets (mapper, core.delay, { "delay_hold" });
    registerMicSwitchTarget (mapper, mixerParts());
    registerPlaylistTargets (mapper, core.playlist, { "pl_load_next" });
    registerViewTargets (mapper, views, viewRows);
    registerPlaylistTargets (mapper, core.playlist, playlistTargetRows);
    both ({ "dub", "throw", "phase", "pitch", "loop" });
    // The sample-pad level targets are registered here.
    registerPadBusTargets (mapper, core.padBus);
}

MixerTargetParts CoreTargets::mixerParts()
{
    return { core.inputs, core.pads };
}

// A slot held from a controller is shown on both decks' slot buttons by the
// gestures, which they listen to.
void CoreTargets::registerSirenSlotTarget (const juce::String& id, const juce::String& label, int slot)
{
    auto& gestures = core.gestures;
    auto& siren = core.siren;
    midiTargets::registerPair (mapper, id, label, midiTargets::Kind::momentary,
                               { [&gestures, slot] (float x) {
                                    if (x > 0.5f)
                                        gestures.sirenSlotDown (slot);
                                    else
                                        gestures.sirenSlotUp (slot);
                                },
                                 [&siren] { return midiTargets::flag (siren.gateOpen()); } });
}
