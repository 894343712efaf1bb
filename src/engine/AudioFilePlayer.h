#pragma once

#include "engine/AudioFileStream.h"
#include "engine/LatestJobThread.h"
#include "engine/StereoLagrange.h"
#include "platform/FrameClock.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Plays one audio file for one deck: loads it (at once or in the background),
// streams it from disk ahead of the play position, follows the deck's pitch by
// resampling (corrected for the file's own rate), applies the deck volume on a
// 20 ms ramp and a trim gain, makes every start, stop and seek click-free with
// 8 ms fades, and publishes the peak level of what it renders.
//
// Audio thread: renderDeckBlock() only; it allocates nothing, takes no lock and
//   never waits. It may also raise `paused` and `stopped` directly.
// Message thread: everything else. Fade restarts asked for here reach the audio
//   thread as atomic requests taken at the start of its next block.
// Message thread, audio stopped: prepareToPlay(), releaseResources().
// While the deck plays, its end-of-file check rides on a frame clock (the
// display's refreshes in the program), so it wakes no thread of its own; fades
// finishing without a render keep a short timer of their own.
// Any thread: the public atomics (stored directly by panels, MIDI and sessions;
//   the render clamps what it reads).
class AudioFilePlayer final : private juce::Timer
{
public:
    explicit AudioFilePlayer (FrameClock& frameClock = FrameClock::shared());
    ~AudioFilePlayer() override;

    // Called after a load, an unload, a start, the end of the file and a deferred
    // seek or return to the start. May be empty.
    std::function<void()> onStateChanged;

    std::atomic<bool> paused { false };    // held at the current position
    std::atomic<bool> stopped { false };   // held at the start
    std::atomic<bool> loaded { false };
    std::atomic<int> loadGeneration { 0 };   // counts background loads
    // Counts the times a file played on to its end by itself (a looping file
    // never does). Raised by the audio thread only: a stop, a fade, a vinyl stop
    // or a load is never counted, nor an end the file reaches while a stop is
    // bringing the deck to rest, so whoever runs a set tells a track that ended
    // from one that was stopped by comparing this with the count it saw last.
    std::atomic<int> endsReached { 0 };
    // Raised by the engine while it brings the deck to rest itself (a vinyl
    // stop, during which the file plays on unheard); cleared by play().
    std::atomic<bool> stopUnderWay { false };

    std::atomic<float> volume { 1.0f };         // 0..1
    std::atomic<float> trimGain { 1.0f };       // linear, 0..4
    std::atomic<float> pitchPercent { 0.0f };   // -18..+18; playback speed 1 + percent / 100

    // What happens when the running fade-out ends: none, pause, stop and return
    // to the start, or seek to seekTarget.
    enum FadeAction
    {
        fadeNone = 0,
        fadePause = 1,
        fadeStopToStart = 2,
        fadeSeek = 3
    };
    std::atomic<int> fadeAction { fadeNone };
    std::atomic<double> seekTarget { 0.0 };   // seconds
    std::atomic<bool> returnToStartPending { false };
    std::atomic<bool> seekPending { false };

    // Set while a rewind gesture owns the deck: the player renders nothing.
    std::atomic<bool> rewindHold { false };

    std::atomic<float> peakLevel { 0.0f };
    std::atomic<float> peakLeft { 0.0f };
    std::atomic<float> peakRight { 0.0f };

    void prepareToPlay (int samplesPerBlock, double sampleRate);
    void releaseResources();

    // Renders the deck into the region of the block (replacing what is there).
    void renderDeckBlock (const juce::AudioSourceChannelInfo& info) noexcept;

    // Opens and installs the file now. False (and the player untouched) when the
    // file cannot be played; getLoadProblem() then says why.
    bool loadFile (const juce::File& file);

    // Opens the file on the player's own background thread and installs it on the
    // message thread. A later background load makes this one stale: it is then
    // dropped (unopened if it had not started) and its completion never called.
    // Otherwise the completion gets true when the file was installed, false when
    // it could not be played (the player untouched; getLoadProblem() says why).
    void loadFileAsync (const juce::File& file, std::function<void (bool)> completion);

    // Why the last load that finished could not play its file, for the deck to
    // show after the file's name and "cannot be played: "; empty after a load
    // that succeeded.
    juce::String getLoadProblem() const { return loadProblem; }

    void unload();

    // Starts, or resumes where the deck stands; a file that has played to its end
    // starts again from the top.
    void play();
    void stop();
    void stopAndReturnToStart();
    void seek (double seconds);

    // Restarts the 8 ms fade-in at the next block (the engine's restart after a rewind).
    void restartFadeIn();

    // For offline renders (tests, benchmarks), which run faster than a device: waits
    // until numFrames of the file (or all up to its end) are read ahead of the play
    // position. The default, half of the read-ahead, is more than any usual block
    // needs; the read-ahead thread keeps a deck that a device plays further ahead.
    // False when nothing is loaded or the time ran out.
    bool waitForReadAhead (int timeoutMs, int numFrames = AudioFileStream::readAheadFrames / 2) const;

    bool isPlaying() const noexcept;
    bool isTransportRunning() const noexcept { return transportRunning.load(); }
    double getPositionSeconds() const noexcept;
    double getLengthSeconds() const noexcept;
    double getFileSampleRate() const noexcept;
    void setVolume (float newVolume);
    bool isLooping() const noexcept;
    void setLooping (bool shouldLoop);
    // The loaded file ("" when none) and the formats that read it. The deck's
    // waveform display builds its own thumbnail from these, so the engine holds no
    // drawing code.
    juce::String getCurrentPath() const { return currentPath; }
    juce::AudioFormatManager& getFormatManager() noexcept { return *formatManager; }

private:
    struct ProbeResult;
    class StreamUse;

    // Looks for the end of the file a few frames apart while the deck plays.
    class EndWatch final : public FrameTimer
    {
    public:
        EndWatch (FrameClock& clock, AudioFilePlayer& owner) : FrameTimer (clock), player (owner) {}
        void timerCallback() override { player.timerCallback(); }

    private:
        AudioFilePlayer& player;
    };

    // Ramp restarts asked for by the message thread, taken at the next block start.
    enum RampRequest
    {
        resetFadeOutRequest = 1,
        restartFadeInRequest = 2
    };

    void timerCallback() override;
    void updateTimer();
    void finishAsyncLoad (int generation, std::unique_ptr<juce::AudioFormatReader> reader, const juce::String& whyNot,
                          const juce::File& file, const std::function<void (bool)>& completion);
    void install (std::unique_ptr<juce::AudioFormatReader> reader, const juce::File& file);
    void clearFadeState();
    void detachStream();
    void retire (std::unique_ptr<AudioFileStream> old);
    void freeRetiredStreams();
    bool isAudible() const noexcept;
    bool hasPlayedToTheEnd() const noexcept;
    void startFadeOut (FadeAction action);
    void completeUnheardFade();
    void requestRamps (int bits) noexcept;
    juce::int64 secondsToFrames (double seconds) const noexcept;
    void notifyStateChanged();

    // Audio thread steps.
    void takeRequests() noexcept;
    void completeFadeAction() noexcept;
    void completeFadeActionSilently() noexcept;
    bool renderStream (AudioFileStream& source, const juce::AudioSourceChannelInfo& info) noexcept;
    int resampleRegion (AudioFileStream& source, AudioFileStream::Cursor& cursor, double ratio,
                        const juce::AudioSourceChannelInfo& info) noexcept;
    bool resampleInto (AudioFileStream& source, AudioFileStream::Cursor& cursor, double ratio, int numFrames) noexcept;
    void writeOutput (const juce::AudioSourceChannelInfo& info, int offset, int numFrames) noexcept;
    void applyGain (const juce::AudioSourceChannelInfo& info) noexcept;
    void applyFadeOut (const juce::AudioSourceChannelInfo& info) noexcept;
    void publishMeters (const juce::AudioSourceChannelInfo& info) noexcept;
    void renderSilence (const juce::AudioSourceChannelInfo& info) noexcept;
    void finishTransport() noexcept;

    std::shared_ptr<juce::AudioFormatManager> formatManager;
    std::shared_ptr<AudioFilePlayer*> aliveToken;   // background results hold it weakly
    juce::TimeSliceThread readAheadThread { "AudioFileReadAhead" };
    // Opens files for loadFileAsync(); the destructor waits for an open under way.
    LatestJobThread loadThread { "AudioFileLoad" };

    // The message thread owns the stream; the audio thread borrows it through
    // liveStream and marks it in streamInUse, so it is never freed under a render.
    std::unique_ptr<AudioFileStream> stream;
    std::atomic<AudioFileStream*> liveStream { nullptr };
    std::atomic<AudioFileStream*> streamInUse { nullptr };
    std::vector<std::unique_ptr<AudioFileStream>> retiredStreams;
    juce::String currentPath;
    juce::String loadProblem;   // message thread

    std::atomic<bool> transportRunning { false };
    std::atomic<bool> endReachedPending { false };
    std::atomic<int> rampRequests { 0 };
    std::atomic<double> deviceRateHz { 0.0 };
    std::atomic<std::uint32_t> blocksRendered { 0 };
    EndWatch endWatch;                     // message thread
    juce::uint32 fadeStartedMs = 0;        // message thread
    juce::uint32 unheardFadeMs;            // message thread; follows the device block length
    std::uint32_t blocksAtFadeStart = 0;   // message thread

    // Audio thread (and prepareToPlay while the audio is stopped).
    juce::LinearSmoothedValue<float> volumeRamp { 1.0f };
    juce::LinearSmoothedValue<float> fadeInRamp { 1.0f };
    juce::LinearSmoothedValue<float> fadeOutRamp { 1.0f };
    int activeFadeAction = fadeNone;
    StereoLagrange resampler;
    std::uint64_t lastStreamSerial = 0;
    std::uint32_t lastEpoch = 0;
    juce::AudioBuffer<float> sourceScratch;   // file frames ahead of the resampler
    juce::AudioBuffer<float> outputScratch;   // resampled frames before they meet the block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFilePlayer)
};
