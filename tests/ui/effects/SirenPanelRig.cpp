#include "ui/effects/SirenPanelRig.h"

#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "ui/look/WidgetTestSupport.h"

#include <cmath>

void SirenPanelTest::SetUp()
{
    LookTest::SetUp();
    engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    rebuildPanel();
}

void SirenPanelTest::TearDown()
{
    panel.reset();
    engine.reset();
    LookTest::TearDown();
}

void SirenPanelTest::rebuildPanel()
{
    panel.reset();
    panel = std::make_unique<SirenPanel> (engine->siren, *engine);
    panel->onDelaySendChanged = [this] (float v) {
        delaySends.push_back (v);
        engine->sirenDelaySend = v;
    };
    panel->onReverbSendChanged = [this] (float v) {
        reverbSends.push_back (v);
        engine->sirenReverbSend = v;
    };
}

juce::AudioBuffer<float> SirenPanelTest::render (double seconds)
{
    const auto blocks = static_cast<int> (std::ceil (seconds * test::defaultRate / test::defaultBlock));
    return test::renderSource (*engine, blocks);
}

double SirenPanelTest::strongestFrequency (const juce::AudioBuffer<float>& buffer, double lowHz, double highHz)
{
    constexpr int order = 16, size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    const auto n = juce::jmin (size, buffer.getNumSamples());
    for (int i = 0; i < n; ++i)
    {
        const auto hann = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) (n - 1));
        data[(size_t) i] = buffer.getSample (0, buffer.getNumSamples() - n + i) * hann;
    }
    fft.performFrequencyOnlyForwardTransform (data.data());
    const auto binHz = test::defaultRate / size;
    auto best = static_cast<int> (lowHz / binHz);
    for (auto bin = best; bin <= static_cast<int> (highHz / binHz); ++bin)
        if (data[(size_t) bin] > data[(size_t) best])
            best = bin;
    const auto a = data[(size_t) best - 1], b = data[(size_t) best], c = data[(size_t) best + 1];
    const auto offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return (best + (std::isfinite (offset) ? offset : 0.0)) * binHz;
}

void SirenPanelTest::press (juce::Component& button)
{
    panel->mouseDown (test::mouseAt (button, button.getLocalBounds().getCentre().toFloat()));
}

void SirenPanelTest::release (juce::Component& button)
{
    panel->mouseUp (test::mouseAt (button, button.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys()));
}

void SirenPanelTest::click (juce::Button& button)
{
    button.triggerClick();
    settleMessages();
}

void SirenPanelTest::settleMessages()
{
    ASSERT_TRUE (test::runPostedMessages());
}

namespace test
{
bool showInWindow (juce::Component& component, juce::Point<int> position)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    component.setTopLeftPosition (position);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    component.toFront (false);
    return runMessageLoopUntil ([&] { return component.isShowing() && component.getPeer() != nullptr; }, 5000);
}
} // namespace test
