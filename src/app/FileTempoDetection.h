#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Estimates one audio file's tempo on a short-lived thread of its own, so the
// window never waits for a decode. The job owns everything it reads with (the
// file's path and its own format manager, filled here before the thread starts)
// and shares nothing with its caller; its result comes back on the message
// thread through `onResult`, which must hold a safe pointer to whatever it
// touches, since the caller may be gone by then.
//
// Message thread: start(). Any thread: running().
namespace FileTempoDetection
{
// Starts the estimate of `file`; onResult later gets its tempo (0 when there is none).
void start (const juce::File& file, std::function<void (double bpm)> onResult);
// How many jobs have started and not yet handed over their result.
int running() noexcept;
}   // namespace FileTempoDetection
