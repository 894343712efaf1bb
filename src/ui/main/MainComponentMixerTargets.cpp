/*
 * Bundles the main component's engine and panels for mixer targets.
 */
#include "ui/main/MixerTargetWiring.h"

#include "ui/main/MainComponent.h"

MixerTargetParts mixerTargetParts (MainComponent& main)
{
    // Filled by position; pointers from get() are non-owning and null before their panel is built.
    return { main.engine,
             main.drawers.limiterTargetPanel,
             main.eqPanel.get(),
             main.delayPanel.get(),
             main.deck1Panel.get(),
             main.deck2Panel.get() };
}
