#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

// Coalesces the mapping editor's changes into one write of the mapping file,
// delayMs after the last change: a slider drag makes dozens of changes a
// second, and each synced write stalls the message thread. flush() writes a
// pending change at once (the window hides, the owner goes); so does the
// destructor, so a change is never lost.
// Message thread only.
class PendingMappingSave : private juce::Timer
{
public:
    static constexpr int delayMs = 300;

    explicit PendingMappingSave (std::function<void()> saveToUse) : save (std::move (saveToUse)) {}
    ~PendingMappingSave() override { flush(); }

    void changed()
    {
        pending = true;
        startTimer (delayMs);
    }

    void flush()
    {
        stopTimer();
        if (! std::exchange (pending, false))
            return;
        ++writes;
        save();
    }

    bool isPending() const noexcept { return pending; }
    int writeCount() const noexcept { return writes; }

private:
    void timerCallback() override { flush(); }

    std::function<void()> save;
    bool pending = false;
    int writes = 0;
};
