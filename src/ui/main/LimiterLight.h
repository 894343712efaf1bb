#pragma once

// The master limiter's light on both decks: lit while the limiter takes more
// than 0.5 % of the gain, hot above 7 %, as of its last block. The main
// component's timer feeds it the engine's gain reduction and shows it.
// Message thread only.
struct LimiterLight
{
    bool active = false, hot = false;

    // `gainReduction`: the share of the gain the limiter removed in its last
    // block. Anything not above the thresholds (a NaN included) puts the light out.
    void follow (float gainReduction) noexcept
    {
        active = gainReduction > activeAbove;
        hot = gainReduction > hotAbove;
    }

    static constexpr float activeAbove = 0.005f, hotAbove = 0.07f;
};
