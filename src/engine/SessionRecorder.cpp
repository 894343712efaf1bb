// The recorder's lifecycle and the audio thread's side: start, stop, push and
// the status the message thread reads. The writer thread's side is in
// SessionRecorderWriter.cpp.

#include "engine/SessionRecorder.h"

#include "engine/FloatLanes.h"

#include <cmath>
#include <limits>
#include <thread>

namespace
{
constexpr double fifoSeconds = 2.0;

// The stream every recording goes through unless a test installs another. It
// is unbuffered: each drain is already one large write, and only then does a
// successful write mean the frames are on disk, so a failure never leaves the
// header counting frames that were still in a buffer.
std::unique_ptr<juce::OutputStream> openFileStream (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file, 0);
    if (stream->failedToOpen())
        return nullptr;
    // A file that could not be removed would otherwise be appended to.
    if (! stream->setPosition (0) || stream->truncate().failed())
        return nullptr;
    return stream;
}

bool isRecordableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 && rate <= SessionRecorder::maxSampleRate;
}

// Keeps the float-to-integer conversion away from values it must never see.
float sanitisedSample (float sample) noexcept
{
    return std::isnan (sample) ? 0.0f : juce::jlimit (-1.0f, 1.0f, sample);
}

// The same on four samples side by side.
FloatLanes::Lanes sanitisedLanes (FloatLanes::Lanes samples) noexcept
{
    return samples != samples ? FloatLanes::splat (0.0f) : FloatLanes::limit (-1.0f, 1.0f, samples);
}
}   // namespace

SessionRecorder::SessionRecorder (StreamFactory factory)
    : juce::Thread ("SessionRecorder"),
      streamFactory (factory ? std::move (factory) : StreamFactory (openFileStream))
{
}

SessionRecorder::~SessionRecorder()
{
    stop();
}

void SessionRecorder::setStreamFactory (StreamFactory factory)
{
    if (recording.load() || isThreadRunning())
        return;
    streamFactory = factory ? std::move (factory) : StreamFactory (openFileStream);
}

//==============================================================================
bool SessionRecorder::start (const juce::File& file, double rate, int splitMB)
{
    if (recording.load() || isThreadRunning())
        return false;

    {
        const juce::ScopedLock hold (statusLock);
        failedFile = juce::File();
        currentFile = juce::File();
    }
    state = RecorderState::ok;
    droppedFrames = 0;
    newDeviceRate = 0.0;
    totalFrames = 0;
    framesInPart = 0;
    partIndex = 0;
    diskFailed = false;
    filePath = file;

    if (! isRecordableRate (rate))
    {
        fail (RecorderState::badSampleRate, file);
        return false;
    }
    sampleRate = rate;
    splitBytes = splitMB > 0 ? static_cast<std::int64_t> (splitMB) * bytesPerMegabyte : 0;

    // A push that saw the last recording may still be copying: let it finish
    // before the FIFO is resized under it.
    waitForPushesToFinish();
    sizeFifo (rate);

    if (! openWriter())
        return false;

    acceptingAudio = true;
    recording = true;
    startThread();
    return true;
}

void SessionRecorder::sizeFifo (double rate)
{
    const auto frames = static_cast<int> (rate * fifoSeconds);
    // Odd: two channels per frame fill it exactly to its usable size (one less).
    const auto capacity = numChannels * frames + 1;
    fifoData.assign (static_cast<size_t> (capacity), 0.0f);
    fifo.setTotalSize (capacity);
    fifo.reset();
    drainBuffer.setSize (numChannels, frames, false, false, true);
}

void SessionRecorder::stop()
{
    if (! recording.exchange (false))
        return;
    acceptingAudio = false;
    waitForPushesToFinish();

    // Wait for the current write to return however long it takes: killing the
    // thread mid-write would leave the file without its header.
    signalThreadShouldExit();
    notify();
    stopThread (-1);

    drain();
    closeWriter();
}

void SessionRecorder::waitForPushesToFinish() const noexcept
{
    while (pushesInProgress.load() != 0)
        std::this_thread::yield();
}

//==============================================================================
int SessionRecorder::freeFrames() const noexcept
{
    if (! (recording.load() && acceptingAudio.load()))
        return std::numeric_limits<int>::max();
    return fifo.getFreeSpace() / numChannels;
}

void SessionRecorder::push (const float* const* channels, int numSamples, int maxFrames) noexcept
{
    // Marked before `recording` is read (both sequentially consistent), so stop()
    // and start() either see this push in progress or it sees them.
    pushesInProgress.fetch_add (1);
    if (recording.load() && acceptingAudio.load() && numSamples > 0)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (juce::jlimit (0, numSamples, maxFrames) * numChannels, start1, size1, start2, size2);
        // The usable size is a whole number of frames, so the space is too.
        const auto frames = (size1 + size2) / numChannels;

        const auto* left = channels != nullptr ? channels[0] : nullptr;
        const auto* right = channels != nullptr ? channels[1] : nullptr;
        // Interleaved sample k (k = 2 frame + side) of [first, last) goes to out[k - first];
        // the FIFO's first part may end between the two sides of a frame.
        const auto writeInterleaved = [left, right] (float* out, int first, int last) noexcept {
            const auto side = [left, right] (int k) noexcept {
                const auto* samples = (k & 1) == 0 ? left : right;
                return sanitisedSample (samples != nullptr ? samples[k >> 1] : 0.0f);
            };
            auto k = first;
            if (k < last && (k & 1) != 0)
            {
                out[k - first] = side (k);
                ++k;
            }
            // Four frames at a time: both sides' samples side by side, then woven.
            for (; left != nullptr && right != nullptr && k + 2 * FloatLanes::numLanes <= last; k += 2 * FloatLanes::numLanes)
            {
                const auto l = sanitisedLanes (FloatLanes::load (left + (k >> 1)));
                const auto r = sanitisedLanes (FloatLanes::load (right + (k >> 1)));
                FloatLanes::store (out + (k - first), __builtin_shuffle (l, r, FloatLanes::Mask { 0, 4, 1, 5 }));
                FloatLanes::store (out + (k - first) + FloatLanes::numLanes, __builtin_shuffle (l, r, FloatLanes::Mask { 2, 6, 3, 7 }));
            }
            for (; k + 1 < last; k += 2)
            {
                const auto frame = k >> 1;
                out[k - first] = sanitisedSample (left != nullptr ? left[frame] : 0.0f);
                out[k + 1 - first] = sanitisedSample (right != nullptr ? right[frame] : 0.0f);
            }
            if (k < last)
                out[k - first] = side (k);
        };
        const auto total = frames * numChannels;
        auto* data = fifoData.data();
        writeInterleaved (data + start1, 0, juce::jmin (size1, total));
        if (total > size1)
            writeInterleaved (data + start2, size1, total);
        fifo.finishedWrite (total);
        if (frames < numSamples)
            droppedFrames.fetch_add (numSamples - frames, std::memory_order_relaxed);
    }
    pushesInProgress.fetch_sub (1);
}

void SessionRecorder::noteDeviceRate (double newRate) noexcept
{
    if (! recording.load() || newRate == sampleRate.load())
        return;
    // The header cannot change its rate: the rest would play at the wrong speed.
    acceptingAudio = false;
    newDeviceRate = newRate;
    const juce::ScopedLock hold (statusLock);
    if (state.load() == RecorderState::ok)
    {
        failedFile = currentFile;
        state = RecorderState::rateChanged;
    }
}

//==============================================================================
void SessionRecorder::fail (RecorderState why, const juce::File& file)
{
    const juce::ScopedLock hold (statusLock);
    if (state.load() != RecorderState::ok)
        return;   // the first failure is the one to report
    failedFile = file;
    state = why;
}

RecorderStatus SessionRecorder::getStatus() const
{
    RecorderStatus status;
    {
        const juce::ScopedLock hold (statusLock);
        status.state = state.load();
        status.file = failedFile;
    }
    status.recordedRate = sampleRate.load();
    status.deviceRate = newDeviceRate.load();
    status.droppedFrames = droppedFrames.load();
    return status;
}
