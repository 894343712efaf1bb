#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Why a recording is not (or no longer) being written. Anything but `ok` ends in
// an alert: the recording is stopped and what was written stays readable.
enum class RecorderState
{
    ok,
    badSampleRate,    // start was given a rate no WAV file can carry
    openFailed,       // the file could not be created at start
    writeFailed,      // a write returned an error (disk full, file too large)
    nextPartFailed,   // the next part of a split recording could not be created
    rateChanged       // the device restarted at another rate; nothing more is written
};

// A snapshot for the message thread's timer and alerts.
struct RecorderStatus
{
    RecorderState state = RecorderState::ok;
    juce::File file;                  // the file concerned by the failure
    double recordedRate = 0.0;        // the rate in the file's header
    double deviceRate = 0.0;          // the device's new rate (rateChanged)
    std::int64_t droppedFrames = 0;   // frames that found the FIFO full
};

// Writes one stereo 24-bit WAV file (or a series of parts) from a lock-free FIFO
// that the audio thread fills; the writer thread drains it every 50 ms, so the
// audio thread never waits for the disk. The FIFO holds two seconds: frames that
// find it full are dropped and counted, never blocking the caller.
//
// Thread contract
// - Audio thread: push() and freeFrames() only; lock-free, allocation-free,
//   never wait.
// - Message thread: start(), stop(), setStreamFactory(), the destructor, getStatus().
// - Any thread but the audio thread: noteDeviceRate() (the engine's prepareToPlay).
// - Any thread, lock-free: isRecording(), totalFrames, getSampleRate(), getDroppedFrames().
// - Writer thread ("SessionRecorder"): run(); the writer and the file are its own
//   while it runs, and the message thread's once it has stopped.
class SessionRecorder : private juce::Thread
{
public:
    // Opens the stream a file is written through; null when it cannot be opened.
    // Tests install streams that stall or fail.
    using StreamFactory = std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>;

    static constexpr int numChannels = 2;
    static constexpr double maxSampleRate = 768000.0;
    static constexpr std::int64_t bytesPerMegabyte = 1048576;

    explicit SessionRecorder (StreamFactory factory = {});
    ~SessionRecorder() override;

    // Message thread, while idle (ignored while recording): the factory the next
    // start opens its files through; empty gives the plain file stream again.
    // Lets tests slow or fail the disk under a recorder the engine owns.
    void setStreamFactory (StreamFactory factory);

    // Message thread. Refuses (false) while recording. splitMB > 0 writes parts
    // name_pt1.ext, name_pt2.ext, … of about that size; else one file. A rate that
    // is not finite, not positive or above maxSampleRate refuses with badSampleRate;
    // a file that cannot be created refuses with openFailed. Either way getStatus()
    // says which file.
    bool start (const juce::File& file, double rate, int splitMB);

    // Message thread. Stops taking audio, waits for the writer's current write to
    // return (never kills it), writes what is left and completes the header.
    // Nothing when idle.
    void stop();

    // Audio thread. Appends numSamples frames of two channels; a null channel
    // gives silence, NaN gives 0, infinities full scale. Frames beyond maxFrames,
    // or beyond the room left, are dropped and counted.
    void push (const float* const* channels, int numSamples) noexcept { push (channels, numSamples, numSamples); }
    void push (const float* const* channels, int numSamples, int maxFrames) noexcept;

    // Audio thread. The frames push() would take now; while the recorder takes
    // no audio it drops none either, and any number will do.
    int freeFrames() const noexcept;

    // The device (re)started at newRate: a recording at another rate stops taking
    // audio, keeps what it has and reports rateChanged.
    void noteDeviceRate (double newRate) noexcept;

    bool isRecording() const noexcept { return recording.load(); }
    double getSampleRate() const noexcept { return sampleRate.load(); }
    std::int64_t getDroppedFrames() const noexcept { return droppedFrames.load(); }
    RecorderStatus getStatus() const;

    // Frames written to disk since start (the recording clock reads it).
    std::atomic<std::int64_t> totalFrames { 0 };

private:
    void run() override;
    bool openWriter();
    void closeWriter();
    void drain();
    bool writeFrames (int numFrames);
    void startNextPartWhenFull();
    void fail (RecorderState why, const juce::File& file);
    void waitForPushesToFinish() const noexcept;
    void sizeFifo (double rate);

    StreamFactory streamFactory;

    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::AbstractFifo fifo { 1 };
    std::vector<float> fifoData;
    juce::AudioBuffer<float> drainBuffer;   // de-interleaved drain, sized at start
    juce::File filePath;
    juce::File currentFile;   // guarded by statusLock

    std::atomic<bool> recording { false };
    std::atomic<bool> acceptingAudio { false };   // cleared by a rate change
    std::atomic<int> pushesInProgress { 0 };
    std::atomic<double> sampleRate { 44100.0 };
    bool diskFailed = false;   // writer side: a write failed, nothing more goes to this file
    std::int64_t framesInPart = 0;
    std::int64_t splitBytes = 0;
    int partIndex = 0;

    std::atomic<std::int64_t> droppedFrames { 0 };
    std::atomic<RecorderState> state { RecorderState::ok };
    std::atomic<double> newDeviceRate { 0.0 };
    mutable juce::CriticalSection statusLock;   // never taken by the audio thread
    juce::File failedFile;                      // guarded by statusLock

    JUCE_DECLARE_NON_COPYABLE (SessionRecorder)
};
