// A JACK server that is frozen, stopped or restarted while the program scans or
// plays must never hold the message thread: each test runs its own dummy server
// so the suite's shared one keeps running for the others.

#include "engine/BoundedDeviceManager.h"
#include "engine/JackWorker.h"

#include "support/FrameCounter.h"
#include "support/MessageLoop.h"
#include "support/PrivateJackServer.h"
#include "support/Services.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace
{
// While the server is frozen: short, so each call it cannot answer costs the
// test only this. Otherwise the suite's generous limit, so a busy machine never
// makes a healthy server look frozen.
const int frozenAnswerLimitMs = test::allowanceMs (2000);
// A healthy server answers long before this (the wait stretches it further on a busy machine).
const int recoveryLimitMs = 8000;

class JackProbe : public testing::Test
{
protected:
    void SetUp() override
    {
        TWH_REQUIRE_JACK();
        healthyLimitMs = JackWorker::getAnswerLimitMs();
        TWH_START_PRIVATE_JACK (server);
    }
    void TearDown() override
    {
        thaw();
        // A late call left on the worker finishes once the server runs again.
        test::runMessageLoopUntil ([] { return JackWorker::isAnswering(); }, recoveryLimitMs);
    }

    void freeze()
    {
        JackWorker::setAnswerLimitMs (frozenAnswerLimitMs);
        server.freeze();
    }

    void thaw()
    {
        server.thaw();
        if (healthyLimitMs > 0)
            JackWorker::setAnswerLimitMs (healthyLimitMs);
    }

    juce::StringArray jackOutputs (BoundedDeviceManager& devices)
    {
        for (auto* type : devices.getAvailableDeviceTypes())
            if (type->getTypeName() == "JACK")
            {
                type->scanForDevices();
                return type->getDeviceNames (false);
            }
        ADD_FAILURE() << "no JACK device type";
        return {};
    }

    // A running server is listed by a scan within the limit. Not always by the
    // first: libjack's clients and servers of one user share a metadata store and
    // a registry, and another server on the machine ending (another run's) can
    // fail one open of a client here. A plain libjack loop shows the same.
    bool listsTheServer (BoundedDeviceManager& devices)
    {
        return test::runMessageLoopUntil ([&] { return jackOutputs (devices).contains ("system"); }, recoveryLimitMs);
    }

    test::PrivateJackServer server;
    int healthyLimitMs = 0;
};

using test::FrameCounter;

std::string openSystemOutput (juce::AudioDeviceManager& devices)
{
    devices.getAvailableDeviceTypes();   // a type can only be chosen once the manager has made them
    devices.setCurrentAudioDeviceType ("JACK", true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "system";
    return devices.setAudioDeviceSetup (setup, true).toStdString();
}
}   // namespace

TEST_F (JackProbe, FrozenServerFailsTheScanInTimeAndIsListedAgainOnceItRuns)
{
    {
        BoundedDeviceManager devices;
        EXPECT_TRUE (listsTheServer (devices));
        EXPECT_EQ (devices.getJackProblem(), "");
    }

    freeze();
    BoundedDeviceManager devices;
    EXPECT_TRUE (jackOutputs (devices).isEmpty());
    EXPECT_EQ (devices.getJackProblem(), JackWorker::notAnsweringMessage);
    EXPECT_FALSE (JackWorker::isAnswering());
    // While the late scan waits, the next one is refused at once instead of waiting again.
    EXPECT_TRUE (jackOutputs (devices).isEmpty());
    EXPECT_EQ (devices.getJackProblem(), JackWorker::notAnsweringMessage);

    thaw();
    ASSERT_TRUE (test::runMessageLoopUntil ([] { return JackWorker::isAnswering(); }, recoveryLimitMs));
    // Just thawed, the server may still be working through what waited for it
    // (seen under the thread sanitiser on a busy machine): a scan whose client
    // it does not take yet lists nothing, without a problem; a later scan lists
    // the device again.
    EXPECT_TRUE (listsTheServer (devices));
    EXPECT_EQ (devices.getJackProblem(), "");
}

TEST_F (JackProbe, ServerFrozenWhileADevicePlaysLetsTheDeviceCloseAndOpenAgain)
{
    BoundedDeviceManager devices;
    ASSERT_EQ (openSystemOutput (devices), "");
    FrameCounter counter;
    devices.addAudioCallback (&counter);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return counter.frames.load() >= 4096; }, recoveryLimitMs));

    freeze();
    devices.closeAudioDevice();   // the client's close waits on the worker, not here
    EXPECT_EQ (devices.getCurrentAudioDevice(), nullptr);
    const auto framesAfterClose = counter.frames.load();

    thaw();
    ASSERT_TRUE (test::runMessageLoopUntil ([] { return JackWorker::isAnswering(); }, recoveryLimitMs));
    test::runMessageLoopFor (200);
    EXPECT_EQ (counter.frames.load(), framesAfterClose);   // closed means no more callbacks

    devices.removeAudioCallback (&counter);
    ASSERT_EQ (openSystemOutput (devices), "");
    devices.addAudioCallback (&counter);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return counter.frames.load() >= framesAfterClose + 4096; },
                                            recoveryLimitMs));
    devices.removeAudioCallback (&counter);
}

TEST_F (JackProbe, OpeningOnAFrozenServerFailsInTimeWithTheReason)
{
    BoundedDeviceManager devices;
    ASSERT_TRUE (listsTheServer (devices));
    freeze();
    const auto error = openSystemOutput (devices);
    EXPECT_NE (error, "");
    EXPECT_EQ (devices.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE (JackWorker::isAnswering());
}

TEST_F (JackProbe, RestartedServerIsFoundAgain)
{
    BoundedDeviceManager devices;
    ASSERT_TRUE (listsTheServer (devices));

    server.stop();
    EXPECT_TRUE (jackOutputs (devices).isEmpty());
    EXPECT_EQ (devices.getJackProblem(), "");   // no server answers at once: nothing is waiting
    EXPECT_TRUE (JackWorker::isAnswering());

    ASSERT_TRUE (server.start());
    EXPECT_TRUE (listsTheServer (devices));
}

// libjack writes five lines of complaint to the terminal whenever no server
// runs; the program's start must stay quiet.
TEST_F (JackProbe, ScanWithoutAServerWritesNothing)
{
    server.stop();
    std::fflush (stderr);
    char path[] = "/tmp/twh-stderr-XXXXXX";
    const auto capture = ::mkstemp (path);
    ASSERT_GE (capture, 0);
    const auto savedStderr = ::dup (STDERR_FILENO);
    ::dup2 (capture, STDERR_FILENO);
    {
        BoundedDeviceManager devices;
        EXPECT_TRUE (jackOutputs (devices).isEmpty());
    }
    std::fflush (stderr);
    ::dup2 (savedStderr, STDERR_FILENO);
    ::close (savedStderr);
    ::close (capture);
    const juce::File written (path);
    EXPECT_EQ (written.loadFileAsString(), "");
    written.deleteFile();
}
