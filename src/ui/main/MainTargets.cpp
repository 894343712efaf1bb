// Every control target of the full-control face, registered in the registry's
// order, and what each family of targets reaches of the face.
#include "ui/main/MainTargets.h"

#include "midi/PadBusTargets.h"
#include "midi/TargetPair.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainComponent.h"

namespace
{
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

MainTargets::MainTargets (MainComponent& owner) : main (owner) {}

DeckTargetParts MainTargets::deckParts (int deck)
{
    const auto first = deck == 1;
    return { deck,
             first ? main.engine.deck1Player : main.engine.deck2Player,
             first ? main.engine.deck1Filter : main.engine.deck2Filter,
             first ? main.engine.deck1Phaser : main.engine.deck2Phaser,
             first ? main.engine.deck1Rewind : main.engine.deck2Rewind,
             main.engine.delay,
             main.engine.reverb,
             first ? main.deck1Panel.get() : main.deck2Panel.get(),
             [this, first] { first ? main.engine.playDeck1() : main.engine.playDeck2(); },
             [this, first] { main.engine.startVinylStop (first ? 0 : 1); },
             [this] { return main.core.gestures.vinylStopMode; } };
}

void MainTargets::registerAll()
{
    const auto deck1 = deckParts (1), deck2 = deckParts (2);
    const auto effects = delayReverbParts();
    const auto playlistView = playlistViewParts();
    const auto both = [&] (std::initializer_list<const char*> names) {
        for (const auto* name : names)
        {
            registerDeckTarget (main.midiMapper, deck1, name);
            registerDeckTarget (main.midiMapper, deck2, name);
        }
    };

    // The master gain target is registered here.
    registerMasterGainTarget (main.midiMapper, masterCrossoverParts());
    for (const auto& parts : { deck1, deck2 })
        for (const auto* name : deckMixRow)
            registerDeckTarget (main.midiMapper, parts, name);
    both ({ "delay_on", "reverb_on" });
    // The delay, crossover and first siren targets are registered here.
    registerDelayReverbTargets (main.midiMapper, effects, { "delay_feedback", "delay_time", "delay_sync" });
    registerCrossoverTargets (main.midiMapper, masterCrossoverParts());
    registerSirenPlayTargets (main.midiMapper, sirenParts());
    both ({ "rewind", "tape_stop" });
    // The sample pads, siren, limiter, delay tone and reverb targets are registered here.
    registerSamplePadTargets (main.midiMapper, mixerParts());
    registerSirenSoundTargets (main.midiMapper, sirenParts());
    registerSirenShapeTargets (main.midiMapper, sirenParts());
    registerLimiterTargets (main.midiMapper, mixerParts());
    registerDelayReverbTargets (main.midiMapper, effects, delayToneAndReverbRows);
    for (const auto& parts : { deck1, deck2 })
        for (const auto* name : { "phaser", "phaser_rate" })
            registerDeckTarget (main.midiMapper, parts, name);
    // The mix, equaliser, microphone, slot, delay action, playlist and view targets are registered here.
    registerDelayReverbTargets (main.midiMapper, effects,
                                { "reverb_mix", "delay_mix", "reverb_room", "reverb_damp", "reverb_width", "delay_output" });
    registerEqualiserTargets (main.midiMapper, mixerParts());
    registerMicLevelTargets (main.midiMapper, mixerParts());
    registerSirenSlotTarget ("siren_slot1", "Siren Slot 1 (Srn1)", 0);
    registerSirenSlotTarget ("siren_slot2", "Siren Slot 2 (Srn2)", 1);
    registerSirenSlotTarget ("siren_slot3", "Siren Slot 3 (Srn3)", 2);
    registerSirenSlotTarget ("siren_slot4", "Siren Slot 4 (Srn4)", 3);
    registerTapTarget (main.midiMapper, mixerParts());
    registerDelayReverbTargets (main.midiMapper, effects, { "delay_preset_prev", "delay_preset_next" });
    registerDelayReverbTargets (main.midiMapper, effects, { "reverb_freeze", "delay_on", "reverb_on", "delay_hold" });
    registerMicSwitchTarget (main.midiMapper, mixerParts());
    registerPlaylistViewTargets (main.midiMapper, playlistView, playlistAndViewRows);
    both ({ "dub", "throw", "phase", "pitch", "loop" });
    // The sample-pad level targets are registered here.
    registerPadBusTargets (main.midiMapper, main.core.padBus);
}

// The limiter panel through the drawers' own pointer, as it is at each call.
MixerTargetParts MainTargets::mixerParts()
{
    return { main.engine,
             main.drawers.limiterTargetPanel,
             main.eqPanel.get(),
             main.delayPanel.get() };
}

MasterCrossoverParts MainTargets::masterCrossoverParts()
{
    return { main.engine.masterGain,
             main.engine.crossover,
             [this] { return main.drawers.masterTargetPanel; },
             main.crossoverPanel.get(),
             main.eqPanel.get(),
             [this] (int split, float hz) { setEchoBandCorner (main.engine, split, hz); } };
}

SirenTargetParts MainTargets::sirenParts()
{
    jassert (main.sirenPanel != nullptr);
    return { *main.sirenPanel, main.engine.siren, main.engine.sirenDelaySend, main.engine.sirenReverbSend };
}

// The decks' slot buttons are told too; each reports the press back through
// its own slot callback, which recalls (a current slot is not recalled again)
// and restarts once more: the state is the same.
void MainTargets::triggerSirenSlot (int slot, float x)
{
    const auto held = x > 0.5f;
    if (held)
        main.core.gestures.sirenSlotDown (slot);
    else
        main.engine.siren.setTrigger (false);
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
        if (panel != nullptr)
            panel->setSirenSlotHeld (slot, held);
}

void MainTargets::registerSirenSlotTarget (const juce::String& id, const juce::String& label, int slot)
{
    midiTargets::registerPair (main.midiMapper, id, label, midiTargets::Kind::momentary,
                               { [this, slot] (float x) { triggerSirenSlot (slot, x); },
                                 [this] { return midiTargets::flag (main.engine.siren.trigger.load()); } });
}

DelayReverbParts MainTargets::delayReverbParts()
{
    return { main.engine.delay, main.engine.reverb, main.delayPanel, main.reverbPanel, main.deck1Panel, main.deck2Panel };
}

PlaylistViewParts MainTargets::playlistViewParts()
{
    return { main.playlistPanel,
             [this] (bool single) {
                 main.singleDeckView = single;
                 (single ? main.header.oneDeckButton : main.header.twoDecksButton).setToggleState (true, juce::dontSendNotification);
                 main.applyDeckView();
             },
             [this] { return main.singleDeckView; },
             [this] { return main.drawers.playlistDrawerOpen(); },
             [this] { main.togglePlaylistDrawer(); },
             main.header.playlistButton };
}
