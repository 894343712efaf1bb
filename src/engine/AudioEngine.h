#pragma once

#include "engine/AudioFilePlayer.h"
#include "engine/BandCrossover.h"
#include "engine/BoundedDeviceManager.h"
#include "engine/CueOutputManager.h"
#include "engine/DeckFilter.h"
#include "engine/DeckRewind.h"
#include "engine/DeviceWatch.h"
#include "engine/FeedbackKiller.h"
#include "engine/HandOverLock.h"
#include "engine/InputCaptureManager.h"
#include "engine/MasterLimiter.h"
#include "engine/ParametricEqualiser.h"
#include "engine/RadioStreamer.h"
#include "engine/Phaser.h"
#include "engine/SamplePadBank.h"
#include "engine/SessionRecorder.h"
#include "engine/SirenGenerator.h"
#include "engine/SpringReverb.h"
#include "engine/TapTempo.h"
#include "engine/TapeDelay.h"
#include "engine/TapeStop.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

// The main device as a performer last had it. An empty text or a number that is
// not positive means none is stored: the framework's default is taken instead.
struct StoredAudioDevice
{
    juce::String type;
    juce::String outputName;
    double sampleRate = 0.0;
    int bufferSize = 0;
};

// What AudioEngine::cueMode holds. Sessions store the number, so these values
// stay; any other number a file brings is kept as it is.
namespace CueMode
{
enum : int
{
    off = 0,
    split = 1,           // the master in mono on the left, the cue on the right
    externalDevice = 2   // the cue bus on a second output device
};
}   // namespace CueMode

// The one engine: owns the main output device, every sound source and every
// processing block, and renders the whole mix once per device block.
//
// Thread contract
// - Message thread: construction, destruction, every set…/play…/queue… call,
//   processPendingDeckActions(), the device watch. prepareToPlay() and
//   releaseResources() run when the device starts and stops, never during a render.
// - Main device thread: getNextAudioBlock() only. It reads the parameter atomics
//   once per block, writes only the published meters and pending flags, never
//   allocates, never waits; its locks are single tries (hpfLock, the blocks' hand-overs).
// - Parameters are public atomics written directly by panels, MIDI and sessions;
//   the render sanitises every value it reads (NaN, infinities, out of range).
//
// Blocks join the render in signal-path order: one member, one line in
// prepareToPlay(), one step in AudioEngineRender.cpp.
class AudioEngine : public juce::AudioSource,
                    public juce::ChangeListener
{
public:
    AudioEngine();
    ~AudioEngine() override;

    AudioEngine (const AudioEngine&) = delete;
    AudioEngine& operator= (const AudioEngine&) = delete;

    //==========================================================================
    // Audio source (device thread for the render; see the contract above).
    void prepareToPlay (int samplesPerBlockExpected, double newSampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    // Device watch: an output device the manager closed is replaced by the system
    // default. Listens from startAudio() on, so the start's own outcome never
    // reaches it. A device that went away by itself (deviceWatch) is waited for
    // instead.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // What the engine did when its main device went away by itself (a JACK
    // server stopped): the decks rest where they stood, paused, and no gesture
    // under way (a vinyl stop, the load queued behind it, a rewind), pad or
    // preview plays on by itself once a device runs again; the published
    // meters fall to silence.
    struct DeviceLoss
    {
        juce::String typeName, deviceName;
        std::array<bool, 2> deckWasPlaying {};          // deck 1, deck 2
        std::array<double, 2> deckPositionSeconds {};   // where each rests
    };
    // Message thread, from the device's announcements: the main device went
    // away, and it is open again (found by the watch, or chosen by the performer).
    std::function<void (const DeviceLoss&)> onDeviceLost;
    std::function<void()> onDeviceBack;
    bool isDeviceLost() const noexcept { return deviceWatch.isLost(); }

    //==========================================================================
    // Message thread (src/engine/AudioStartup.cpp). The engine never reads or
    // writes settings: the application passes what it stored and stores what
    // openAudioDevice() says.
    // Opens the main device: the stored type, name, rate and block size where
    // usable, the defaults otherwise; no input, two outputs. Failures are
    // silent: no device then.
    void startAudio (const StoredAudioDevice& stored);
    // The open device's type, name, rate and block size; nothing without one.
    std::optional<StoredAudioDevice> openAudioDevice() const;

    //==========================================================================
    // Message thread.
    bool playDeck1();
    bool playDeck2();
    void queueDeck1LoadAfterStop (const juce::String& path);
    void queueDeck2LoadAfterStop (const juce::String& path);
    // Deck 0 or 1 (others are ignored). A vinyl stop that leaves the deck paused
    // where it came to rest; the rewind gesture: its backspin starts at the next
    // block (the player falls silent meanwhile), and the release runs it out quickly.
    void startVinylStop (int deckIndex);
    void startDeckRewind (int deckIndex);
    void releaseDeckRewind (int deckIndex);
    void processPendingDeckActions();

    bool ensureInputCapture();
    void setMicEnabled (bool shouldBeOn);
    void setLineEnabled (bool shouldBeOn);
    void setLine2Enabled (bool shouldBeOn);
    bool isLineEnabled() const noexcept { return lineEnabled.load(); }
    bool isLine2Enabled() const noexcept { return line2Enabled.load(); }
    float getMicHighPassFrequency() const noexcept { return hpfFreq.load(); }
    float getLineGain() const noexcept { return lineGain.load(); }
    float getLine2Gain() const noexcept { return line2Gain.load(); }
    void setMicHighPassFrequency (float hz);

    // Starts the three stems beside `file` (name_Master.wav, name_Mic.wav,
    // name_LineIn.wav), never split. Refuses while any stem records; when one
    // fails to start all three stop and its status tells why. The three hold the
    // same frames: the render feeds none of them until all three record, stops
    // feeding all three before the first stops, and leaves a frame that one of
    // them has no room for out of all three.
    bool startStems (const juce::File& file, double rate);
    void stopStems();

    // The block size the work buffers were sized for; 0 while unprepared.
    // Device blocks of any length are rendered in pieces of at most this size.
    int getPreparedBlockSize() const noexcept { return preparedBlockSize.load(); }

    // Audio thread, once per block while the microphone runs: adopts a staged
    // high-pass design (one try on hpfLock) and filters the samples when the
    // high-pass is on.
    void processMicHighPass (float* samples, int numFrames) noexcept;

    //==========================================================================
    BoundedDeviceManager deviceManager;
    juce::AudioSourcePlayer sourcePlayer;
    // The main device going away by itself, and its return.
    DeviceWatch deviceWatch { deviceManager };

    std::function<void (const juce::File&)> onDeck1Loaded, onDeck2Loaded;
    std::function<void()> onInputAccessDenied;

    // Deck 1, deck 2 and the cue-only preview of a playlist entry.
    AudioFilePlayer deck1Player, deck2Player, playlistPlayer;
    ParametricEqualiser masterEq;
    SpringReverb reverb;
    // The main echo and the echo fed while a vinyl stop or rewind runs.
    TapeDelay delay, vinylDelay;

    std::atomic<bool> stopDelayOn { true }, rewindDelayOn { true };

    SamplePadBank samplePads;
    BandCrossover crossover;
    SirenGenerator siren;
    // Deck 1's internet radio; its ring is the bulk of the engine's size.
    RadioStreamer radio;

    // Radio bus (deck 1 in radio mode).
    static constexpr int radioScopeSize = 512;
    std::atomic<bool> radioMode { false };
    std::atomic<float> radioVolume { 1.0f };
    std::atomic<float> radioLevel { 0.0f };   // published
    float radioAgcGain = 1.0f;                // audio thread only
    float radioPeakFollower = 0.0f;           // audio thread only
    std::array<std::atomic<float>, radioScopeSize> radioScope {};
    std::atomic<int> radioScopeWrite { 0 };   // published
    // Message thread: the next radio block starts its loudness control afresh
    // (gain 1, empty peak follower); the audio thread owns those two values.
    void requestRadioLoudnessReset() noexcept { radioLoudnessResetRequested = true; }
    std::atomic<bool> radioLoudnessResetRequested { false };

    TapeStop deck1TapeStop, deck2TapeStop;
    DeckRewind deck1Rewind, deck2Rewind;

    // Decks, gestures and the actions handed to the message thread.
    std::atomic<bool> deck1VinylStopActive { false }, deck2VinylStopActive { false };
    std::atomic<bool> deck1RewindActive { false }, deck2RewindActive { false };
    std::atomic<int> deck1StopCountdown { 0 }, deck2StopCountdown { 0 };   // samples
    std::atomic<bool> deck1StopOnVinylEnd { false }, deck2StopOnVinylEnd { false };
    std::atomic<bool> deck1LoadOnVinylEnd { false }, deck2LoadOnVinylEnd { false };
    std::atomic<bool> vinylStopMode { false };
    juce::String pendingDeck1LoadPath, pendingDeck2LoadPath;   // message thread only
    std::atomic<bool> pendingDeck1Stop { false }, pendingDeck2Stop { false };
    std::atomic<bool> pendingDeck1Load { false }, pendingDeck2Load { false };
    std::atomic<bool> pendingDeck1Restart { false }, pendingDeck2Restart { false };

    // Sends.
    std::atomic<float> sirenDelaySend { 0.5f }, sampleDelaySend { 0.5f }, sirenReverbSend { 0.0f };

    // Published block meters.
    struct DeckMeters
    {
        std::atomic<float> level { 0.0f }, left { 0.0f }, right { 0.0f };
    };
    std::atomic<float> delayLevel { 0.0f }, reverbLevel { 0.0f };
    DeckMeters deck1Meters, deck2Meters;
    std::atomic<float> outputLevelL { 0.0f }, outputLevelR { 0.0f };

    DeckFilter deck1Filter, deck2Filter;
    Phaser deck1Phaser, deck2Phaser;
    // The echo's tap tempo and the program's one current tempo (message thread only).
    TapTempo tapTempo;

    // Master.
    std::atomic<float> masterGain { 1.0f };
    juce::LinearSmoothedValue<float> masterGainSmoother { 1.0f };   // audio thread
    std::atomic<double> sampleRate { 44100.0 };

    // Work buffers, two channels by the prepared block size.
    juce::AudioBuffer<float> deck2Buffer, sirenBuffer, padBuffer, cueBuffer, preCrossoverBuffer, previewBuffer;

    MasterLimiter limiter;   // the end of the mix

    // Cue.
    std::atomic<bool> cueDeck1 { false }, cueDeck2 { false }, cueDeckPL { false };
    std::atomic<float> cueVolume { 0.8f };
    std::atomic<int> cueMode { CueMode::off };

    CueOutputManager cueOutput;   // the cue bus on a second output device (CueMode::externalDevice)

    // Inputs (microphone and two stereo line inputs on the capture device).
    juce::String inputDeviceName;   // message thread only
    std::atomic<bool> inputCaptureActive { false };
    std::atomic<bool> micEnabled { false }, lineEnabled { false }, line2Enabled { false };
    std::atomic<float> gateThreshold { 0.02f };
    std::atomic<bool> gateEnabled { false };
    bool echoSettingsFromSession = false;   // message thread only
    // The siren and microphone echoes' first-launch settings (the siren's time
    // follows the main echo's); every device start applies them until a session
    // load has begun, and the reset applies them again. Message thread.
    void applyEchoStartUpSettings();
    float gateEnvelope = 0.0f;   // audio thread only
    std::atomic<bool> hpfEnabled { false };
    std::atomic<float> hpfFreq { 120.0f };
    bool hpfCoefficientsPending = false;   // guarded by hpfLock
    HandOverLock hpfLock;
    std::array<float, 5> hpfPendingCoefficients {};   // guarded by hpfLock
    juce::dsp::IIR::Filter<float> micHighPass;        // audio thread
    std::atomic<float> micGain { 1.0f }, lineGain { 1.0f }, line2Gain { 1.0f };
    std::atomic<bool> micMuted { false };
    std::atomic<float> micDelaySend { 0.0f }, micReverbSend { 0.0f };
    std::atomic<bool> micDelaySendOn { false }, micReverbSendOn { false };
    std::atomic<float> micLevel { 0.0f };                                                 // published
    std::atomic<float> lineLevel { 0.0f }, lineLevelL { 0.0f }, lineLevelR { 0.0f };      // published
    std::atomic<float> line2Level { 0.0f }, line2LevelL { 0.0f }, line2LevelR { 0.0f };   // published
    std::atomic<int> lineChL { 0 }, lineChR { 1 }, micCh { 0 }, line2ChL { 2 }, line2ChR { 3 };
    juce::LinearSmoothedValue<float> micGainSmoother { 1.0f }, micDelaySendSmoother { 0.0f },
        micReverbSendSmoother { 0.0f }, lineGainSmoother { 1.0f }, line2GainSmoother { 1.0f };   // audio thread

    juce::AudioBuffer<float> micBuffer, micStemBuffer, lineBuffer, line2Buffer, sirenEchoBuffer, micEchoBuffer;

    InputCaptureManager inputCapture;   // the microphone and line inputs

    FeedbackKiller feedbackKiller;   // the microphone's, after its high-pass

    // The master recording (one file or parts) and the three stems: master,
    // microphone (micStemBuffer), line input (lineBuffer). The render feeds each
    // while it records.
    SessionRecorder recorder;
    std::array<SessionRecorder, 3> stemRecorders;

    // The siren's and the microphone's echoes; their `enabled` is their on switch.
    TapeDelay sirenEcho, micEcho;

protected:
    // Where the deck players, the radio and the capture device meet the engine.
    // The engine's own tests stand in for them here.
    // Audio thread: write the deck's next numFrames into the bus (two channels,
    // cleared on entry).
    virtual void renderDeck1Source (juce::AudioBuffer<float>& bus, int numFrames) noexcept;
    virtual void renderDeck2Source (juce::AudioBuffer<float>& bus, int numFrames) noexcept;
    virtual void renderRadioSource (juce::AudioBuffer<float>& bus, int numFrames) noexcept;
    // Audio thread, after prepareToPlay: deck 1's bus in radio mode (the source, its
    // levelling and the scope) for at most the prepared block size. Part of every
    // radio block; benchmarks time it on its own.
    void renderRadioBus (int numFrames, int numOutputChannels) noexcept;
    void applyRadioGain (int numFrames, int numOutputChannels) noexcept;
    void writeRadioScope (int numFrames) noexcept;
    virtual void renderPreviewSource (juce::AudioBuffer<float>& bus, int numFrames) noexcept;
    virtual bool isPreviewLoaded() const noexcept;
    // Audio thread: whether the capture device delivers blocks into inputCapture.
    virtual bool isCaptureRunning() const noexcept;
    // Message thread: transport of deck 0 (deck 1) or deck 1 (deck 2).
    virtual bool isDeckPlaying (int deckIndex);
    virtual bool startDeck (int deckIndex);
    virtual void fadeOutDeck (int deckIndex);
    virtual void stopDeckAtStart (int deckIndex);
    virtual bool loadDeckAndPlay (int deckIndex, const juce::String& path);   // false: not readable, not started
    virtual void restartDeckFromTop (int deckIndex);

private:
    struct InputFlags
    {
        bool mic = false, line = false, line2 = false;
        bool any() const noexcept { return mic || line || line2; }
    };

    // Render (AudioEngineRender.cpp), one chunk of at most the prepared size.
    void renderChunk (int numFrames, int numOutputChannels) noexcept;
    InputFlags readInputFlags() noexcept;
    void captureInputs (InputFlags inputs, int numFrames) noexcept;   // AudioEngineInputs.cpp
    void processMicInput (int numFrames) noexcept;
    struct LineInput;
    void captureLine (const LineInput& line, int numFrames) noexcept;
    void shapeMicrophone (int numFrames) noexcept;
    void addLineInputs (InputFlags inputs, int numFrames) noexcept;
    void renderDeck2 (int numFrames) noexcept;
    bool runCrossover (int numFrames) noexcept;
    bool buildCueBus (int numFrames) noexcept;
    void renderSamplePads (int numFrames) noexcept;
    void renderSiren (int numFrames) noexcept;
    void mixMicrophone (InputFlags inputs, int numFrames) noexcept;
    void runReverb (int numFrames, bool preCrossoverActive) noexcept;
    void endGestures (int numFrames) noexcept;   // AudioEngineDecks.cpp
    void applyMasterGain (int numFrames) noexcept;
    void feedRecorders (int numFrames, int numOutputChannels) noexcept;
    void feedStems (const float* const* master, int numFrames) noexcept;
    void handOverCue (bool cueActive, int numFrames, int numOutputChannels) noexcept;
    void copyMixToOutput (const juce::AudioSourceChannelInfo& info, int offset, int numFrames,
                          int numOutputChannels) noexcept;

    // The four echoes (AudioEngineEchoes.cpp).
    void prepareEchoes (double rate);
    void applyVinylDelaySettings();
    void sendDecksToEchoes (int numFrames, bool preCrossoverActive) noexcept;
    void sendPadsToEcho (int numFrames) noexcept;
    void sendSirenToEcho (int numFrames) noexcept;
    void mixMicEcho (int numFrames, float echoSend) noexcept;
    void runEchoes (int numFrames) noexcept;

    // Lifecycle helpers (AudioEngine.cpp).
    void sizeBuffers (int blockSize);
    void prepareDeckEffects (double rate, int blockSize);
    void installMicHighPass (double rate);
    void resetSmoothers (double rate);
    void setInputArmed (std::atomic<bool>& flag, bool shouldBeOn);
    void reopenDefaultDeviceIfClosed();
    void restAfterDeviceLoss();
    void silenceMeters() noexcept;

    // Deck coupling and gesture endings (AudioEngineDecks.cpp).
    void startDeckCoupled (int deckIndex);
    void cancelVinylStop (int deckIndex);
    void restDeck (int deckIndex);
    AudioFilePlayer& deckPlayer (int deckIndex) noexcept;
    void countDownCouplingStop (std::atomic<int>& countdown, std::atomic<bool>& vinylStopActive, TapeStop& tapeStop,
                                AudioFilePlayer& player, std::atomic<bool>& pendingStop, int numFrames) noexcept;
    void endVinylStopAtStandstill (TapeStop& tapeStop, AudioFilePlayer& player, std::atomic<bool>& stopOnVinylEnd,
                                   std::atomic<bool>& vinylStopActive, std::atomic<bool>& loadOnVinylEnd,
                                   std::atomic<bool>& pendingLoad) noexcept;
    static void endRewind (DeckRewind& rewind, std::atomic<bool>& rewindActive, std::atomic<bool>& pendingRestart) noexcept;

    std::atomic<int> preparedBlockSize { 0 };
    std::atomic<bool> prepared { false };

    // The stems' gate (see startStems()) and the render's feeds that may still
    // be pushing after it closed.
    std::atomic<bool> stemsOpen { false };
    std::atomic<int> stemFeedsInProgress { 0 };

    // The mix is built here, two channels whatever the device has, and copied
    // to the device's channels at the end of each chunk.
    juce::AudioBuffer<float> mixBuffer;
    float blockPeakL = 0.0f, blockPeakR = 0.0f;   // audio thread, over one device block

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioEngine)
};
