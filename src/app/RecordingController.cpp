/*
 * Starts, watches and ends takes on the engine's recorders, either the master recorder or the
 * three stem recorders. A non-empty path marks a take: start sets it once the recorders have
 * accepted, and endTake empties it while building the result. stop and stopIfFailed both pick the
 * recorders by the stems flag, stop them and only then collect what the take lost.
 */
#include "app/RecordingController.h"

#include "engine/RecorderMessages.h"
#include "platform/UserFolders.h"

namespace
{
constexpr double rateWithoutDevice = 48000.0;
constexpr int splitPartMB = 2048;

// The stems lose the same blocks together; the worst of them is what the take lost.
juce::String droppedAudioText (const std::vector<SessionRecorder*>& recorders)
{
    std::int64_t dropped = 0;
    double rate = 0.0;
    // The comparison is strict from zero, so the rate stays 0.0 when nothing was lost and the
    // first recorder wins a tie: losses of 0, 480 and 480 frames report 480 at the second
    // recorder's rate.
    for (const auto* recorder : recorders)
        if (recorder->getDroppedFrames() > dropped)
        {
            dropped = recorder->getDroppedFrames();
            rate = recorder->getSampleRate();
        }
    return recorderMessages::describeDroppedAudio (dropped, rate);
}
}   // namespace

std::optional<RecorderStatus> recorderFailure (const std::vector<SessionRecorder*>& recorders)
{
    for (const auto* recorder : recorders)
    {
        // One copy of the status is both tested and returned, so the caller gets the very state
        // that was judged.
        auto status = recorder->getStatus();
        if (status.state != RecorderState::ok)
            return status;
    }
    return std::nullopt;
}

recordingFiles::Layout RecordingController::layoutOf (bool split, bool stems) noexcept
{
    // Stems win over split: a take with both flags set has the stems layout, and firstFileWritten
    // checks in the same order.
    return stems ? recordingFiles::Layout::stems : (split ? recordingFiles::Layout::split : recordingFiles::Layout::single);
}

recordingFiles::Layout RecordingController::Ended::layout() const { return layoutOf (split, stems); }

juce::File RecordingController::Ended::firstFileWritten() const
{
    if (stems)
        return recordingFiles::stemFiles (file)[0];
    return split ? recordingFiles::partFile (file, 1) : file;
}

juce::File RecordingController::suggestedFile (juce::Time now)
{
    auto folder = getDocumentsFolder().getChildFile ("Recordings");
    folder.createDirectory();
    return folder.getChildFile ("DubSession_" + now.formatted ("%Y%m%d_%H%M%S") + ".wav");
}

juce::Array<juce::File> RecordingController::filesToReplace (const juce::File& file, const juce::File& chosen, bool split, bool stems)
{
    auto existing = recordingFiles::existingFiles (file, layoutOf (split, stems));
    existing.removeAllInstancesOf (chosen);
    return existing;
}

RecordingController::RecordingController (AudioEngine& audioEngine) : engine (audioEngine) {}

bool RecordingController::deviceIsRunning() const
{
    auto* device = engine.deviceManager.getCurrentAudioDevice();
    // A device that is open but not playing counts as not running.
    return device != nullptr && device->isPlaying();
}

double RecordingController::currentDeviceRate() const
{
    if (auto* device = engine.deviceManager.getCurrentAudioDevice())
        return device->getCurrentSampleRate();
    return rateWithoutDevice;
}

RecordingController::Start RecordingController::start (const juce::File& file, bool splitParts, bool allStems,
                                                       std::optional<RecorderStatus>& whyNot)
{
    // Clears a reason left from an earlier attempt, so a start refused for want of a device comes
    // back with none.
    whyNot.reset();
    if (! deviceIsRunning())
        return Start::noRunningDevice;
    const auto rate = currentDeviceRate();
    // The split choice reaches only the master recorder, where 0 stands for a single file; the
    // stems are started without it.
    const auto started = allStems ? engine.startStems (file, rate) : engine.recorder.start (file, rate, splitParts ? splitPartMB : 0);
    if (! started)
    {
        whyNot = recorderFailure (recordersInUse (allStems));
        return Start::failed;
    }
    // Stored only after a successful start, so a refused one leaves these fields as they were.
    path = file.getFullPathName();
    split = splitParts;
    stems = allStems;
    return Start::started;
}

std::optional<RecordingController::Ended> RecordingController::stop()
{
    const auto recorders = recordersInUse (stems);
    stopRecorders();
    // The recorders are stopped even when no take is noted. A take halted earlier by stopRecorders
    // still has its path and is handed over here.
    if (path.isEmpty())
        return std::nullopt;
    // Read after the stop: the last write may be the one that failed.
    return endTake (recorders);
}

std::optional<RecordingController::Ended> RecordingController::stopIfFailed()
{
    if (path.isEmpty())
        return std::nullopt;
    const auto recorders = recordersInUse (stems);
    const auto failure = recorderFailure (recorders);
    if (! failure.has_value())
        return std::nullopt;
    stopRecorders();
    auto ended = endTake (recorders);
    // endTake reads the status again after the stop; the failure that ended the take replaces that
    // reading.
    ended.failure = failure;
    return ended;
}

std::optional<double> RecordingController::elapsedSeconds() const
{
    // The stems run without the master recorder; their master stem keeps the time.
    const auto& recorder = engine.recorder.isRecording() ? engine.recorder : engine.stemRecorders[0];
    if (! recorder.isRecording())
        return std::nullopt;
    const auto rate = recorder.getSampleRate();
    // For example, 480000 frames at 48000 Hz give 10 seconds. A rate of zero gives 0.0 instead of
    // a division by zero.
    return rate > 0.0 ? (double) recorder.totalFrames.load() / rate : 0.0;
}

RecordingController::Ended RecordingController::endTake (const std::vector<SessionRecorder*>& recorders)
{
    // The path is copied into the result before it is cleared below.
    Ended ended { juce::File (path), split, stems, recorderFailure (recorders), droppedAudioText (recorders) };
    path.clear();
    return ended;
}

void RecordingController::stopRecorders()
{
    engine.recorder.stop();
    for (const auto& stem : engine.stemRecorders)
        if (stem.isRecording())
        {
            // One stem still recording is enough: a single stopStems call serves the whole set, so
            // the loop ends there.
            engine.stopStems();
            break;
        }
}

std::vector<SessionRecorder*> RecordingController::recordersInUse (bool stemsInUse)
{
    // These pointers refer to the engine's own recorders and pass on no ownership.
    if (stemsInUse)
        return { &engine.stemRecorders[0], &engine.stemRecorders[1], &engine.stemRecorders[2] };
    return { &engine.recorder };
}
