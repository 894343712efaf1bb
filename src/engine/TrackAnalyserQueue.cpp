// The playlist's background analysis: one worker thread reads the length of
// every queued file first (a header read each, so a long list shows its
// durations at once), then analyses tempo and key one file at a time. Its
// answers wait in one queue that the message thread drains a bounded part a
// turn, where only current requests are delivered.

#include "engine/TrackAnalyser.h"

#include "engine/AudioFormats.h"
#include "engine/LaterTurn.h"
#include "platform/PathBytes.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct TrackAnalyser::Job
{
    juce::String path;
    juce::String key;   // the identity of a request: pathKey of the path
    juce::AudioFormatManager* formatManager = nullptr;
    int requestNumber = 0;
    std::shared_ptr<BatchCompletion> completion;   // shared by the jobs of one batch
    Want want = Want::lengthAndAnalysis;
};

// One result on its way to the message thread.
struct TrackAnalyser::Answer
{
    juce::String path;
    int requestNumber = 0;
    std::shared_ptr<BatchCompletion> completion;
    Result result;
    bool heard = false;   // still current when taken: its completion is called
};

// What the message thread and the worker share. The wake-up the worker posts
// holds it weakly, so one that arrives after the analyser is gone finds nothing.
struct TrackAnalyser::Shared
{
    Shared() : deliveries ([this] { return deliverPart(); }) {}

    juce::CriticalSection lock;
    // Answers the worker made, oldest first; guarded by lock. A hundred thousand
    // header reads answer faster than a frame: each posted as a message of its
    // own, they would hold the message thread for a long turn, and the
    // framework's queue takes longer to pop the longer it grows.
    std::deque<Answer> answers;
    bool wakePosted = false;   // guarded by lock; a wake-up or a delivery turn is on its way
    // Message thread: the turns that hand the answers over, a part each.
    LaterTurn deliveries;
    std::vector<Answer> inHand;   // message thread: the part being delivered
    int turnsTaken = 0;           // message thread
    bool held = false;            // message thread: the owner takes no answers for now

    std::deque<Job> lengthQueue;     // guarded by lock; every request starts here
    std::deque<Job> analysisQueue;   // guarded by lock; then those that want tempo and key
    // Hashed: a playlist of 100 000 tracks queues as many at once.
    std::unordered_map<juce::String, int> currentRequests;   // key -> request number; guarded by lock
    std::atomic<bool> closing { false };                     // the owner is going: drop the file being read
    // Queues and requests cancelled all at once, for the worker to free: a
    // hundred thousand of them take longer than a frame to let go of.
    struct Dropped
    {
        std::deque<Job> lengths, analyses;
        std::unordered_map<juce::String, int> requests;
        std::deque<Answer> answers;
    };
    std::vector<std::unique_ptr<Dropped>> dropped;   // guarded by lock

    // Caller holds lock.
    bool isCurrent (const juce::String& key, int requestNumber) const
    {
        const auto found = currentRequests.find (key);
        return found != currentRequests.end() && found->second == requestNumber;
    }

    // Message thread: delivers the oldest answers, at most answersPerTurn;
    // true while more wait.
    bool deliverPart()
    {
        if (held)
            return false;   // they wait, and wakePosted with them: the release takes them
        ++turnsTaken;
        inHand.clear();
        bool more = false;
        {
            const juce::ScopedLock hold (lock);
            const auto count = std::min (answers.size(), static_cast<size_t> (answersPerTurn));
            for (size_t i = 0; i < count; ++i)
            {
                auto& answer = inHand.emplace_back (std::move (answers.front()));
                answers.pop_front();
                // Heard only while its request is current, and nothing after its last.
                const auto key = pathKey (answer.path);
                answer.heard = isCurrent (key, answer.requestNumber);
                if (answer.heard && answer.result.isLast)
                    currentRequests.erase (key);
            }
            more = ! answers.empty();
            wakePosted = more;   // once empty, the worker's next answer wakes us again
        }
        // Unlocked: a completion may queue or cancel at once.
        for (const auto& answer : inHand)
            if (answer.heard && answer.completion != nullptr && *answer.completion)
                (*answer.completion) (answer.path, answer.result);
        inHand.clear();
        return more;
    }
};

class TrackAnalyser::Worker final : public juce::Thread
{
public:
    explicit Worker (std::shared_ptr<Shared> sharedState)
        : juce::Thread ("TrackAnalyser"), shared (std::move (sharedState))
    {
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            letGoOfDropped();
            if (auto length = takeNextCurrentJob (shared->lengthQueue))
                probeAndPost (std::move (*length));
            else if (auto analysis = takeNextCurrentJob (shared->analysisQueue))
                analyseAndPost (std::move (*analysis));
            else
                wait (-1);   // woken by the next job or by the owner's destruction
        }
    }

private:
    void letGoOfDropped()
    {
        std::vector<std::unique_ptr<Shared::Dropped>> letGo;
        {
            const juce::ScopedLock hold (shared->lock);
            letGo.swap (shared->dropped);
        }
    }

    // Jobs cancelled or replaced while they waited are skipped unread.
    std::optional<Job> takeNextCurrentJob (std::deque<Job>& queue)
    {
        const juce::ScopedLock hold (shared->lock);
        while (! queue.empty() && ! shared->closing.load())
        {
            auto job = std::move (queue.front());
            queue.pop_front();
            if (shared->isCurrent (job.key, job.requestNumber))
                return job;
        }
        return std::nullopt;
    }

    // A reader of its own: the message thread never shares a reader with us.
    static std::unique_ptr<juce::AudioFormatReader> open (const Job& job)
    {
        if (! juce::File::isAbsolutePath (job.path))
            return {};
        return openAudioFileReader (*job.formatManager, fileAtPath (job.path));
    }

    void probeAndPost (Job job)
    {
        auto result = TrackAnalyser::measureLength (open (job).get());
        result.isLast = job.want == Want::lengthOnly || ! result.readerOpened;
        if (! result.isLast)
        {
            const juce::ScopedLock hold (shared->lock);
            if (shared->isCurrent (job.key, job.requestNumber))
                shared->analysisQueue.push_back (job);
        }
        post (job, result);
    }

    void analyseAndPost (const Job& job)
    {
        auto result = TrackAnalyser::measure (open (job).get(), &shared->closing);
        result.isLast = true;
        post (job, result);
    }

    // Queues the answer; only the first of a run of answers wakes the message thread.
    void post (const Job& job, const Result& result)
    {
        if (shared->closing.load())
            return;
        {
            const juce::ScopedLock hold (shared->lock);
            shared->answers.push_back ({ job.path, job.requestNumber, job.completion, result });
            if (std::exchange (shared->wakePosted, true))
                return;
        }
        std::weak_ptr<Shared> alive = shared;
        juce::MessageManager::callAsync ([alive] {
            if (const auto state = alive.lock())
                state->deliveries.post();
        });
    }

    std::shared_ptr<Shared> shared;
};

TrackAnalyser::TrackAnalyser()
    : shared (std::make_shared<Shared>()),
      worker (std::make_unique<Worker> (shared))
{
    // Below the message thread, so a long list never slows the window.
    worker->startThread (juce::Thread::Priority::low);
}

TrackAnalyser::~TrackAnalyser()
{
    shared->closing = true;
    cancelAll();
    worker->signalThreadShouldExit();
    worker->notify();
    // The worker looks at `closing` between reads of a few thousand frames and
    // before each file, so this wait is short; it must not be cut, as the worker
    // uses the owner's format manager.
    worker->stopThread (-1);
}

void TrackAnalyser::analyseAsync (const juce::String& path, juce::AudioFormatManager& formatManager,
                                  int requestNumber, Completion completion, Want want)
{
    analyseAsync ({ Request { path, requestNumber, want } }, formatManager,
                  [single = std::move (completion)] (const juce::String&, const Result& result) {
                      if (single)
                          single (result);
                  });
}

void TrackAnalyser::analyseAsync (const std::vector<Request>& requests, juce::AudioFormatManager& formatManager,
                                  BatchCompletion completion)
{
    const auto heardBy = std::make_shared<BatchCompletion> (std::move (completion));
    {
        const juce::ScopedLock hold (shared->lock);
        // Grown at least twofold: a long list asked for a part at a time would
        // otherwise rehash every request already there at each part.
        auto& current = shared->currentRequests;
        if (const auto needed = current.size() + requests.size(); needed > current.bucket_count())
            current.reserve (std::max (needed, 2 * current.size()));
        for (const auto& request : requests)
        {
            Job job { request.path, pathKey (request.path), &formatManager, request.requestNumber, heardBy,
                      request.want };
            shared->currentRequests[job.key] = request.requestNumber;
            shared->lengthQueue.push_back (std::move (job));
        }
    }
    worker->notify();
}

void TrackAnalyser::reserveRequests (size_t count)
{
    const juce::ScopedLock hold (shared->lock);
    shared->currentRequests.reserve (count);
}

void TrackAnalyser::cancel (const juce::String& path)
{
    const juce::ScopedLock hold (shared->lock);
    shared->currentRequests.erase (pathKey (path));
}

void TrackAnalyser::cancelAll()
{
    auto dropped = std::make_unique<Shared::Dropped>();
    {
        const juce::ScopedLock hold (shared->lock);
        if (shared->currentRequests.empty() && shared->lengthQueue.empty() && shared->analysisQueue.empty()
            && shared->answers.empty())
            return;
        dropped->requests.swap (shared->currentRequests);
        dropped->lengths.swap (shared->lengthQueue);
        dropped->analyses.swap (shared->analysisQueue);
        dropped->answers.swap (shared->answers);   // the wake-up posted for them finds none
        shared->dropped.push_back (std::move (dropped));
    }
    worker->notify();
}

void TrackAnalyser::holdAnswers (bool hold)
{
    if (std::exchange (shared->held, hold) && ! hold)
        shared->deliveries.post();   // a turn that finds none ends at once
}

int TrackAnalyser::answersWaiting() const
{
    const juce::ScopedLock hold (shared->lock);
    return static_cast<int> (shared->answers.size());
}

int TrackAnalyser::deliveryTurnsTaken() const noexcept
{
    return shared->turnsTaken;
}

bool TrackAnalyser::deliverWaitingAnswers()
{
    const auto more = shared->deliverPart();
    if (more)
        shared->deliveries.post();   // the rest in the turns after this one
    return more;
}

bool TrackAnalyser::isBusy() const
{
    const juce::ScopedLock hold (shared->lock);
    return ! shared->currentRequests.empty();
}
