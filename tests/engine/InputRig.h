#pragma once

#include "engine/DeviceTestSupport.h"
#include "engine/TestEngine.h"
#include "support/Signals.h"

#include <cmath>
#include <memory>
#include <vector>

namespace test
{
// One capture channel of the stand-in device: offset + peak x sin (2 pi hz t).
struct CaptureChannel
{
    double hz = 0.0;
    float peak = 0.0f, offset = 0.0f;
};

// The engine with a stand-in capture device: before each render block the
// device delivers one block of its channels into the capture FIFO, as its own
// thread would; what the engine heard is collected block by block.
class InputRig
{
public:
    static constexpr double rate = test::defaultRate;
    static constexpr int block = test::defaultBlock;

    explicit InputRig (int captureChannels = 8)
        : channels (static_cast<size_t> (captureChannels)), device (rate, block, captureChannels, 0),
          deviceBlock (captureChannels, block), mixBlock (2, block)
    {
        engine->crossover.firMode = false;
        engine->prepareToPlay (block, rate);
        engine->captureRunning = true;
        engine->inputCaptureActive = true;
        engine->inputCapture.audioDeviceAboutToStart (&device);
        // The capture plays once a block of each side waits.
        deliver();
        deliver();
    }

    struct Heard
    {
        juce::AudioBuffer<float> output, micStem, line, line2;
    };

    Heard render (int numBlocks)
    {
        Heard heard;
        for (auto* buffer : { &heard.output, &heard.micStem, &heard.line, &heard.line2 })
            buffer->setSize (2, numBlocks * block);
        for (int b = 0; b < numBlocks; ++b)
        {
            renderBlock();
            const std::pair<juce::AudioBuffer<float>*, const juce::AudioBuffer<float>*> parts[] = {
                { &heard.output, &mixBlock }, { &heard.micStem, &engine->micStemBuffer }, { &heard.line, &engine->lineBuffer }, { &heard.line2, &engine->line2Buffer }
            };
            for (const auto& [to, from] : parts)
                for (int ch = 0; ch < 2; ++ch)
                    to->copyFrom (ch, b * block, *from, ch, 0, block);
        }
        return heard;
    }

    // One device block in, one render block out; allocates nothing.
    void renderBlock() noexcept
    {
        deliver();
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&mixBlock, 0, block));
    }

    std::unique_ptr<test::TestEngine> engine = std::make_unique<test::TestEngine>();
    std::vector<CaptureChannel> channels;

private:
    void deliver() noexcept
    {
        for (int i = 0; i < block; ++i, ++frame)
            for (size_t ch = 0; ch < channels.size(); ++ch)
            {
                const auto& c = channels[ch];
                const auto wave = std::sin (juce::MathConstants<double>::twoPi * c.hz * static_cast<double> (frame) / rate);
                deviceBlock.setSample (static_cast<int> (ch), i, c.offset + c.peak * static_cast<float> (wave));
            }
        engine->inputCapture.audioDeviceIOCallbackWithContext (deviceBlock.getArrayOfReadPointers(), deviceBlock.getNumChannels(),
                                                               nullptr, 0, block, {});
    }

    test::FakeAudioDevice device;
    juce::AudioBuffer<float> deviceBlock, mixBlock;
    long long frame = 0;
};
}   // namespace test
