// A JACK device goes in two steps: libjack's close on the JACK worker (it can
// wait on the server), and the framework's device object after the message
// thread has taken every update that device posted. The framework's device posts
// one whenever its ports connect or disconnect, the last ones while it closes,
// and the update reads the device: deleting it while one is still to come is a
// use after free. A stand-in for the framework's device shows the order without
// a JACK server.

#include "engine/BoundedJackDevice.h"
#include "engine/JackWorker.h"

#include "engine/DeviceTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>

namespace
{
// What the stand-in saw, kept beyond its life.
struct Record
{
    std::atomic<bool> closedOnMessageThread { false }, updateDelivered { false }, deliveredBeforeDeletion { false },
        deletedOnMessageThread { false }, deletedOnWorker { false }, deleted { false };
};

bool onMessageThread()
{
    return juce::MessageManager::getInstance()->isThisTheMessageThread();
}

// Like the framework's JACK device: closing disconnects its ports, whose
// notification posts an update that reads the device on the message thread.
class PostingDevice final : public test::FakeAudioDevice, private juce::AsyncUpdater
{
public:
    explicit PostingDevice (std::shared_ptr<Record> what)
        : test::FakeAudioDevice (48000.0, 512, 0, 2), record (std::move (what))
    {
    }
    ~PostingDevice() override
    {
        record->deliveredBeforeDeletion = record->updateDelivered.load();
        record->deletedOnMessageThread = onMessageThread();
        record->deletedOnWorker = JackWorker::isWorkerThread();
        record->deleted = true;
    }

    void close() override
    {
        record->closedOnMessageThread = onMessageThread();
        triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override { record->updateDelivered = getCurrentSampleRate() > 0.0; }

    std::shared_ptr<Record> record;
};

class PostingDeviceType final : public test::FakeDeviceType
{
public:
    explicit PostingDeviceType (std::shared_ptr<Record> what)
        : test::FakeDeviceType (std::vector<test::FakeDeviceSetup> { { "posting", 48000.0, 512, 0, 2 } }), record (std::move (what))
    {
    }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override
    {
        return new PostingDevice (record);
    }

private:
    std::shared_ptr<Record> record;
};

// Holds the worker in a job of its own until released, so calls behind it are
// not answered.
class BusyWorker
{
public:
    BusyWorker()
    {
        const auto limitMs = JackWorker::getAnswerLimitMs();
        JackWorker::setAnswerLimitMs (1);   // the holding job itself is given up on at once
        JackWorker::runWithin ([gate = gate] {
            std::unique_lock<std::mutex> hold (gate->mutex);
            gate->released.wait (hold, [&] { return gate->open; });
        });
        JackWorker::setAnswerLimitMs (limitMs);
    }
    ~BusyWorker() { release(); }

    void release()
    {
        {
            const std::lock_guard<std::mutex> hold (gate->mutex);
            gate->open = true;
        }
        gate->released.notify_all();
    }

private:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

struct Teardown
{
    const char* name;
    bool workerBusy;   // the destructor cannot wait: the server does not answer
};

void PrintTo (const Teardown& teardown, std::ostream* out)
{
    *out << teardown.name;
}

class BoundedJackDeviceTeardown : public testing::TestWithParam<Teardown>
{
protected:
    void TearDown() override
    {
        busy.reset();
        test::runMessageLoopUntil ([] { return JackWorker::isAnswering(); });
    }

    std::unique_ptr<BusyWorker> busy;
};
}   // namespace

TEST_P (BoundedJackDeviceTeardown, DeletesTheFrameworksDeviceOnTheWorkerOnlyAfterItsLastUpdate)
{
    auto record = std::make_shared<Record>();
    auto device = BoundedJackDevice::create (std::make_shared<PostingDeviceType> (record), "posting", {});
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (device->open ({}, 3, 48000.0, 512), "");

    if (GetParam().workerBusy)
    {
        busy = std::make_unique<BusyWorker>();
        ASSERT_FALSE (JackWorker::isAnswering());
    }
    device.reset();
    if (busy != nullptr)
        busy->release();

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return record->deleted.load(); }));
    EXPECT_FALSE (record->closedOnMessageThread);
    EXPECT_TRUE (record->updateDelivered);
    EXPECT_TRUE (record->deliveredBeforeDeletion);
    EXPECT_FALSE (record->deletedOnMessageThread);   // libjack's close may wait on the server
    EXPECT_TRUE (record->deletedOnWorker);
}

INSTANTIATE_TEST_SUITE_P (BoundedJackDevice, BoundedJackDeviceTeardown,
                          testing::Values (Teardown { "ServerAnswers", false }, Teardown { "ServerBusy", true }),
                          [] (const testing::TestParamInfo<Teardown>& each) { return std::string (each.param.name); });

namespace
{
// Fake devices standing for the framework's JACK devices, the last one made kept
// in view so the test can have its server go away.
class WatchedDeviceType final : public test::FakeDeviceType
{
public:
    WatchedDeviceType() : test::FakeDeviceType (std::vector<test::FakeDeviceSetup> { { "system", 48000.0, 512, 0, 2 } }) {}
    juce::AudioIODevice* createDevice (const juce::String& output, const juce::String& input) override
    {
        lastMade = dynamic_cast<test::FakeAudioDevice*> (test::FakeDeviceType::createDevice (output, input));
        return lastMade;
    }
    test::FakeAudioDevice* lastMade = nullptr;
};

std::unique_ptr<BoundedJackDevice> openDevice (const std::shared_ptr<WatchedDeviceType>& type)
{
    auto device = BoundedJackDevice::create (type, "system", {});
    if (device != nullptr)
    {
        EXPECT_EQ (device->open ({}, juce::BigInteger (3), 48000.0, 512), "");
    }
    return device;
}
}   // namespace

// libjack's first client after its server went away frees every client the
// program still has, and the framework's dead device reads its ports once more
// when its last update arrives: while a device its server closed is alive, no
// other device opens (nor does a scan), and once it is gone they open again.
TEST (BoundedJackDevice, NothingOpensWhileADeviceItsServerClosedIsAlive)
{
    auto type = std::make_shared<WatchedDeviceType>();
    {
        auto closedHere = openDevice (type);
        ASSERT_NE (closedHere, nullptr);
        closedHere->close();   // closed by the program: its server is fine
        EXPECT_FALSE (BoundedJackDevice::anyOutlivingItsServer());
        EXPECT_NE (BoundedJackDevice::create (type, "system", {}), nullptr);
    }

    auto dying = openDevice (type);
    ASSERT_NE (dying, nullptr);
    type->lastMade->goAway();   // its server went away and closed it
    EXPECT_TRUE (BoundedJackDevice::anyOutlivingItsServer());
    EXPECT_EQ (BoundedJackDevice::create (type, "system", {}), nullptr);

    dying.reset();   // deleted once the message thread has taken its last updates
    EXPECT_TRUE (test::runMessageLoopUntil ([] { return ! BoundedJackDevice::anyOutlivingItsServer(); }));
    EXPECT_NE (openDevice (type), nullptr);
}
