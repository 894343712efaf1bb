// Test entry of the engine's suite, which links no GUI module: the framework's
// message manager exists for the whole run, as device managers, timers and
// asynchronous calls need.

#include "support/TestRun.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const auto root = test::prepareTestRun (argc, argv);

    juce::MessageManager::getInstance();
    const auto result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();

    test::finishTestRun (root);
    return result;
}
