// The siren scope's views painted at the expanded screen's size (310 x 220),
// each from a sounding voice with full histories; and one ".twsiren" preset
// read and applied through the panel's menu reader. Times in milliseconds.

#include "BlockShare.h"   // sampleRate, blockSize

#include "controls/EchoStripControls.h"
#include "engine/AudioEngine.h"
#include "ui/effects/SirenPanel.h"
#include "ui/effects/SirenScope.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

#include <cmath>
#include <memory>

namespace
{
// Everything up to the loop is untimed setup. The voice and histories are fixed before it, so each
// iteration paints the same frame and only the mode differs between the views' figures.
void paintView (benchmark::State& state, int mode)
{
    AudioEngine engine;
    engine.prepareToPlay (bench::blockSize, bench::sampleRate);
    engine.siren.setTrigger (true);
    juce::AudioBuffer<float> block (2, bench::blockSize);
    // One block is rendered after the trigger and before the display is read, so the reading comes
    // from a voice that has already run.
    engine.siren.render (juce::dsp::AudioBlock<float> (block));
    const auto voice = readSirenDisplay (engine.siren);
    SirenScope::History pitch {}, level {};
    for (size_t i = 0; i < pitch.size(); ++i)
    {
        // The sine is shifted into 0 to 1 and repeats about every 63 entries: entry 0 gives 0.5,
        // entry 16 nearly 1 and entry 47 nearly 0.
        pitch[i] = 0.5f + 0.5f * std::sin ((float) i * 0.1f);
        level[i] = 1.0f;
    }
    // A software image keeps the drawing on the calling thread's CPU, where the timer sees it.
    juce::Image image (juce::Image::ARGB, 310, 220, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        SirenScope::paintScreen (g, image.getBounds(), { voice, 0.3f, pitch, level, mode });
    }
}

// A saved sound read back through the menu's reader: parse, apply, refresh.
void loadPreset (benchmark::State& state)
{
    RudovEzezareLookAndFeel lookAndFeel;
    // The inner scope destroys the panel before the default is cleared and the look-and-feel goes
    // out of scope.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    {
        AudioEngine engine;
        SirenControls controls (engine.siren, engine.sirenDelaySend, engine.sirenReverbSend, nullptr);
        EchoStripControls echoControls (engine.sirenEcho);
        SirenPanel panel (controls, echoControls, engine);
        panel.controls.applyFactoryPreset (20);
        const juce::TemporaryFile temporary ("twsiren");
        // The returned file is the one loaded and deleted below, so nothing here relies on it
        // matching the temporary path.
        const auto file = panel.controls.savePresetFile (temporary.getFile());
        for (auto _ : state)
            panel.controls.loadSavedPreset (file);
        file.deleteFile();
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
}   // namespace

// One function per view gives each its own named row in the results.
static void SirenScopePitchOverTime (benchmark::State& state) { paintView (state, SirenScope::pitchOverTime); }
BENCHMARK (SirenScopePitchOverTime)->Unit (benchmark::kMillisecond);
static void SirenScopeScrollingWave (benchmark::State& state) { paintView (state, SirenScope::scrollingWave); }
BENCHMARK (SirenScopeScrollingWave)->Unit (benchmark::kMillisecond);
static void SirenScopeSplitWavePitch (benchmark::State& state) { paintView (state, SirenScope::splitWavePitch); }
BENCHMARK (SirenScopeSplitWavePitch)->Unit (benchmark::kMillisecond);
static void SirenScopeClassic (benchmark::State& state) { paintView (state, SirenScope::classic); }
BENCHMARK (SirenScopeClassic)->Unit (benchmark::kMillisecond);
static void SirenScopeNoteLadder (benchmark::State& state) { paintView (state, SirenScope::noteLadder); }
BENCHMARK (SirenScopeNoteLadder)->Unit (benchmark::kMillisecond);

static void SirenPresetParseAndApply (benchmark::State& state) { loadPreset (state); }
BENCHMARK (SirenPresetParseAndApply)->Unit (benchmark::kMillisecond);
