#pragma once

#include <initializer_list>

class MidiMapper;
class ReverbControls;

// The spring reverb's targets ("reverb_disp", "reverb_filt", "reverb_filt_q",
// "reverb_filt_step", the send bands, "reverb_mix", "reverb_room",
// "reverb_damp", "reverb_width", "reverb_freeze" and "reverb_on"), registered
// in the order `ids` names them (the registry interleaves them with other
// groups); other ids register nothing. Each calls the reverb's controls, which
// write the engine and tell every view (the reverb panel once a window shows
// it); they reach no component, so they work with or without a window.
// `controls` outlives the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerReverbTargets (MidiMapper& mapper, ReverbControls& controls, std::initializer_list<const char*> ids);
