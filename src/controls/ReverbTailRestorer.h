#pragma once

#include "platform/FrameClock.h"
#include <juce_events/juce_events.h>

#include <functional>

class SpringReverb;

// After a THROW wash lets go: gives the reverb back its room size, damping and
// wet level once the wash's tail has died away, so the tail rings out in the
// wash's room instead of being cut short. Every 150 ms it looks at the reverb's
// output level; four quiet looks in a row (about 600 ms under 0.003) restore
// the three values, and one loud look starts the count again.
// Message thread only. Its owner destroys it to cancel it, and must do so
// before the reverb goes.
class ReverbTailRestorer final : private FrameTimer
{
public:
    static constexpr int tickMs = 150;
    static constexpr float quietLevel = 0.003f;
    static constexpr int quietTicksNeeded = 4;

    // Starts looking at once. `onRestored` runs last, after the restore, and may
    // destroy this object.
    ReverbTailRestorer (SpringReverb& reverb, float roomSize, float damping, float wetLevel,
                        std::function<void()> onRestored);
    ~ReverbTailRestorer() override;

    // One look at the reverb's output, as the timer takes it every 150 ms.
    void tick();
    int quietTicks() const noexcept { return quietCount; }

private:
    void timerCallback() override { tick(); }

    SpringReverb& reverb;
    const float room, damp, wet;
    std::function<void()> restored;
    int quietCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ReverbTailRestorer)
};
