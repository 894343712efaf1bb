#pragma once

#include "ui/main/FaceParts.h"

#include <juce_core/juce_core.h>

// The effect panels of the main column tied to the engine, the core and the
// rest of the face: every fold box
// through the section rule, the reverb's and the delay's meters, and the main
// echo's band corners set to the crossover's splits. (The decks show the
// echo's controls themselves.)
//
// Works on the face's parts, which the window owns with this object; each step
// runs once, at the place in the main component's construction that names it (the panels are
// stacked in that order). The owner takes the core's tempo listener
// back before the panels go.
// Message thread only.
class EffectPanelWiring final
{
public:
    explicit EffectPanelWiring (FaceParts face);
    ~EffectPanelWiring();

    // The reverb, delay and equaliser panels' meters and fold boxes, and the
    // echo's band corners set to the crossover's splits.
    void connectPanels();
    // The crossover panel's fold box wired, the panel made visible.
    void showCrossoverPanel();
    // The siren panel's fold box wired, the panel made visible.
    void showSirenPanel();

private:
    void connectReverbPanel();
    void connectDelayPanel();
    void connectEqualiserPanel();

    FaceParts face;

    JUCE_DECLARE_NON_COPYABLE (EffectPanelWiring)
};
