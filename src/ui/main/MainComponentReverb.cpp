// The reverb panel's two callbacks: its meter reads the engine's published
// reverb level, and its fold box goes through the section rule, which opens and
// folds the delay and reverb row together.

#include "ui/main/MainComponent.h"

#include "ui/effects/ReverbPanel.h"

void MainComponent::connectReverbPanel()
{
    reverbPanel->levelSource = [this] { return engine.reverbLevel.load (std::memory_order_relaxed); };
    reverbPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::delayReverb, reverbPanel->expanded); };
}
