#pragma once

#include <utility>

// Runs `callback` with its arguments when it is set: the deck's outward
// callbacks are filled by whoever listens, and an empty one is skipped.
// Any thread the callback allows.
template <typename Callback, typename... Args>
void callIfSet (const Callback& callback, Args&&... args)
{
    if (callback)
        callback (std::forward<Args> (args)...);
}
