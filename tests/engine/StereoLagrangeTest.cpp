/*
 * Feeds the same two noise signals to one StereoLagrange and to a pair of
 * juce::LagrangeInterpolator objects, call by call, and counts the output samples that differ.
 * Both sides of the comparison keep state between calls, so each case builds them once and carries
 * them through all its runs. The input frames a call reports as used move one shared read
 * position, so the counts must agree before the next run can be compared.
 */
#include "engine/StereoLagrange.h"

#include "support/Signals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <vector>

// The deck's resampler must sound exactly as the framework's Lagrange
// interpolator, one per side, did before it: every ratio a deck can play at,
// runs of any length, and a reset in the middle (a seek).
TEST (StereoLagrange, EverySampleIsWhatTheFrameworkInterpolatorGivesEachSide)
{
    struct Case
    {
        const char* name;
        double ratio;
        std::vector<int> runs;   // output frames per call; -1 resets both
    };
    const Case cases[] = {
        { "unity", 1.0, { 512, 512, 512 } },
        { "44.1 kHz file at +8 %", 44100.0 / 48000.0 * 1.08, { 512, 512, 512, 512 } },
        { "48 kHz file at -18 %", 0.82, { 512, 300, 212, 1 } },
        { "96 kHz file at +18 %", 2.0 * 1.18, { 256, 256, 7, 249 } },
        { "odd runs and a seek", 0.9187, { 3, 1, 500, -1, 64, 1, 2, 440 } },
        { "slow down to a crawl", 0.05, { 512, 512 } },
    };
    // The case that reads furthest makes 2048 frames at a ratio of 0.99225, about 2032 input
    // frames, so 8192 leave ample room.
    const auto left = test::whiteNoise (0.9f, 8192, 1, 3);
    const auto right = test::whiteNoise (0.9f, 8192, 1, 4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StereoLagrange stereo;
        juce::LagrangeInterpolator sides[2];
        int read = 0, written = 0, mismatches = 0;
        std::vector<float> expected[2], produced[2];
        for (const auto run : c.runs)
        {
            if (run < 0)
            {
                // Only the interpolators start afresh: `read` stays where it is, so the next run
                // goes on from the same input frame without the history before it.
                stereo.reset();
                sides[0].reset();
                sides[1].reset();
                continue;
            }
            for (auto* v : { &expected[0], &expected[1], &produced[0], &produced[1] })
                v->assign ((size_t) run, 0.0f);
            const auto* inL = left.getReadPointer (0, read);
            const auto* inR = right.getReadPointer (0, read);
            const auto usedL = sides[0].process (c.ratio, inL, expected[0].data(), run);
            const auto usedR = sides[1].process (c.ratio, inR, expected[1].data(), run);
            const auto used = stereo.process (c.ratio, inL, inR, produced[0].data(), produced[1].data(), run);
            ASSERT_EQ (used, usedL) << "after " << written << " frames";
            ASSERT_EQ (used, usedR);
            for (int ch = 0; ch < 2; ++ch)
                for (size_t i = 0; i < (size_t) run; ++i)
                    mismatches += produced[ch][i] != expected[ch][i] ? 1 : 0;
            read += used;
            written += run;
        }
        EXPECT_EQ (mismatches, 0) << "of " << 2 * written << " samples";
    }
}
