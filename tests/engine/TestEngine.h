#pragma once

#include "engine/AudioEngine.h"

#include <cmath>
#include <string>
#include <vector>

namespace test
{
// A source for a deck bus: a sine (or a constant when freqHz is 0) with its own
// level on each side; `poisonEvery` > 0 replaces every such sample with NaN.
struct TestTone
{
    double freqHz = 0.0;
    float leftPeak = 0.0f, rightPeak = 0.0f;
    int poisonEvery = 0;
    double phase = 0.0;
    long long frame = 0;

    void render (juce::AudioBuffer<float>& bus, int numFrames, double rate) noexcept
    {
        auto* left = bus.getWritePointer (0);
        auto* right = bus.getWritePointer (1);
        const auto step = juce::MathConstants<double>::twoPi * freqHz / rate;
        for (int i = 0; i < numFrames; ++i, ++frame)
        {
            const auto wave = freqHz > 0.0 ? static_cast<float> (std::sin (phase)) : 1.0f;
            phase += step;
            const auto poisoned = poisonEvery > 0 && frame % poisonEvery == 0;
            left[i] = poisoned ? std::nanf ("") : leftPeak * wave;
            right[i] = poisoned ? std::numeric_limits<float>::infinity() : rightPeak * wave;
        }
    }
};

// The engine with test signals on its deck buses and a log of the deck actions
// it asks for, so buses and hand-overs can be checked without files or devices.
class TestEngine : public AudioEngine
{
public:
    TestTone deck1, deck2, preview, radioTone;
    // Deck 1 in radio mode plays the real streamer (AudioEngine::radio) instead of radioTone.
    bool streamRadio = false;
    bool previewLoaded = false;
    // Stands in for a running capture device: the test pushes blocks into
    // inputCapture itself, as the device's thread would. A fake capture device
    // opened on inputCapture counts as running too.
    bool captureRunning = false;
    bool playing[2] = { false, false };
    bool loadsFail = false;   // every queued file is unreadable
    std::vector<std::string> actions;

    ~TestEngine() override { sourcePlayer.setSource (nullptr); }

protected:
    void renderDeck1Source (juce::AudioBuffer<float>& bus, int n) noexcept override { deck1.render (bus, n, sampleRate); }
    void renderDeck2Source (juce::AudioBuffer<float>& bus, int n) noexcept override { deck2.render (bus, n, sampleRate); }
    void renderRadioSource (juce::AudioBuffer<float>& bus, int n) noexcept override
    {
        if (streamRadio)
            AudioEngine::renderRadioSource (bus, n);
        else
            radioTone.render (bus, n, sampleRate);
    }
    void renderPreviewSource (juce::AudioBuffer<float>& bus, int n) noexcept override { preview.render (bus, n, sampleRate); }
    bool isPreviewLoaded() const noexcept override { return previewLoaded; }
    bool isCaptureRunning() const noexcept override { return captureRunning || AudioEngine::isCaptureRunning(); }

    bool isDeckPlaying (int deck) override { return playing[deck]; }
    bool startDeck (int deck) override
    {
        log ("play", deck);
        playing[deck] = true;
        return true;
    }
    void fadeOutDeck (int deck) override
    {
        log ("fade", deck);
        playing[deck] = false;
    }
    void stopDeckAtStart (int deck) override { log ("stop", deck); }
    bool loadDeckAndPlay (int deck, const juce::String& path) override
    {
        log (loadsFail ? "load failed" : "load", deck, path);
        return ! loadsFail;
    }
    void restartDeckFromTop (int deck) override { log ("restart", deck); }

private:
    void log (const std::string& what, int deck, const juce::String& detail = {})
    {
        actions.push_back (what + " " + std::to_string (deck + 1) + (detail.isEmpty() ? "" : " " + detail.toStdString()));
    }
};
}   // namespace test
