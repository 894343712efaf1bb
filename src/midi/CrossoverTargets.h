#pragma once

class CrossoverControls;
class EqControls;
class MidiMapper;

// The crossover's targets: "xover_trim_0..3" (the equaliser's trims, through
// its controls), "xover_kill_0..3", "xover_solo_0..3", "xover_freq_0..2" and
// "xover_gain_0..3", in that order. Each calls a control object, which writes
// the engine and tells every view (the crossover and equaliser panels among
// them); they reach no component, so they work with or without a window.
// `crossover` and `equaliser` outlive the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerCrossoverTargets (MidiMapper& mapper, CrossoverControls& crossover, EqControls& equaliser);
