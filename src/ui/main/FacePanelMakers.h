#pragma once

#include <memory>

class CrossoverPanel;
class DeckContainer;
class DelayPanel;
class EQPanel;
class HubCore;
class PlayerPanel;
class PlaylistPanel;
class ReverbPanel;
class SamplePadPanel;
class SirenPanel;

// The full-control face's panels, each built on the core's control objects
// and ready to be wired: what the window's member list builds, in its order,
// so every owner finds them made. The default look-and-feel and the start
// theme must be in place before the first is built.
// Message thread only.
namespace FacePanelMakers
{
// Deck 0 or 1, timing its drop highlights and slot flashes on the program's
// clock; deck 0 also lists the core's stations.
std::unique_ptr<PlayerPanel> makeDeckPanel (HubCore& core, int deck);
std::unique_ptr<DeckContainer> makeDeckContainer (PlayerPanel& deck1, PlayerPanel& deck2);
std::unique_ptr<EQPanel> makeEqPanel (HubCore& core);
std::unique_ptr<ReverbPanel> makeReverbPanel (HubCore& core);
std::unique_ptr<DelayPanel> makeDelayPanel (HubCore& core);
std::unique_ptr<SamplePadPanel> makeSamplePadPanel (HubCore& core);
std::unique_ptr<CrossoverPanel> makeCrossoverPanel (HubCore& core);
// The siren's slots are filled with their defaults before its panel shows them.
std::unique_ptr<SirenPanel> makeSirenPanel (HubCore& core);
// On the engine's two deck players, timed on the program's clock.
std::unique_ptr<PlaylistPanel> makePlaylistPanel (HubCore& core);
}   // namespace FacePanelMakers
