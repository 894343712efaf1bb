// The reverb panel's message-thread cost every 66 ms: one timer tick and the
// full paint it asks for, expanded (712 x 170) and folded (712 x 40), with the
// meter and the folded strip lit. The Time column is in milliseconds, against a
// budget of 2 ms (it runs 15 times a second).

#include "BlockShare.h"   // sampleRate, blockSize

#include "engine/SpringReverb.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

#include <memory>

namespace
{
// The panel as the program shows it (our look-and-feel), a send on, the output
// filter running and the level reading as a ringing tail.
struct ReverbScene
{
    explicit ReverbScene (bool expanded)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        reverb.prepare ({ bench::sampleRate, (juce::uint32) bench::blockSize, 2 });
        panel = std::make_unique<ReverbPanel> (reverb);
        panel->levelSource = [] { return 0.3f; };
        panel->filterKnob->getSlider().setValue (-0.5, juce::sendNotificationSync);
        reverb.send1 = true;
        panel->expanded = expanded;
        panel->setSize (712, expanded ? 170 : 40);
    }

    ~ReverbScene()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    SpringReverb reverb;
    std::unique_ptr<ReverbPanel> panel;
};

void measure (benchmark::State& state, bool expanded)
{
    ReverbScene scene (expanded);
    juce::Image image (juce::Image::ARGB, scene.panel->getWidth(), scene.panel->getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        scene.panel->timerCallback();
        juce::Graphics g (image);
        scene.panel->paintEntireComponent (g, false);
    }
}
}   // namespace

static void ReverbPanelTickAndPaintExpanded (benchmark::State& state) { measure (state, true); }
BENCHMARK (ReverbPanelTickAndPaintExpanded)->Unit (benchmark::kMillisecond);

static void ReverbPanelTickAndPaintFolded (benchmark::State& state) { measure (state, false); }
BENCHMARK (ReverbPanelTickAndPaintFolded)->Unit (benchmark::kMillisecond);
