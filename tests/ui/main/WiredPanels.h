#pragma once

#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/main/DeckGestureWiring.h"
#include "ui/main/EffectPanelWiring.h"
#include "ui/playlist/PlaylistPanel.h"

#include <memory>

// The two deck panels and the delay panel on a core, tied to it by the face's
// own wiring objects (the decks' gestures, the echo's controls shown on the
// decks), with no window: what every view of a control shows, without the
// window's layout, focus or key routing. The other panels stay empty.
// Message thread only.
namespace test
{
struct WiredPanels
{
    explicit WiredPanels (HubCore& hubCore) : core (hubCore)
    {
        auto& engine = core.engine;
        deck1 = std::make_unique<PlayerPanel> (engine.deck1Player, "DECK 1", core.deck1Controls, core.delay,
                                               core.deck1Transport);
        deck2 = std::make_unique<PlayerPanel> (engine.deck2Player, "DECK 2", core.deck2Controls, core.delay,
                                               core.deck2Transport);
        delay = std::make_unique<DelayPanel> (core.delay);
        gestureWiring.wire();
    }

    HubCore& core;
    std::unique_ptr<PlayerPanel> deck1, deck2;
    std::unique_ptr<EQPanel> eq;
    std::unique_ptr<ReverbPanel> reverb;
    std::unique_ptr<DelayPanel> delay;
    std::unique_ptr<SamplePadPanel> samplePads;
    std::unique_ptr<CrossoverPanel> crossover;
    std::unique_ptr<SirenPanel> siren;
    std::unique_ptr<PlaylistPanel> playlist;
    FacePanels panels { deck1, deck2, eq, reverb, delay, samplePads, crossover, siren, playlist };
    juce::Component window;
    // After the panels, so both go before them.
    DeckGestureWiring gestureWiring { core, panels };
    EffectPanelWiring effectWiring { FaceParts { core, panels, window, [] (ColumnSection, bool) {} } };
};
}   // namespace test
