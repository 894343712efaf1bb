// The tank renders a run of samples in passes, part by part, for speed; what
// comes out must be, bit for bit, the tank taken one sample at a time.

#include "engine/SpringTank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}
}   // namespace

TEST (SpringTank, RunsSoundExactlyAsOneSampleAtATime)
{
    // 44.1 and 48 kHz give each dispersion stage two samples of memory, 96 kHz four
    // and 22.05 kHz one; the run lengths split the stages' cycle anywhere.
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SpringTank byRuns, bySamples;
        for (auto* tank : { &byRuns, &bySamples })
        {
            tank->prepare (rate);
            tank->setDispersion (0.62f);
            tank->setCombs (0.8f, 0.4f);
        }

        std::minstd_rand random (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        int mismatches = 0, firstMismatch = -1, done = 0;
        for (const auto length : { 1, 2, 3, 64, 0, 511, 512, 7, 1000 })
        {
            std::vector<float> input ((size_t) length), groupA ((size_t) length), groupB ((size_t) length);
            for (auto& x : input)
                x = noise (random);
            groupA = input;   // in place, as the reverb runs it
            byRuns.process (groupA.data(), groupA.data(), groupB.data(), length);
            for (int i = 0; i < length; ++i, ++done)
            {
                const auto expected = bySamples.processSample (input[(size_t) i]);
                if (! sameBits (groupA[(size_t) i], expected.groupA) || ! sameBits (groupB[(size_t) i], expected.groupB))
                    firstMismatch = mismatches++ == 0 ? done : firstMismatch;
            }
        }
        EXPECT_EQ (mismatches, 0) << "first at sample " << firstMismatch;
    }
}
