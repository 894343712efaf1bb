#include "engine/JackWorker.h"

#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace JackWorker
{
namespace
{
constexpr int defaultAnswerLimitMs = 5000;

std::atomic<int> answerLimitMs { defaultAnswerLimitMs };
std::atomic<int> overdueCalls { 0 };
thread_local bool onWorker = false;

// One finished-or-not flag a waiting caller and the worker share.
struct Completion
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool givenUp = false;   // the caller stopped waiting: the worker settles the overdue count
};

// Never destroyed: its thread may sit inside libjack for good, and joining it at
// exit would hang the program's end as surely as its start.
class Worker
{
public:
    static Worker& get()
    {
        static auto* const worker = new Worker();
        return *worker;
    }

    void add (std::function<void()> job)
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            jobs.push_back (std::move (job));
        }
        wake.notify_one();
    }

private:
    Worker()
    {
        std::thread ([this] { run(); }).detach();
    }

    void run()
    {
        juce::Thread::setCurrentThreadName ("JACK worker");
        onWorker = true;
        for (;;)
        {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> hold (mutex);
                wake.wait (hold, [this] { return ! jobs.empty(); });
                job = std::move (jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
};

void finish (Completion& completion)
{
    const std::lock_guard<std::mutex> hold (completion.mutex);
    completion.done = true;
    if (completion.givenUp)
        --overdueCalls;
    completion.finished.notify_all();
}

void ignoreMessage (const char*) {}
}   // namespace

namespace
{
// Queues the job; waits for it up to the limit when `wait` is set.
bool queue (std::function<void()> job, bool wait)
{
    auto completion = std::make_shared<Completion>();
    Worker::get().add ([completion, work = std::move (job)] {
        work();
        finish (*completion);
    });
    if (! wait)
        return false;

    std::unique_lock<std::mutex> hold (completion->mutex);
    const auto limit = std::chrono::milliseconds (getAnswerLimitMs());
    if (completion->finished.wait_for (hold, limit, [&] { return completion->done; }))
        return true;
    completion->givenUp = true;
    ++overdueCalls;
    return false;
}
}   // namespace

bool runWithin (std::function<void()> job)
{
    return isAnswering() && queue (std::move (job), true);
}

bool finishWithin (std::function<void()> job)
{
    return queue (std::move (job), isAnswering());
}

bool isAnswering() noexcept { return overdueCalls.load() == 0; }

bool isWorkerThread() noexcept { return onWorker; }

void setAnswerLimitMs (int milliseconds) noexcept { answerLimitMs = juce::jmax (1, milliseconds); }
int getAnswerLimitMs() noexcept { return answerLimitMs.load(); }


namespace
{
// What a thread started through startRunning() is to run, and how it tells its
// creator it has begun. It owns this once it has started.
struct Start
{
    void* (*routine) (void*);
    void* argument;
    std::promise<void> running;
};

void* runStarted (void* opaque)
{
    std::unique_ptr<Start> start (static_cast<Start*> (opaque));
    const auto routine = start->routine;
    const auto argument = start->argument;
    start->running.set_value();
    start.reset();   // libjack's routines can end the thread without returning here
    return routine (argument);
}

int createThread (pthread_t* thread, const pthread_attr_t* attributes, void* (*routine) (void*), void* argument)
{
    return startRunning (pthread_create, thread, attributes, routine, argument);
}
}   // namespace

int startRunning (CreateThread create, pthread_t* thread, const pthread_attr_t* attributes,
                  void* (*routine) (void*), void* argument)
{
    auto start = std::make_unique<Start> (Start { routine, argument, {} });
    auto running = start->running.get_future();
    const auto result = create (thread, attributes, runStarted, start.get());
    if (result != 0)
        return result;   // no thread: the start is still ours to free
    start.release();
    // Only libjack's own threads come here, started from the worker, never from
    // the message thread: waiting for a starved core costs no caller more than
    // the answer limit.
    running.wait();
    return result;
}

void prepareLibrary()
{
    static std::once_flag once;
    std::call_once (once, [] {
        // The framework loads the same library by this name; a missing library means no JACK at all.
        auto* library = dlopen ("libjack.so.0", RTLD_LAZY);
        if (library == nullptr)
            return;
        using SetHandler = void (*) (void (*) (const char*));
        for (const auto* name : { "jack_set_error_function", "jack_set_info_function" })
            if (auto* set = reinterpret_cast<SetHandler> (dlsym (library, name)))
                set (ignoreMessage);
        using SetCreator = void (*) (CreateThread);
        if (auto* set = reinterpret_cast<SetCreator> (dlsym (library, "jack_set_thread_creator")))
            set (createThread);
    });
}
}   // namespace JackWorker
