// Cost of the audio exchange with the cue and capture devices: the render's push
// and pop of one 512-frame block, and each device callback converting between
// 44.1 kHz and the 48 kHz main rate.

#include "BlockShare.h"

#include "engine/DeviceTestSupport.h"
#include "engine/CueOutputManager.h"
#include "engine/InputCaptureManager.h"
#include "engine/SpscAudioFifo.h"

namespace
{
constexpr double deviceRate = 44100.0;

void pushAndPop (benchmark::State& state, int numChannels)
{
    SpscAudioFifo fifo (numChannels, 32768);
    fifo.setBlockSizes (bench::blockSize, bench::blockSize);
    juce::AudioBuffer<float> in (numChannels, bench::blockSize), out (numChannels, bench::blockSize);
    in.clear();
    for (int i = 0; i < 2; ++i)
        fifo.push (in.getArrayOfReadPointers(), numChannels, bench::blockSize);
    for (auto _ : state)
    {
        fifo.push (in.getArrayOfReadPointers(), numChannels, bench::blockSize);
        fifo.pop (out.getArrayOfWritePointers(), numChannels, bench::blockSize);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
}   // namespace

static void DeviceFifoPushPopStereo (benchmark::State& state) { pushAndPop (state, 2); }
BENCHMARK (DeviceFifoPushPopStereo);

static void DeviceFifoPushPopEightChannels (benchmark::State& state) { pushAndPop (state, 8); }
BENCHMARK (DeviceFifoPushPopEightChannels);

// One cue device block (512 frames at 44.1 kHz) converted from the main rate, with
// the engine's pushes that keep it fed.
static void DeviceFifoCueCallbackConverting (benchmark::State& state)
{
    CueOutputManager cue;
    cue.prepare (bench::sampleRate, bench::blockSize);
    test::FakeAudioDevice device (deviceRate, bench::blockSize, 0, 2);
    cue.audioDeviceAboutToStart (&device);
    juce::AudioBuffer<float> bus (2, bench::blockSize), output (2, bench::blockSize);
    bus.clear();
    for (auto _ : state)
    {
        while (cue.getFifo().getNumReady() < 3 * bench::blockSize)
            cue.pushCue (bus, bench::blockSize);
        cue.audioDeviceIOCallbackWithContext (nullptr, 0, output.getArrayOfWritePointers(), 2, bench::blockSize, {});
        benchmark::DoNotOptimize (output.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (DeviceFifoCueCallbackConverting);

// One capture device block (512 frames, eight channels at 44.1 kHz) converted to the
// main rate, with the engine's pops that drain it.
static void DeviceFifoCaptureCallbackConverting (benchmark::State& state)
{
    InputCaptureManager capture;
    capture.prepare (bench::sampleRate, bench::blockSize);
    test::FakeAudioDevice device (deviceRate, bench::blockSize, 8, 0);
    capture.audioDeviceAboutToStart (&device);
    juce::AudioBuffer<float> input (8, bench::blockSize);
    input.clear();
    for (auto _ : state)
    {
        capture.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 8, nullptr, 0, bench::blockSize, {});
        while (capture.getFifo().getNumReady() > 3 * bench::blockSize)
            capture.popBlock (bench::blockSize);
    }
    bench::reportBlockShare (state);
}
BENCHMARK (DeviceFifoCaptureCallbackConverting);
