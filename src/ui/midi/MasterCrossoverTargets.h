#pragma once

#include "engine/BandCrossover.h"

#include <functional>

class MidiMapper;
class CrossoverPanel;
class EqControls;

// What the crossover targets reach. The panel may be null: a target then
// skips its panel step and its getter returns its fallback. The trims go
// through the equaliser's controls, which show them on every view.
struct MasterCrossoverParts
{
    BandCrossover& crossover;
    EqControls& equaliser;
    CrossoverPanel* crossoverPanel = nullptr;
    // Keeps the main echo's band corner of split 1 or 2 with the crossover's.
    std::function<void (int split, float hz)> moveEchoCorner;
};

// Message thread; the targets' setters and getters too.
// "xover_trim_0..3", "xover_kill_0..3", "xover_solo_0..3", "xover_freq_0..2",
// "xover_gain_0..3", in that order.
void registerCrossoverTargets (MidiMapper& mapper, const MasterCrossoverParts& parts);
