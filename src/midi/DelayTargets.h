#pragma once

#include <initializer_list>

class DelayControls;
class MidiMapper;

// The main echo's targets ("delay_feedback", "delay_time", "delay_sync", the
// tone and tape character, the bands, "delay_mix", "delay_output", "delay_on",
// "delay_hold", the preset arrows and "delay_tap"), registered in the order
// `ids` names them (the registry interleaves them with other groups); other ids
// register nothing. Each calls the echo's controls, which write the engine and
// tell every view (the delay panel and both decks once a window shows them);
// they reach no component, so they work with or without a window. `controls`
// outlives the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerDelayTargets (MidiMapper& mapper, DelayControls& controls, std::initializer_list<const char*> ids);
