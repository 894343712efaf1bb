#include "ui/main/FileTempoDetection.h"

#include "engine/AudioFormats.h"
#include "engine/TrackAnalyser.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace
{
std::atomic<int> liveJobs { 0 };
} // namespace

namespace FileTempoDetection
{
void start (const juce::File& file, std::function<void (double)> onResult)
{
    auto formats = std::make_shared<juce::AudioFormatManager>();
    registerAudioFormats (*formats);
    ++liveJobs;
    const auto launched = juce::Thread::launch ([file, formats, onResult = std::move (onResult)]() mutable {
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
    });
    if (! launched)
        --liveJobs;
}

int running() noexcept
{
    return liveJobs.load();
}
} // namespace FileTempoDetection
