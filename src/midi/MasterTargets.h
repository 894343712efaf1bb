#pragma once

class MasterControls;
class MidiMapper;

// The master's targets: "master_gain", and the limiter's "limiter_on",
// "limiter_soft", "limiter_medium", "limiter_hard", "limiter_ceiling",
// "limiter_attack" and "limiter_release" in that order. Each calls the
// master's controls, which write the engine and tell every view (the master
// panel once its drawer has built it); they reach no component, so they work
// with or without a window. `controls` outlives the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerMasterGainTarget (MidiMapper& mapper, MasterControls& controls);
void registerLimiterTargets (MidiMapper& mapper, MasterControls& controls);
