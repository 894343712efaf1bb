// The effect panels' callbacks: meter sources, fold boxes (the delay and the
// reverb open and fold together), the delay's SYNC, what its FEEDBACK knob and
// band buttons tell the decks, and the crossover's splits, which the main
// echo's band buttons share.
#include "ui/main/EffectPanelWiring.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/EQPanel.h"

EffectPanelWiring::EffectPanelWiring (FaceParts faceParts) : face (std::move (faceParts)) {}

EffectPanelWiring::~EffectPanelWiring() = default;

void EffectPanelWiring::connectPanels()
{
    connectReverbPanel();
    connectDelayPanel();
    connectEqualiserPanel();
    // The main echo's band buttons split at the crossover's bass/mid and
    // mid/high frequencies, so an echo band is the same band the crossover kills.
    setEchoBandCornersFromCrossover (face.core.engine);
}

// The reverb's meter reads the engine's published reverb level.
void EffectPanelWiring::connectReverbPanel()
{
    auto& engine = face.core.engine;
    face.panels.reverb->levelSource = [&engine] { return engine.reverbLevel.load (std::memory_order_relaxed); };
    face.panels.reverb->onExpandToggled = [this] {
        face.applySectionRule (ColumnSection::delayReverb, face.panels.reverb->expanded);
    };
}

void EffectPanelWiring::connectDelayPanel()
{
    auto& engine = face.core.engine;
    face.panels.delay->levelSource = [&engine] { return engine.delayLevel.load (std::memory_order_relaxed); };
    face.panels.delay->onExpandToggled = [this] {
        face.applySectionRule (ColumnSection::delayReverb, face.panels.delay->expanded);
    };
}

void EffectPanelWiring::connectEqualiserPanel()
{
    face.panels.eq->onExpandToggled = [this] { face.applySectionRule (ColumnSection::equaliser, face.panels.eq->expanded); };
}

void EffectPanelWiring::showCrossoverPanel()
{
    face.panels.crossover->onExpandToggled = [this] {
        face.applySectionRule (ColumnSection::crossover, face.panels.crossover->expanded);
    };
    face.window.addAndMakeVisible (*face.panels.crossover);
}

void EffectPanelWiring::showSirenPanel()
{
    face.panels.siren->onExpandToggled = [this] { face.applySectionRule (ColumnSection::siren, face.panels.siren->expanded); };
    // onSlotStored flashes the stored slot on both deck panels once they exist.
    face.window.addAndMakeVisible (*face.panels.siren);
}
