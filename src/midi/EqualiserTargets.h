#pragma once

class EqControls;
class MidiMapper;

// The equaliser's targets: "eq_on", then per band n = 0..7 "eq_gain_n",
// "eq_freq_n", "eq_q_n" and "eq_ben_n", then the graphic bands "eq_geq_0" ..
// "eq_geq_30", in that order. Each calls the equaliser's controls, which write
// the engine and tell every view (the equaliser panel among them); they reach
// no component, so they work with or without a window. `controls` outlives
// the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerEqualiserTargets (MidiMapper& mapper, EqControls& controls);
