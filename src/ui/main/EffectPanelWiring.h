#pragma once

#include "app/TempoController.h"
#include "ui/main/FaceParts.h"

#include <juce_core/juce_core.h>

// The effect panels of the main column tied to the engine, the core and the
// rest of the face: the crossover and siren panels built, every fold box
// through the section rule, the reverb's and the delay's meters, the delay's
// SYNC (the core's tempo, whose listener this object is), its FEEDBACK knob and
// band buttons shown on both decks, the equaliser's trims on the crossover's
// band gains, and the crossover's splits as the main echo's band corners.
//
// Works on the face's parts, which the window owns with this object; each step
// runs once, at the place in the main component's construction that names it (the panels are
// built and stacked in that order). The owner takes the core's tempo listener
// back before the panels go.
// Message thread only.
class EffectPanelWiring final : private TempoController::Listener
{
public:
    explicit EffectPanelWiring (FaceParts face);

    // The reverb, delay and equaliser panels' meters, fold boxes, SYNC and
    // trims, and the echo's band corners set to the crossover's splits.
    void connectPanels();
    // The crossover panel built on the engine's crossover and made visible.
    void buildCrossoverPanel();
    // The siren panel built, its slots filled, made the gestures' slot host.
    void buildSirenPanel();
    // FEEDBACK and the band buttons shown on the decks.
    void connectDelayFeedbackAndBands();

private:
    void connectReverbPanel();
    void connectDelayPanel();
    void connectEqualiserPanel();
    void connectCrossoverTrims();
    // The core's tempo changed, or SYNC ended without one: the delay panel shows it.
    void tempoChanged() override;

    FaceParts face;

    JUCE_DECLARE_NON_COPYABLE (EffectPanelWiring)
};
