/*
 * Supplies the siren's fixed sounds as a constant table and rounds a frequency to the nearest
 * semitone. Code elsewhere picks a row by its index, so row order is part of the contract: row 0
 * is the sound a reset to init plays, the first rows belong to the quick buttons, and row 11
 * stands in when the default for slot S2 finds no row named "ZULU". The values are requests, not
 * final settings: applyFactoryPreset limits them first, so a rate of 0 plays as 0.01 Hz, and
 * passes each pitch through snapToSemitone before the voice and the PITCH knob get it.
 */
#include "controls/SirenPresets.h"

#include <cmath>

// Rows 0..11 and 60 are the original quick sounds: no envelope of their own
// (decay 0.3, no sub) and no LFO shape (-1). The others carry both.
// Columns: name, pitch Hz, rate Hz, depth st, tone, glide s, mode, wave,
// tremolo rate Hz, tremolo depth, targets, envelope, decay s, sub, LFO shape.
const std::array<FactorySirenPreset, numFactorySirenPresets> factorySirenPresets { {
    { "ROOTS WAIL", 220, 1.5f, 18, 0.4f, 0.15f, 2, 0, 0, 0, 1, false, 0.3f, false, -1 },
    { "WARBLE", 139, 3, 24, 0.4f, 0.1f, 2, 0, 0, 0, 1, false, 0.3f, false, -1 },
    { "LASER", 110, 12, 42, 1, 0, 4, 2, 0, 0, 1, false, 0.3f, false, -1 },
    { "MACHINE GUN", 277, 16, 24, 0.4f, 0, 2, 1, 0, 0, 1, false, 0.3f, false, -1 },
    { "UK WAIL", 165, 2, 24, 0.6f, 0.12f, 2, 0, 0, 0, 1, false, 0.3f, false, -1 },
    { "HIGH WARBLE", 466, 4, 12, 0.55f, 0.06f, 2, 1, 0, 0, 1, false, 0.3f, false, -1 },
    { "BRIGHT", 330, 1, 19, 0.9f, 0.1f, 2, 2, 0, 0, 1, false, 0.3f, false, -1 },
    { "DEEP", 150, 0.35f, 24, 0.3f, 0.25f, 2, 3, 0, 0, 1, false, 0.3f, false, -1 },
    { "MID", 280, 0.5f, 24, 0.38f, 0.08f, 2, 3, 0, 0, 1, false, 0.3f, false, -1 },
    { "SHARP", 190, 0, 0, 0.38f, 0.3f, 1, 3, 3.5f, 1, 1, false, 0.3f, false, -1 },
    { "GATE", 280, 0, 0, 0.38f, 0.28f, 1, 3, 2.5f, 1, 4, false, 0.3f, false, -1 },
    { "DUB", 110, 0.35f, 19, 0.35f, 0.32f, 2, 3, 3.5f, 0.85f, 5, false, 0.3f, false, -1 },
    { "AIR RAID", 180, 0.2f, 0, 0.95f, 0.15f, 2, 3, 0, 0, 1, true, 2.5f, true, -1 },
    { "STEPPERS", 300, 4, 12, 0.6f, 0.02f, 6, 3, 0, 0, 1, true, 0.5f, false, 0 },
    { "WARRIOR", 247, 6, 19, 0.7f, 0.05f, 4, 2, 0, 0, 1, true, 0.6f, false, 2 },
    { "RIDDIM", 196, 2, 12, 0.5f, 0.08f, 3, 3, 4, 0.7f, 5, true, 0.4f, false, 1 },
    { "RINGER", 392, 8, 5, 0.65f, 0, 2, 0, 0, 0, 1, true, 1.5f, false, 0 },
    { "STAB", 262, 0, 0, 0.5f, 0, 1, 2, 0, 0, 1, true, 0.3f, false, -1 },
    { "DUBPLATE", 123, 0.75f, 17, 0.45f, 0.18f, 2, 3, 2, 0.5f, 5, true, 1, true, 1 },
    { "SELECTOR", 349, 1.5f, 12, 0.55f, 0.1f, 5, 1, 0, 0, 1, true, 0.7f, false, 2 },
    { "ALARM", 280, 1, 24, 0.6f, 0.04f, 7, 3, 8, 1, 5, true, 0.8f, false, -1 },
    { "GROWLER", 98, 0.5f, 7, 0.35f, 0.12f, 2, 2, 12, 0.6f, 5, true, 1.2f, true, 0 },
    { "ZAPPER", 520, 14, 36, 0.9f, 0, 4, 2, 0, 0, 1, true, 0.3f, false, 2 },
    { "DEEP WAIL", 198, 1.15f, 8, 0.67f, 0.04f, 2, 0, 0, 0, 1, true, 1.2f, false, 1 },
    { "DEEP SLOW WAIL", 165, 0.25f, 12, 0.5f, 0.2f, 2, 0, 0, 0, 1, true, 2, true, 0 },
    { "DEEP GLISSANDO", 131, 0.6f, 24, 0.45f, 0.3f, 5, 1, 0, 0, 1, true, 1.5f, false, 1 },
    { "DEEP DOTTED WAIL", 185, 1, 10, 0.55f, 0.05f, 2, 0, 6, 0.8f, 5, true, 1, false, 1 },
    { "DEEP SWEEP WIDE", 110, 0.4f, 36, 0.5f, 0.15f, 2, 3, 0, 0, 1, true, 1.8f, false, 0 },
    { "LOW WAIL", 208, 0.8f, 12, 0.5f, 0.08f, 2, 0, 0, 0, 1, true, 1, false, 1 },
    { "LOW WARBLE", 220, 3.5f, 5, 0.45f, 0.04f, 2, 1, 0, 0, 1, true, 0.8f, false, 0 },
    { "LOW MACHINE GUN", 233, 14, 3, 0.5f, 0, 2, 3, 0, 0, 4, true, 0.5f, false, 3 },
    { "MID WAIL", 311, 1, 12, 0.6f, 0.06f, 2, 0, 0, 0, 1, true, 1, false, 1 },
    { "MID WARBLE", 349, 5, 4, 0.6f, 0.03f, 2, 1, 0, 0, 1, true, 0.8f, false, 0 },
    { "MID TWO-TONE", 330, 1, 5, 0.6f, 0.02f, 2, 3, 0, 0, 1, true, 0.9f, false, 3 },
    { "MID TWO-TONE FAST", 370, 3, 5, 0.65f, 0.01f, 2, 3, 0, 0, 1, true, 0.7f, false, 3 },
    { "MID STEPPER", 294, 2, 12, 0.6f, 0.02f, 6, 2, 0, 0, 1, true, 0.6f, false, 0 },
    { "MID DOTTED WAIL", 311, 1.25f, 12, 0.6f, 0.05f, 2, 0, 5, 0.9f, 5, true, 1, false, 1 },
    { "MID TONE", 392, 0, 0, 0.55f, 0, 3, 0, 0, 0, 1, true, 1.2f, false, 0 },
    { "HIGH WAIL", 523, 1, 12, 0.7f, 0.05f, 2, 0, 0, 0, 1, true, 1, false, 1 },
    { "HIGH WARBLE", 587, 6, 3, 0.7f, 0.02f, 2, 1, 0, 0, 1, true, 0.8f, false, 0 },
    { "HIGH TONE", 880, 0, 0, 0.6f, 0, 3, 0, 0, 0, 1, true, 0.9f, false, 0 },
    { "SKY WAIL", 1047, 0.8f, 7, 0.85f, 0.05f, 2, 0, 0, 0, 1, true, 1, false, 1 },
    { "SKY DOTTED BEEP", 2184, 0, 0, 0.8f, 0, 3, 0, 6, 1, 4, true, 0.5f, false, 0 },
    { "SCRAMBLE", 440, 10, 24, 0.8f, 0, 6, 2, 0, 0, 1, true, 0.5f, false, 2 },
    { "CHARGE UP", 220, 0.5f, 24, 0.6f, 0.05f, 7, 3, 0, 0, 1, true, 1.5f, false, 2 },
    { "LASER MG", 147, 16, 30, 0.95f, 0, 4, 2, 10, 0.6f, 5, true, 0.4f, false, 2 },
    { "LASER SWEEP", 175, 6, 42, 1, 0, 5, 2, 0, 0, 1, true, 0.6f, false, 2 },
    { "ZAP SHOT", 659, 0.5f, 36, 0.9f, 0, 7, 2, 0, 0, 1, true, 0.3f, false, 2 },
    { "UK CHARGE", 196, 0.5f, 24, 0.6f, 0.1f, 7, 0, 0, 0, 1, true, 1.2f, false, 2 },
    { "WARM CHARGE", 262, 0.4f, 19, 0.45f, 0.12f, 5, 1, 0, 0, 1, true, 1.4f, true, 2 },
    { "DEEP CHARGE", 98, 0.5f, 24, 0.4f, 0.15f, 7, 3, 0, 0, 1, true, 2, true, 2 },
    { "AIRHORN", 466, 0, 0, 0.85f, 0.02f, 1, 2, 20, 1, 4, true, 0.4f, false, 3 },
    { "SINE LEAD 1", 440, 5, 1, 0.5f, 0.06f, 2, 0, 0, 0, 1, true, 1, false, 0 },
    { "SINE LEAD 2", 659, 4.5f, 2, 0.55f, 0.08f, 2, 0, 0, 0, 1, true, 1.2f, false, 0 },
    { "SQUARE LEAD", 330, 5, 1, 0.6f, 0.04f, 2, 3, 0, 0, 1, true, 0.8f, false, 0 },
    { "MANUAL SINE", 262, 1, 12, 0.5f, 0.12f, 1, 0, 0, 0, 1, true, 1, false, 0 },
    { "LICKSHOT LASER", 220, 11, 36, 1, 0, 4, 2, 0, 0, 1, true, 0.3f, false, 2 },
    { "LICKSHOT MG", 277, 15, 12, 0.7f, 0, 2, 3, 15, 1, 5, true, 0.3f, false, 3 },
    { "WHEEL UP", 147, 0.3f, 24, 0.55f, 0.2f, 5, 2, 0, 0, 1, true, 3, true, 2 },
    { "TWO-TONE 5TH", 294, 1, 7, 0.6f, 0.02f, 2, 3, 0, 0, 1, true, 0.8f, false, 3 },
    { "Basic Siren", 280, 0.5f, 12, 0.5f, 0.08f, 2, 3, 0, 0, 1, false, 0.3f, false, -1 },
    { "SINE WAIL", 247, 0.75f, 12, 0.5f, 0.1f, 2, 0, 0, 0, 1, true, 1, false, 0 },
    { "ZULU", 277, 2.62f, 16, 0.65f, 0.02f, 2, 2, 0, 0, 1, true, 0.45f, false, 1 },
} };

// Goes from Hz to a MIDI note number, rounds that, and goes back to Hz. STEPPERS' 300 Hz is note
// 62.37, which becomes 62 and returns as about 293.66 Hz. The result is not held to the voice's
// range, so writeSlotIntoVoice and applyFactoryPreset limit it to 30..3000 afterwards. Slot recall
// calls this once for the voice and once for the knob; both must start from the same pitch or the
// two would disagree.
double snapToSemitone (double hz)
{
    // The finite test has to come before the maximum: std::max with a NaN as its first argument
    // returns the NaN, which would then run through to the result. The floor of 1 keeps zero and
    // negative input away from the logarithm. Positive infinity also ends up as 1 Hz, not as the
    // highest note.
    const auto x = std::isfinite (hz) ? std::max (hz, 1.0) : 1.0;
    // Rounding happens on the note scale, so the border between two notes lies a quarter tone from
    // each and not midway in Hz. The note may be negative, since it is not kept within 0..127 as
    // in sirenNoteNameOfFrequency: 1 Hz gives -36.
    const auto note = std::round (12.0 * std::log2 (x / 440.0) + 69.0);
    // Exact inverse of the step above, so 440 and 69 must stay the same in both lines; note 69
    // gives 440 Hz again.
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}
