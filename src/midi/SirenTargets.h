#pragma once

#include <initializer_list>

class MidiMapper;
class SirenControls;

// The siren's targets: "siren_trigger" .. "siren_reverbsend", "siren_sub",
// "siren_hold", "siren_retrig", "siren_glide", "siren_wob_rate", the two send
// knobs, the modulation targets, the four oscillator waves and the four LFO
// shapes, registered in the order `ids` names them (the registry interleaves
// them with other groups); other ids register nothing. Each calls the siren's
// controls, which write the voice and tell every view; they reach no
// component, so they work with or without a window. `controls` outlives the
// mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerSirenTargets (MidiMapper& mapper, SirenControls& controls, std::initializer_list<const char*> ids);
