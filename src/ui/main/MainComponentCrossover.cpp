// The crossover panel in the main column: its face switch and its split
// frequencies, which the main echo's band buttons share.
#include "ui/main/MainComponent.h"

void MainComponent::buildCrossoverPanel()
{
    crossoverPanel = std::make_unique<CrossoverPanel> (engine.crossover);
    crossoverPanel->onExpandToggled = [this] { applySectionRule (ColumnSection::crossover, crossoverPanel->expanded); };
    crossoverPanel->onSplitFrequencyChanged = [this] (int split, float hz) { crossoverSplitChanged (split, hz); };
    addAndMakeVisible (*crossoverPanel);
}

// SUB / BASS (split 0) has no echo band of its own: only BASS / MID and
// MID / HIGH move the echo's corners.
void MainComponent::crossoverSplitChanged (int split, float hz)
{
    if (split == 1 || split == 2)
        setEchoBandCorner (engine, split, hz);
}
