#include "app/FileTempoDetection.h"

#include "engine/AudioFormats.h"
#include "engine/TrackAnalyser.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace
{
std::atomic<int> liveJobs { 0 };
}   // namespace

namespace FileTempoDetection
{
void start (const juce::File& file, std::function<void (double)> onResult)
{
    auto formats = std::make_shared<juce::AudioFormatManager>();
    registerAudioFormats (*formats);
    ++liveJobs;
    // A plain detached thread, not the framework's launch: a launched thread
    // deletes itself when its function ends, which a quick job (a missing file)
    // can do while the launching call still holds the thread's own lock.
    auto job = [file, formats, onResult = std::move (onResult)]() mutable {
        const auto bpm = estimateFileTempo (file, *formats);
        formats.reset();
        // Counted as running until the result has been handed to the message
        // thread (or dropped because the message loop has gone).
        const auto posted = juce::MessageManager::callAsync ([bpm, onResult = std::move (onResult)] {
            --liveJobs;
            if (onResult)
                onResult (bpm);
        });
        if (! posted)
            --liveJobs;
    };
    try
    {
        std::thread (std::move (job)).detach();
    }
    catch (const std::system_error&)
    {
        --liveJobs;   // no thread to be had: no result, as for an unreadable file
    }
}

int running() noexcept
{
    return liveJobs.load();
}
}   // namespace FileTempoDetection
