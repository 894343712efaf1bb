/*
 * Runs JUCE's dispatch loop from inside a test, for a fixed time or until a condition holds.
 * runPostedMessages builds on the conditional wait by posting a marker behind the messages already
 * queued and waiting for its delivery.
 */
#include "support/MessageLoop.h"

#include "support/TimeAllowance.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace test
{
void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool runPostedMessages()
{
    // Shared, so a marker delivered after a failed wait has somewhere to write.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });   // queued behind them
    return runMessageLoopUntil ([delivered] { return delivered->load(); }, 10000);
}

bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (safetyNetMs (timeoutMs));
    while (! done())
    {
        // The condition may have come true since the loop tested it, so it gets a last look.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return done();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
}   // namespace test
