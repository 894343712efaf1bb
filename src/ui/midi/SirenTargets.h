#pragma once

#include <atomic>

class MidiMapper;
class SirenGenerator;
class SirenPanel;

// What the siren targets reach: the siren panel (built before the targets and
// outliving the mapper) with its echo strip, the voice and the siren's send
// levels. Almost every setter moves a panel control and lets its handler write
// the voice, so the panel always shows what a controller did.
struct SirenTargetParts
{
    SirenPanel& panel;
    SirenGenerator& siren;
    std::atomic<float>& delaySend;
    std::atomic<float>& reverbSend;
};

// Message thread; the targets' setters and getters too. Each registers one
// group of the registry in its order.
// "siren_trigger" .. "siren_reverbsend" (the first thirteen).
void registerSirenPlayTargets (MidiMapper& mapper, const SirenTargetParts& parts);
// "siren_sub" .. "siren_mod_amp" (thirteen more, the echo strip's included).
void registerSirenSoundTargets (MidiMapper& mapper, const SirenTargetParts& parts);
// The four oscillator waves and the four LFO shapes.
void registerSirenShapeTargets (MidiMapper& mapper, const SirenTargetParts& parts);
