#pragma once

#include "engine/AudioEngine.h"
#include "support/TimeAllowance.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <memory>

// The heaviest block the engine renders today: both decks playing 44.1 kHz files
// at +8 % pitch through filter, phaser and echo and reverb sends, the crossover in
// its linear-phase mode with every band away from 0 dB, all 39 equaliser bands
// away from 0 dB, the reverb and four echoes with wow and flutter, the siren
// sweeping, eight pads looping, the microphone through high-pass, six howl
// notches, gate and echo, two line inputs through the capture FIFO and the
// limiter pulling the mix down. Shared by the benchmarks, the allocation guard
// and the soak.
//
// Thread contract: construct, destroy and waitForPlayers() on one thread (the
// test's or benchmark's main thread, standing in for the message thread);
// renderBlock() on the thread standing in for the device; switchFeature() from
// any one other thread at a time, as a panel or MIDI would.
namespace test
{
class FullScene
{
public:
    static constexpr double rate = 48000.0;
    static constexpr int block = 512;

    // Writes the deck and pad files into `folder` (which must exist). With
    // `recordStems` the three stems record into it too (a long soak leaves it off:
    // it would fill the disk).
    explicit FullScene (const juce::File& folder, bool recordStems = false);
    ~FullScene();

    FullScene (const FullScene&) = delete;
    FullScene& operator= (const FullScene&) = delete;

    // One capture block in, one device block out (into `output`). Never allocates.
    void renderBlock() noexcept;
    // The two halves: what the capture device's thread does, then the render alone.
    void deliverCapture() noexcept;
    void renderOutput() noexcept;
    // Renders until the pads, echoes, reverb and howl notches have settled in.
    void warmUp();
    // Lets the decks' read-ahead catch up, so a fast offline render never plays
    // an underrun's silence instead of the file. False when either deck was still
    // behind after timeoutMs.
    bool waitForPlayers (int timeoutMs = test::safetyNetMs (1000));

    // Feature `index` (any int: taken modulo the count) switched on or off. The
    // limiter and the output's split are never among them: the output stays
    // within the limiter's ceiling whatever is switched.
    static constexpr int numFeatures = 24;
    void switchFeature (int index, bool on) noexcept;

    std::unique_ptr<AudioEngine> engine = std::make_unique<AudioEngine>();
    juce::AudioBuffer<float> output { 2, block };

private:
    void startDecks (const juce::File& folder);
    void startPads (const juce::File& folder);
    void startEffects();
    void startInputs();

    juce::AudioBuffer<float> captureBlock { 8, block };
    long long captureFrame = 0;
};
}   // namespace test
