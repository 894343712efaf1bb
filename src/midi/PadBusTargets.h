#pragma once

class MidiMapper;
class PadBusControls;

// The pad bus's targets, "sample_vol" and "sample_delay", in the registry's
// order: each calls the pad bus's controls, which write the engine and tell
// every view (both decks' pad sections). They reach no component, so they work
// with or without a window. `controls` outlives the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerPadBusTargets (MidiMapper& mapper, PadBusControls& controls);
