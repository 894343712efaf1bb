/*
 * Builds the panels of the face from the controls, players and clock that the core holds, and
 * hands each one to the caller as its sole owner. The two deck panels have to exist before the
 * deck container, which takes both by reference. No function here keeps anything between calls,
 * makes a panel visible or sets its callbacks, so that is left to the caller.
 */
#include "ui/main/FacePanelMakers.h"

#include "app/HubCore.h"
#include "ui/decks/DeckContainer.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/playlist/PlaylistPanel.h"

namespace FacePanelMakers
{
std::unique_ptr<PlayerPanel> makeDeckPanel (HubCore& core, int deck)
{
    auto& engine = core.engine;
    // Every number other than 0 takes the second branch, so 1 and 2 alike would give DECK 2. Both
    // decks get the same delay controls.
    auto panel = deck == 0 ? std::make_unique<PlayerPanel> (engine.deck1Player, "DECK 1", core.deck1Controls, core.delay,
                                                            core.deck1Transport)
                           : std::make_unique<PlayerPanel> (engine.deck2Player, "DECK 2", core.deck2Controls, core.delay,
                                                            core.deck2Transport);
    // The decks time their drop highlights and slot flashes on the program's clock.
    panel->panelClock = core.wrappingMilliseconds();
    if (deck == 0)
        panel->setStations (core.stations);
    // The start view (one deck) is applied with the header's 1 DECK button.
    return panel;
}

std::unique_ptr<DeckContainer> makeDeckContainer (PlayerPanel& deck1, PlayerPanel& deck2)
{
    return std::make_unique<DeckContainer> (deck1, deck2);
}

std::unique_ptr<EQPanel> makeEqPanel (HubCore& core) { return std::make_unique<EQPanel> (core.equaliser); }

std::unique_ptr<ReverbPanel> makeReverbPanel (HubCore& core) { return std::make_unique<ReverbPanel> (core.reverb); }

std::unique_ptr<DelayPanel> makeDelayPanel (HubCore& core) { return std::make_unique<DelayPanel> (core.delay); }

std::unique_ptr<SamplePadPanel> makeSamplePadPanel (HubCore& core) { return std::make_unique<SamplePadPanel> (core.pads); }

std::unique_ptr<CrossoverPanel> makeCrossoverPanel (HubCore& core)
{
    return std::make_unique<CrossoverPanel> (core.crossover);
}

std::unique_ptr<SirenPanel> makeSirenPanel (HubCore& core)
{
    // This runs on each call, so building the panel again would also discard whatever the slots
    // held by then.
    core.siren.resetSlotsToDefaults();
    return std::make_unique<SirenPanel> (core.siren, core.sirenEcho, core.engine);
}

std::unique_ptr<PlaylistPanel> makePlaylistPanel (HubCore& core)
{
    auto panel = std::make_unique<PlaylistPanel> (&core.engine.deck1Player, &core.engine.deck2Player);
    // The clock is set after construction, so the panel's constructor cannot rely on it.
    panel->drags.clock = core.wrappingMilliseconds();
    return panel;
}
}   // namespace FacePanelMakers
