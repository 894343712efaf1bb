#pragma once

#include <functional>

// Lets asynchronous calls, timers and window-system events run inside a test,
// which itself runs on the message thread.
namespace test
{
// Runs the message loop for about `milliseconds`.
void runMessageLoopFor (int milliseconds);

// Runs the message loop until `done()` is true or the limit passes; returns done().
// `timeoutMs` is what a quiet machine needs at most; the limit is the safety net
// made of it (TimeAllowance.h).
bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the message loop until every message posted before the call (a button's
// triggerClick(), an async call) has been delivered, however long the thread
// waited for a core; false if the safety net passed first.
bool runPostedMessages();
}   // namespace test
