#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Eight sample pads: each holds one audio file in memory and plays it as a
// one-shot or a loop at 0.25..4 times its own speed, at its own volume and the
// bank's masterVolume, added into the pad bus the engine hands to render().
// Pads play at their file's own pitch whatever the device rate.
//
// Thread contract
// - Message thread: loadPad(), installPadSample(), clearPad(), setPadVolume(),
//   setPadRate(), setPadLoop(), and reads of a pad's name and path. loadPad()
//   reads the file first (the pad keeps playing), then installs it: stops the
//   pad and waits up to 500 ms for the audio thread to leave it before the new
//   sample replaces the old.
// - Any thread: readPadSample(), with a format manager that thread alone uses,
//   so a long decode can run away from the message thread.
// - Any thread, lock-free: trigger(), isAnyPadPlaying(), stores to the public
//   atomics (a pad is stopped by storing false into its `playing`).
// - Message thread, audio stopped: setSampleRate() (the engine's prepareToPlay).
// - Audio thread: render(). It allocates nothing, never waits and sanitises
//   every parameter it reads.
class SamplePadBank
{
public:
    static constexpr int numPads = 8;
    // The render reads no more than two channels, so no more are kept.
    static constexpr int maxChannels = 2;
    // 64 MiB of samples per pad (about 2 min 54 s of stereo at 48 kHz): a long
    // file or a lying header must never become a multi-gigabyte allocation.
    static constexpr int maxSamplesPerPad = 16777216;
    static constexpr float minRate = 0.25f, maxRate = 4.0f;
    static constexpr float defaultVolume = 0.8f;

    struct Pad
    {
        // The whole file, at most two channels. Replaced by loadPad() only while the
        // audio thread is outside the pad.
        juce::AudioBuffer<float> sample;
        double fileRate = 44100.0;   // the sample's own rate, Hz; changes with the sample

        juce::String name { "---" };   // message thread: the file name without its extension
        juce::String path;             // message thread: full path of the loaded file

        std::atomic<bool> loaded { false };
        std::atomic<bool> playing { false };
        std::atomic<int> position { 0 };               // output samples played since the trigger
        std::atomic<float> volume { defaultVolume };   // 0..1
        std::atomic<float> rate { 1.0f };              // 0.25..4
        std::atomic<bool> loop { false };
        std::atomic<bool> rendering { false };   // the audio thread is inside this pad

        // A trigger the render has not yet seen, so one arriving while the pad is
        // being rendered still restarts it instead of being overwritten.
        std::atomic<bool> restartRequested { false };
    };

    // A file decoded for a pad and not yet installed.
    struct PadSample
    {
        juce::AudioBuffer<float> audio;   // at most two channels
        double fileRate = 0.0;            // the file's own rate, Hz
        juce::File file;
    };

    SamplePadBank();

    std::array<Pad, numPads> pads;

    // Decodes the whole file into `into` (at most two channels). False, with
    // `reason`, when it cannot be read as audio, is longer than maxSamplesPerPad
    // or does not fit in memory; `into` is then of no use.
    static bool readPadSample (juce::AudioFormatManager& formats, const juce::File& file, PadSample& into,
                               juce::String& reason);
    // Puts a decoded sample into the pad: stops it, waits for the render to
    // leave it, swaps the sample in and names the pad after its file. False,
    // with `reason`, for a pad outside 0..7 or one the audio thread kept for
    // 500 ms; the pad then keeps its previous sample and state. The old sample
    // is freed here, on the calling thread.
    bool installPadSample (int pad, PadSample&& sample, juce::String& reason);

    // Reads and installs in one call (sessions). False when the pad index is outside 0..7, the
    // file cannot be read as audio, it is longer than maxSamplesPerPad, or the
    // audio thread kept the pad for 500 ms; `reason` then says why, for the pad
    // panel to show, and the pad keeps its previous sample and state.
    bool loadPad (int pad, const juce::File& file);
    bool loadPad (int pad, const juce::File& file, juce::String& reason);

    // Stops the pad and forgets its file (name "---", empty path).
    void clearPad (int pad);
    // Restarts a loaded pad from its beginning.
    void trigger (int pad) noexcept;
    void setPadVolume (int pad, float volume) noexcept;   // NaN ignored, clamped to 0..1
    void setPadRate (int pad, float rate) noexcept;       // NaN ignored, clamped to 0.25..4
    void setPadLoop (int pad, bool shouldLoop) noexcept;
    void setSampleRate (double deviceRateHz) noexcept;   // the device rate

    bool isAnyPadPlaying() const noexcept;

    // The label a pad shows for a file: its name without the extension (a name
    // that is only an extension, such as ".wav", stays whole).
    static juce::String labelFor (const juce::File& file);

    // Adds every playing pad into the block (which keeps what it holds).
    void render (juce::dsp::AudioBlock<float> block) noexcept;

    std::atomic<float> masterVolume { defaultVolume };   // 0..1, the whole pad bus

    juce::AudioFormatManager& getFormatManager() noexcept { return formatManager; }

private:
    static bool isPadIndex (int pad) noexcept { return pad >= 0 && pad < numPads; }
    bool waitUntilRenderLeaves (const Pad& pad) const;
    void renderPad (Pad& pad, juce::dsp::AudioBlock<float>& block, float masterGain, double deviceRateHz) noexcept;

    std::atomic<double> sampleRate { 44100.0 };
    juce::AudioFormatManager formatManager;

    JUCE_DECLARE_NON_COPYABLE (SamplePadBank)
};
