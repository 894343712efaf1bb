// libjack gives each thread it starts about a second to begin running, and frees
// what a later thread was started for while that thread is still on its way. The
// program hands libjack threads that already run when their create call returns;
// here they start late on purpose, as on a machine with no core to spare.

#include "engine/JackWorker.h"

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <dlfcn.h>

namespace
{
std::atomic<bool> libraryGaveUp { false };   // libjack reported a thread that did not start in time
std::atomic<int> threadsCreated { 0 }, threadsRunning { 0 };

void noteMessage (const char* message)
{
    if (strcasestr (message, "cannot start") != nullptr)
        libraryGaveUp = true;
}

struct Late
{
    void* (*routine) (void*);
    void* argument;
};

void* runLate (void* opaque)
{
    const auto late = *static_cast<Late*> (opaque);
    delete static_cast<Late*> (opaque);
    // Later than libjack waits: until it reports giving up on this thread, or
    // about two seconds when it never does.
    for (int waited = 0; waited < 200 && ! libraryGaveUp; ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ++threadsRunning;
    return late.routine (late.argument);
}

int createLate (pthread_t* thread, const pthread_attr_t* attributes, void* (*routine) (void*), void* argument)
{
    auto* late = new Late { routine, argument };
    const auto result = pthread_create (thread, attributes, runLate, late);
    if (result != 0)
        delete late;
    else
        ++threadsCreated;
    return result;
}

template <typename Function>
Function* find (void* library, const char* name)
{
    return reinterpret_cast<Function*> (dlsym (library, name));
}
}   // namespace

TEST (JackThreads, AThreadStartedLateStillFindsWhatItWasStartedFor)
{
    auto* library = dlopen ("libjack.so.0", RTLD_LAZY);
    ASSERT_NE (library, nullptr) << dlerror();
    auto* setError = find<void (void (*) (const char*))> (library, "jack_set_error_function");
    auto* setInfo = find<void (void (*) (const char*))> (library, "jack_set_info_function");
    auto* setCreator = find<void (JackWorker::CreateThread)> (library, "jack_set_thread_creator");
    auto* open = find<jack_client_t*(const char*, jack_options_t, jack_status_t*, ...)> (library, "jack_client_open");
    auto* close = find<int (jack_client_t*)> (library, "jack_client_close");
    ASSERT_TRUE (setError != nullptr && setInfo != nullptr && setCreator != nullptr && open != nullptr
                 && close != nullptr);

    setError (noteMessage);
    setInfo (noteMessage);
    setCreator ([] (pthread_t* thread, const pthread_attr_t* attributes, void* (*routine) (void*), void* argument) {
        return JackWorker::startRunning (createLate, thread, attributes, routine, argument);
    });

    // No server has this name: the open fails, but only once libjack has started
    // (and stopped again) the thread that carries its messages.
    jack_status_t status {};
    auto* client = open ("twh-late-thread", static_cast<jack_options_t> (JackNoStartServer | JackServerName), &status,
                         "twh-no-such-server");
    if (client != nullptr)
        close (client);
    EXPECT_EQ (client, nullptr);

    ASSERT_GE (threadsCreated.load(), 1);
    EXPECT_EQ (threadsRunning.load(), threadsCreated.load());
    EXPECT_FALSE (libraryGaveUp.load());
}
