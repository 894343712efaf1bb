#pragma once

#include "controls/SirenSlotHost.h"
#include "engine/AudioEngine.h"
#include "support/MessageLoop.h"

#include <array>
#include <memory>
#include <vector>

// What the dub gesture tests, with and without a window, look at: real delayed
// calls waited out, the crossover's kills, and a siren seam that writes down
// what it was asked.
namespace test
{
// True once a call scheduled now for `ms` has run: every step scheduled
// earlier for at most that long has had its turn by then.
inline bool waitPast (int ms)
{
    auto done = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (ms, [done] { *done = true; });
    return runMessageLoopUntil ([done] { return *done; }, ms + 5000);
}

inline bool midAndHighKilled (AudioEngine& engine)
{
    return engine.crossover.bandKill[2].load() && engine.crossover.bandKill[3].load();
}

inline bool anyBandKilled (AudioEngine& engine)
{
    for (auto& kill : engine.crossover.bandKill)
        if (kill.load())
            return true;
    return false;
}

// The siren seam, recording what it is asked over the real generator.
struct RecordingSlotHost final : SirenSlotHost
{
    std::array<bool, 4> stored {};
    std::vector<juce::String> calls;

    bool isSlotStored (int slot) const override { return juce::isPositiveAndBelow (slot, 4) && stored[(size_t) slot]; }
    void recallSlot (int slot, bool force) override { calls.push_back ("recall " + juce::String (slot) + (force ? " forced" : "")); }
    void applyFactoryPreset (int row) override { calls.push_back ("factory " + juce::String (row)); }
    void storeSlot (int slot) override { calls.push_back ("store " + juce::String (slot)); }
    juce::StringArray factoryPresetNames() const override { return {}; }
};
}   // namespace test
