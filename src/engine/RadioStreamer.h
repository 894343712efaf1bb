#pragma once

#include "engine/RadioDecoder.h"
#include "engine/StationTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Deck 1's internet radio: a decoder thread opens the station's stream, resamples
// it to the main device's rate and fills a single-producer, single-consumer stereo
// ring; the audio thread plays the ring once 3 s are buffered. The thread
// reconnects when the stream ends or breaks and retries a failed open every 3 s.
//
// Only the audio thread moves readIndex and only the decoder thread moves
// writeIndex. Emptying the ring (a new connection, a new format) is a flush
// request: the decoder publishes the position where the new audio starts, and the
// reader jumps there at its next call.
//
// Threads:
//   message: start(), stop(), setDecoderFactory() (while stopped), isRunning(),
//            getDisplayText(), getIcyName(), getStationName(), health().
//   audio:   readSamples().
//   any:     setDeviceSampleRate(), the public atomics.
// The constructor and destructor run on the message thread; the destructor stops
// the thread without killing it.
class RadioStreamer : private juce::Thread
{
public:
    static constexpr int ringCapacity = 1 << 21;   // frames; about 43 s at 48 kHz
    static constexpr double startBufferSeconds = 3.0;
    static constexpr float outputGain = 0.7f;
    static constexpr int maxTextLength = 256;

    RadioStreamer();
    ~RadioStreamer() override;

    // Set by the engine's prepare once the decoder layer's networking works; the
    // decoder thread idles while it is false.
    std::atomic<bool> decoderReady { false };

    std::atomic<bool> connected { false };
    std::atomic<bool> connectFailed { false };   // an open failed since the last start
    std::atomic<bool> buffered { false };        // 3 s were buffered on this connection
    std::atomic<float> level { 0.0f };           // smoothed peak of what the reader delivered
    // How long deck 1 has been silent (below 0.001) since the station last sounded.
    // It counts from the first buffering on, through reconnects and rebuffering,
    // so a stalled stream is judged from its last sound; stop() clears it.
    std::atomic<float> silenceSeconds { 0.0f };

    void setDeviceSampleRate (double rateHz) noexcept { deviceSampleRate.store (rateHz, std::memory_order_relaxed); }

    // Tests and benchmarks script their own decoders; by default the stream
    // decoder opens the address.
    void setDecoderFactory (RadioDecoderFactory factory);

    // Stops any running station, then plays this one from "Connecting...".
    void start (const Station& station);
    // Returns within about 100 ms; the ring, the flags and the silence count reset.
    // A no-op when idle.
    void stop();
    bool isRunning() const { return isThreadRunning(); }

    juce::String getDisplayText() const;
    juce::String getIcyName() const;
    juce::String getStationName() const;
    juce::String getSupportPage() const;
    RadioHealth health() const noexcept;

    // Audio thread: fills channel 0 (and 1 when the buffer has it) of the region;
    // silence until 3 s are buffered, zeros for an underrun.
    void readSamples (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;

private:
    void run() override;

    // RadioStreamerDecode.cpp, decoder thread.
    bool waitForDecoder();
    std::unique_ptr<RadioDecoder> connect();
    void playConnection (RadioDecoder& decoder);
    bool adoptFormat (const RadioDecoder& decoder);
    int decodePass (RadioDecoder& decoder);
    int resample (const float* interleaved, int numFrames, int numChannels) noexcept;
    void noteBuffered();
    bool pause (int milliseconds);
    bool mustEnd() const noexcept;

    // RadioStreamerText.cpp, decoder thread.
    void setDisplayText (const juce::String& text);
    void readIcyHeaders (const RadioDecoder& decoder);
    void parseStreamTitle (const juce::String& metadata);
    void showNameIfWaiting (bool alsoWhileConnecting);

    // RadioStreamerRing.cpp.
    int framesBuffered() const noexcept;   // decoder: counted from the last flush
    int framesFree() const noexcept;       // decoder
    void writeFrames (int numFrames) noexcept;
    void requestFlush() noexcept;   // decoder, or message thread while stopped
    void adoptFlush() noexcept;     // audio
    void deliverLevel (const float* left, int numFrames, int numSamples, double rate) noexcept;

    RadioDecoderFactory decoderFactory;
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> bufferedSinceStart { false };   // the silence count runs from then on
    juce::WaitableEvent wakeUp;                       // ends the decoder's pauses when it must stop
    std::atomic<double> deviceSampleRate { 48000.0 };

    juce::CriticalSection textLock;   // never taken by the audio thread
    juce::String streamUrl, supportPage, stationName, displayText, icyName;

    std::vector<float> ringLeft, ringRight;
    std::atomic<int> readIndex { 0 }, writeIndex { 0 };
    // Flush request: epoch in the high half, the ring position the new audio starts
    // at in the low half, so the reader sees both at once.
    std::atomic<std::uint64_t> flushRequest { 0 };
    std::atomic<std::uint32_t> flushAcknowledged { 0 };   // the epoch the reader jumped for
    std::uint32_t readerEpoch = 0;                        // audio thread only

    // Decoder thread only: the format, the resampler and its buffers (sized once).
    int streamRate = 0, streamChannels = 0;
    double usedDeviceRate = 0.0, step = 1.0, position = 0.0;
    float historyLeft[4] {}, historyRight[4] {};
    bool historyPrimed = false;
    std::vector<float> decodeBuffer, scratchLeft, scratchRight;

    JUCE_DECLARE_NON_COPYABLE (RadioStreamer)
};
