// The panels of the main column: each built on its part of the engine, its
// outward callbacks installed, and the section rule that keeps the column fitting.
#include "ui/main/MainComponent.h"

#include "ui/effects/SirenPanel.h"

void MainComponent::buildSirenPanel()
{
    sirenPanel = std::make_unique<SirenPanel> (engine.siren, engine);
    sirenPanel->resetSlotsToDefaults();
    sirenPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::siren, sirenPanel->expanded); };
    sirenPanel->onDelaySendChanged = [this] (float level) { engine.sirenDelaySend = level; };
    sirenPanel->onReverbSendChanged = [this] (float level) { engine.sirenReverbSend = level; };
    // onSlotStored flashes the stored slot on both deck panels once they exist.
    addAndMakeVisible (*sirenPanel);
}

void MainComponent::applySectionRule (ColumnSection section, bool expanded)
{
    ColumnSections now;
    now.siren = sirenExpanded;
    now.equaliser = eqExpanded;
    now.delayReverb = delayReverbExpanded;
    now.crossover = crossoverExpanded;
    const auto after = sectionsAfterToggle (now, section, expanded, getHeight());
    sirenExpanded = after.siren;
    eqExpanded = after.equaliser;
    delayReverbExpanded = after.delayReverb;
    crossoverExpanded = after.crossover;
    // The equaliser, sample-pad, delay, reverb and crossover panels follow their
    // flags here once they exist; the sample pads open and close with the siren.
    if (sirenPanel != nullptr)
        sirenPanel->expanded = sirenExpanded;
    resized();
    repaint();
}
