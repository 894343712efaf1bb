#include "controls/ReverbFactoryPresets.h"

// Springs first (short to deep), then rooms, halls and plates for other tunes:
// a low dispersion takes the spring's chirp out and leaves a smooth tail.
const std::array<FactoryReverbPreset, ReverbFactoryPresets::numRows> ReverbFactoryPresets::rows { {
    { "SHORT SPRING", 0.55f, 0.40f, 0.30f, 0.70f, 0.62f },
    { "DUB SPRING", 0.75f, 0.30f, 0.45f, 0.90f, 0.62f },
    { "DEEP SPRING", 0.88f, 0.20f, 0.55f, 1.00f, 0.62f },
    { "PLATE", 0.65f, 0.25f, 0.40f, 1.00f, 0.15f },
    { "HALL", 0.95f, 0.35f, 0.50f, 1.00f, 0.30f },
    { "ROOM", 0.35f, 0.45f, 0.25f, 0.60f, 0.30f },
    { "CAVERN", 1.00f, 0.55f, 0.60f, 1.00f, 0.40f },
    { "BRIGHT SPRING", 0.70f, 0.10f, 0.45f, 0.85f, 0.85f },
    { "TIGHT ROOM", 0.25f, 0.50f, 0.20f, 0.55f, 0.30f },
    { "TANK SPRING", 0.80f, 0.18f, 0.50f, 0.95f, 0.80f },
    { "DARK CHAMBER", 0.85f, 0.70f, 0.45f, 0.90f, 0.35f },
    { "DUB CATHEDRAL", 1.00f, 0.30f, 0.65f, 1.00f, 0.45f },
    { "AMBIENT WASH", 0.92f, 0.40f, 0.55f, 1.00f, 0.25f },
    { "SLAP PLATE", 0.50f, 0.20f, 0.35f, 1.00f, 0.10f },
} };
