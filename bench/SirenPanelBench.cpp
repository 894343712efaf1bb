// The siren panel's message-thread cost every 50 ms: one timer tick and the full
// paint it asks for, expanded (1424 x 240) and collapsed (1424 x 40), with the
// siren sounding. The Time column is in milliseconds, against a 50 ms tick.

#include "BlockShare.h"   // sampleRate, blockSize

#include "controls/EchoStripControls.h"
#include "engine/AudioEngine.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

#include <memory>

namespace
{
// The panel as the program shows it (our look-and-feel), its voice sounding
// with its gate held open by HOLD.
struct SirenScene
{
    explicit SirenScene (bool expanded)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        engine->prepareToPlay (bench::blockSize, bench::sampleRate);
        panel = std::make_unique<SirenPanel> (controls, echoControls, *engine);
        panel->expanded = expanded;
        panel->setSize (1424, expanded ? 240 : 40);
        panel->holdButton.setToggleState (true, juce::sendNotification);
        juce::AudioBuffer<float> block (2, bench::blockSize);
        engine->siren.render (juce::dsp::AudioBlock<float> (block));
    }

    ~SirenScene()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void tickAndPaint (juce::Image& image)
    {
        panel->timerCallback();
        juce::Graphics g (image);
        panel->paintEntireComponent (g, false);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    std::unique_ptr<AudioEngine> engine = std::make_unique<AudioEngine>();
    SirenControls controls { engine->siren, engine->sirenDelaySend, engine->sirenReverbSend, nullptr };
    EchoStripControls echoControls { engine->sirenEcho };
    std::unique_ptr<SirenPanel> panel;
};

void measureSirenPanel (benchmark::State& state, bool expanded)
{
    SirenScene scene (expanded);
    juce::Image image (juce::Image::ARGB, scene.panel->getWidth(), scene.panel->getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
        scene.tickAndPaint (image);
}
}   // namespace

static void SirenPanelTickAndPaintExpanded (benchmark::State& state) { measureSirenPanel (state, true); }
BENCHMARK (SirenPanelTickAndPaintExpanded)->Unit (benchmark::kMillisecond);

static void SirenPanelTickAndPaintCollapsed (benchmark::State& state) { measureSirenPanel (state, false); }
BENCHMARK (SirenPanelTickAndPaintCollapsed)->Unit (benchmark::kMillisecond);
