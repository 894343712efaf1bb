// The panels of the main column: each built on its part of the engine, its
// outward callbacks installed.
#include "ui/main/MainComponent.h"

#include "ui/effects/SirenPanel.h"

void MainComponent::buildSirenPanel()
{
    sirenPanel = std::make_unique<SirenPanel> (engine.siren, engine);
    sirenPanel->resetSlotsToDefaults();
    core.gestures.sirenSlotHost = sirenPanel.get();
    sirenPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::siren, sirenPanel->expanded); };
    sirenPanel->onDelaySendChanged = [this] (float level) { engine.sirenDelaySend = level; };
    sirenPanel->onReverbSendChanged = [this] (float level) { engine.sirenReverbSend = level; };
    // onSlotStored flashes the stored slot on both deck panels once they exist.
    addAndMakeVisible (*sirenPanel);
}
