#pragma once

// A step its owner's own timer runs once its time has come, in milliseconds of
// the program's clock. Kept on the owner instead of in a framework delayed
// call, so nothing outlives the owner.
// Message thread only.
struct TimerDeadline
{
    bool pending = false;
    double dueMs = 0.0;

    void arm (double nowMs, double delayMs)
    {
        pending = true;
        dueMs = nowMs + delayMs;
    }

    // True once: the first time it is asked at or after its time.
    bool takeIfDue (double nowMs)
    {
        if (! pending || nowMs < dueMs)
            return false;
        pending = false;
        return true;
    }
};
