#pragma once

#include "engine/SirenGenerator.h"

// The siren's settings and published state as the panel's face, timer and scope
// read them, made safe once: a value that is not finite takes the generator's
// default and everything is kept within the range the voice uses (pitch and the
// played frequency 20..16000 Hz, LFO rate 0.01..30 Hz, depth 0..48 semitones,
// tremolo rate 0..30 Hz, levels 0..1, shapes 0..3). A session or controller
// can put anything into the generator's fields; the face never draws from it raw.
// Any thread (reads atomics only).
struct SirenDisplayValues
{
    bool gateOpen = false;
    bool sounding = false;    // gate open, or the release still audible
    float envelope = 0.0f;    // 0..1
    float pitchHz = 280.0f;   // base pitch
    float modRate = 0.5f;     // Hz
    float modDepth = 24.0f;   // semitones
    float tremRate = 0.0f, tremDepth = 0.0f;
    float frequencyHz = 280.0f;      // what the voice plays now
    float level = 1.0f;              // envelope x tremolo, 0..1
    int waveform = 3, lfoWave = 0;   // 0 sine, 1 triangle, 2 saw, 3 pulse
    int modDestFlags = 1;            // bit values 1 pitch, 4 amplitude
};

SirenDisplayValues readSirenDisplay (const SirenGenerator& siren) noexcept;

// `value` when finite, else `fallback`; then kept within lowest..highest.
float safeDisplayValue (float value, float fallback, float lowest, float highest) noexcept;
