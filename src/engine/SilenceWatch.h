#pragma once

#include <cmath>

// When a block may stop working: its input has been silent, and what it holds
// (its output, its loop, its tank) under -120 dBFS, for longer than its tail.
// Asleep, the block skips its work and leaves what it holds as it was: nothing
// audible is left there. The first input that is not silent wakes it, and it
// carries on from that quiet state, so nothing clicks. A NaN or an infinity is
// never silent.
//
// Audio thread only: plain data, one per block instance.
class SilenceWatch
{
public:
    static constexpr float threshold = 1.0e-6f;   // -120 dBFS

    // Every sample's magnitude at most the threshold.
    static bool isSilent (const float* samples, int numSamples) noexcept
    {
        int loud = 0;
        for (int i = 0; i < numSamples; ++i)
            loud += std::abs (samples[i]) <= threshold ? 0 : 1;   // NaN compares false: loud
        return loud == 0;
    }

    static bool isQuiet (float peak) noexcept { return peak <= threshold; }

    bool isAsleep() const noexcept { return asleep; }

    // After a block that ran: counts the samples for which input and held sound
    // have both stayed quiet. Once they outlast the tail the owner sleeps from
    // the next block on.
    void noteBlock (bool quietBlock, int numSamples, int tailSamples) noexcept
    {
        quietSamples = quietBlock ? quietSamples + numSamples : 0;
        if (quietSamples > tailSamples)
        {
            quietSamples = 0;
            asleep = true;
        }
    }

    void wake() noexcept
    {
        asleep = false;
        quietSamples = 0;
    }

private:
    int quietSamples = 0;
    bool asleep = false;
};
