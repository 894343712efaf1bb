// The writer thread's side of the recorder: drain the FIFO into the WAV writer
// every 50 ms, change parts, and record why writing stopped.

#include "engine/RecordingFiles.h"
#include "engine/SessionRecorder.h"

namespace
{
constexpr int wakeIntervalMs = 50;
constexpr int bitsPerSample = 24;
constexpr std::int64_t bytesPerFrame = SessionRecorder::numChannels * bitsPerSample / 8;
// Frames handed to the writer per call: the framework converts in chunks of this
// size and writes each with one call of the stream, so every success counted
// here is a whole chunk on disk.
constexpr int writeChunkFrames = 2048;
}   // namespace

void SessionRecorder::run()
{
    while (! threadShouldExit())
    {
        drain();
        startNextPartWhenFull();
        wait (wakeIntervalMs);
    }
}

void SessionRecorder::drain()
{
    const auto frames = juce::jmin (fifo.getNumReady() / numChannels, drainBuffer.getNumSamples());
    if (frames <= 0)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (frames * numChannels, start1, size1, start2, size2);
    const auto* data = fifoData.data();
    auto* left = drainBuffer.getWritePointer (0);
    auto* right = drainBuffer.getWritePointer (1);
    const auto sampleAt = [&] (int s) noexcept { return data[s < size1 ? start1 + s : start2 + s - size1]; };
    for (int i = 0; i < frames; ++i)
    {
        left[i] = sampleAt (numChannels * i);
        right[i] = sampleAt (numChannels * i + 1);
    }
    fifo.finishedRead (frames * numChannels);

    // After a failed write or part change the audio is let go: there is nowhere
    // left to put it. After a rate change what was pushed before it is still written.
    if (writer != nullptr && ! diskFailed)
        writeFrames (frames);
}

bool SessionRecorder::writeFrames (int numFrames)
{
    for (int done = 0; done < numFrames; done += writeChunkFrames)
    {
        const auto n = juce::jmin (writeChunkFrames, numFrames - done);
        const float* chunk[] = { drainBuffer.getReadPointer (0, done), drainBuffer.getReadPointer (1, done) };
        if (! writer->writeFromFloatArrays (chunk, numChannels, n))
        {
            juce::File file;
            {
                const juce::ScopedLock hold (statusLock);
                file = currentFile;
            }
            diskFailed = true;
            fail (RecorderState::writeFailed, file);
            return false;
        }
        framesInPart += n;
        totalFrames.fetch_add (n);
    }
    return true;
}

void SessionRecorder::startNextPartWhenFull()
{
    if (splitBytes <= 0 || writer == nullptr || diskFailed || framesInPart * bytesPerFrame < splitBytes)
        return;
    closeWriter();
    openWriter();
}

bool SessionRecorder::openWriter()
{
    const auto target = splitBytes == 0 ? filePath : recordingFiles::partFile (filePath, ++partIndex);
    const auto why = partIndex > 1 ? RecorderState::nextPartFailed : RecorderState::openFailed;

    // The performer agreed to replace what is there.
    if (target.existsAsFile())
        target.deleteFile();
    auto stream = streamFactory (target);
    if (stream == nullptr)
    {
        fail (why, target);
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> next (wav.createWriterFor (
        stream.get(), sampleRate.load(), juce::AudioChannelSet::canonicalChannelSet (numChannels), bitsPerSample, {}, 0));
    if (next == nullptr)
    {
        fail (why, target);
        return false;
    }
    stream.release();   // the writer owns it now
    writer = std::move (next);
    framesInPart = 0;
    const juce::ScopedLock hold (statusLock);
    currentFile = target;
    return true;
}

void SessionRecorder::closeWriter()
{
    writer.reset();   // completes the header
}
