#pragma once

class DeckControls;
class MidiMapper;

// A deck's mix targets that call its controls: "vol", "trim", "filter",
// "filter_q", "filter_on", "filter_step", "delay_send", "reverb_send",
// "delay_on" and "reverb_on" (the id without its "d1_" / "d2_" prefix). Each
// writes the engine through the deck's controls, which tell every view (the
// deck's panel); none reaches a component, so they work with or without a
// window. Registers `name` for the deck `controls` are and returns true, or
// registers nothing and returns false for any other name. `controls` outlives
// the mapper's use of the target.
// Message thread; the targets' setters and getters too.
bool registerDeckControlTarget (MidiMapper& mapper, DeckControls& controls, const char* name);
