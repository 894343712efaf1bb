#include "engine/DeckFilter.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

// The deck's effect chain as the render runs it, block after block, while every
// control moves: nothing may allocate and nothing may blow up.
TEST (DeckEffects, RenderWithoutAllocatingWhileControlsMove)
{
    DeckFilter filter;
    filter.prepare (test::spec());

    auto buffer = test::whiteNoise (0.5f, test::defaultBlock);
    juce::dsp::AudioBlock<float> block (buffer);
    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        filter.setEnabled (i % 3000 != 0);
        filter.setHighPass ((i / 700) % 2 == 1);
        if (i % 50 == 0)
            filter.setCutoff (38.0f + static_cast<float> ((i * 37) % 19962));
        else
            filter.targetCutoff.store (100.0f + static_cast<float> ((i * 53) % 15000));
        filter.setResonance (0.1f + static_cast<float> (i % 100) * 0.1f);
        filter.process (block);
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (buffer));
}
