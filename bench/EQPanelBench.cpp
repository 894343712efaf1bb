// The equaliser panel's message-thread costs, reported in milliseconds (the Time
// column) against the 16 ms of a frame: its heaviest paint, a refresh from the
// engine, and reading a preset file at the reader's cap.

#include "BlockShare.h"   // sampleRate, blockSize

#include "engine/ParametricEqualiser.h"
#include "ui/effects/EQPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

namespace
{
// The panel as the program shows it: our look-and-feel as the default.
struct PanelScene
{
    PanelScene()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        eq.prepare ({ bench::sampleRate, (juce::uint32) bench::blockSize, 2 });
        panel = std::make_unique<EQPanel> (controls);
        panel->expanded = true;
        panel->setSize (1424, 220);
    }

    ~PanelScene()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    ParametricEqualiser eq;
    BandCrossover crossover;
    CrossoverControls crossoverControls { crossover };
    EqControls controls { eq, crossoverControls };
    std::unique_ptr<EQPanel> panel;
};
}   // namespace

// Expanded graphic face, every fader off centre: 31 faders, grid, scales, captions.
static void EQPanelPaintGraphicExpanded (benchmark::State& state)
{
    PanelScene scene;
    scene.panel->applyFactoryPreset (true, 3);
    juce::Image image (juce::Image::ARGB, 1424, 220, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        scene.panel->paintEntireComponent (g, false);
    }
}
BENCHMARK (EQPanelPaintGraphicExpanded)->Unit (benchmark::kMillisecond);

// A refresh after MIDI or a session load moved the engine: every control set.
static void EQPanelSyncFromEngine (benchmark::State& state)
{
    PanelScene scene;
    int flip = 0;
    for (auto _ : state)
    {
        flip ^= 1;
        for (int b = 0; b < ParametricEqualiser::numParametricBands; ++b)
            scene.eq.bands[(size_t) b].gainDb = flip != 0 ? 3.0f : -3.0f;
        for (auto& gain : scene.eq.graphicGainsDb)
            gain = flip != 0 ? 2.0f : -2.0f;
        scene.panel->syncFromEngine();
    }
}
BENCHMARK (EQPanelSyncFromEngine)->Unit (benchmark::kMillisecond);

// A preset file just under the reader's 1 MiB cap (the program writes about
// 2 KB): read, checked, parsed and applied on the message thread.
static void EQPanelLoadPresetAtTheCap (benchmark::State& state)
{
    PanelScene scene;
    const auto file = juce::File::createTempFile ("eqpreset");
    const juce::String head ("<EQPreset mode=\"parametric\" gain0=\"3\" pad=\""), tail ("\"/>");
    file.replaceWithText (head + juce::String::repeatedString ("x", 1024 * 1024 - head.length() - tail.length() - 8) + tail);
    for (auto _ : state)
        scene.panel->loadPresetFile (file);
    file.deleteFile();
    if (scene.eq.bands[0].gainDb != 3.0f)
        state.SkipWithError ("the file at the cap was not read");
}
BENCHMARK (EQPanelLoadPresetAtTheCap)->Unit (benchmark::kMillisecond);
