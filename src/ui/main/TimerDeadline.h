#pragma once

#include <juce_core/juce_core.h>

// A step a component's own timer runs once its time has come, in
// millisecond-counter units (which wrap). Kept on the component instead of in a
// framework delayed call, so nothing outlives the component.
// Message thread only.
struct TimerDeadline
{
    bool pending = false;
    juce::uint32 due = 0;

    void arm (juce::uint32 now, int delayMs)
    {
        pending = true;
        due = now + static_cast<juce::uint32> (delayMs);
    }

    // True once: the first time it is asked at or after its time.
    bool takeIfDue (juce::uint32 now)
    {
        if (! pending || static_cast<juce::int32> (now - due) < 0)
            return false;
        pending = false;
        return true;
    }
};
