#pragma once

#include <array>

// The siren's stored sounds: the four quick slots S1..S4 the decks fire, and
// the 63 factory sounds compiled into the program. Plain data; any thread.

// One recallable siren sound: the voice's settings plus the panel's two send
// levels. A slot holds a sound once `valid` is set.
struct SirenSlot
{
    bool valid = false;
    float pitch = 150.0f;   // Hz
    float rate = 0.35f;     // Hz
    float depth = 24.0f;    // semitones
    float tone = 0.3f;
    float porta = 0.08f;   // glide, s
    float decay = 0.3f;    // s
    float delaySend = 0.5f;
    float reverbSend = 0.0f;
    float volume = 0.75f;
    float tremRate = 0.0f;   // Hz
    float tremDepth = 0.0f;
    int modFlags = 1;   // bit values 1 pitch, 4 amplitude
    int wave = 3;       // 0 sine, 1 triangle, 2 saw, 3 pulse
    int lfoWave = 1;    // same numbering
    int mode = 2;       // sweep mode, 1 manual
    bool subOn = false;
    bool lfo2On = true;
    float lfo2Rate = 5.0f;    // Hz
    float lfo2Depth = 0.0f;   // semitones
    bool lfoRetrig = true;
    float lfoStartPh = 0.0f;   // 0..2
};

// One factory sound. Without an envelope its decay and sub are not applied;
// an LFO shape of -1 keeps the shape that was set.
struct FactorySirenPreset
{
    const char* name;
    float pitch, rate, depth, tone, glide;
    int mode, wave;
    float tremRate, tremDepth;
    int modFlags;
    bool hasEnvelope;
    float decay;
    bool sub;
    int lfoShape;
};

inline constexpr int numFactorySirenPresets = 63;
// Rows 0..62 in menu order; rows 0..4 are the quick buttons' sounds.
extern const std::array<FactorySirenPreset, numFactorySirenPresets> factorySirenPresets;

// The equal-tempered pitch nearest to `hz` (A4 = 440 Hz); anything below 1 Hz,
// or not finite, counts as 1 Hz.
double snapToSemitone (double hz);
