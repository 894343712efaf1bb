// What the master, crossover and siren targets reach, and the siren slot
// targets, which play a slot as the decks' S1..S4 buttons do.
#include "ui/main/MainComponent.h"

#include "midi/TargetPair.h"

#include "ui/effects/SirenPanel.h"

MasterCrossoverParts MainComponent::masterCrossoverParts()
{
    return { engine.masterGain,
             engine.crossover,
             [this] { return drawers.masterTargetPanel; },
             crossoverPanel.get(),
             eqPanel.get(),
             [this] (int split, float hz) { setEchoBandCorner (engine, split, hz); } };
}

SirenTargetParts MainComponent::sirenTargetParts()
{
    jassert (sirenPanel != nullptr);
    return { *sirenPanel, engine.siren, engine.sirenDelaySend, engine.sirenReverbSend };
}

// The decks' slot buttons are told too; each reports the press back through
// its own slot callback, which recalls (a current slot is not recalled again)
// and restarts once more: the state is the same.
void MainComponent::triggerSirenSlot (int slot, float x)
{
    const auto held = x > 0.5f;
    if (held)
        core.gestures.sirenSlotDown (slot);
    else
        engine.siren.setTrigger (false);
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        if (panel != nullptr)
            panel->setSirenSlotHeld (slot, held);
}

void MainComponent::registerSirenSlotTarget (const juce::String& id, const juce::String& label, int slot)
{
    midiTargets::registerPair (midiMapper, id, label, midiTargets::Kind::momentary,
                               { [this, slot] (float x) { triggerSirenSlot (slot, x); },
                                 [this] { return midiTargets::flag (engine.siren.trigger.load()); } });
}
