// The crossover, limiter and delay panels' message-thread costs, reported in
// milliseconds (the Time column) against their ticks (33 ms, 66 ms) and a frame
// (16 ms): a collapsed crossover tick with its whole-strip repaint, the expanded
// face's paint, one typed split applied (both filter designs rebuilt), a limiter
// tick with its paint, and a delay tick with its whole repaint, expanded and folded.

#include "BlockShare.h"   // sampleRate, blockSize
#include "LookScope.h"

#include "engine/AudioEngine.h"
#include "engine/BandCrossover.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/MasterLimiterPanel.h"

namespace
{
// Every band moving and set away from 0 dB, one killed and one soloed: the
// busiest face either way.
void busyCrossover (BandCrossover& crossover, CrossoverPanel& panel)
{
    for (size_t i = 0; i < 4; ++i)
    {
        crossover.bandGainDb[i] = -3.0f * static_cast<float> (i + 1);
        crossover.bandLevel[i] = 0.2f + 0.2f * static_cast<float> (i);
    }
    crossover.bandKill[0] = true;
    crossover.bandSolo[2] = true;
    panel.refreshFromEngine();
}

void paintWhole (juce::Component& component, juce::Image& image)
{
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
}
}   // namespace

static void CrossoverCollapsedTickAndRepaint (benchmark::State& state)
{
    LookScope look;
    BandCrossover crossover;
    CrossoverControls controls (crossover);
    CrossoverPanel panel (controls);
    panel.setSize (1424, 40);
    busyCrossover (crossover, panel);
    juce::Image image (juce::Image::ARGB, 1424, 40, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        panel.timerCallback();
        paintWhole (panel, image);
    }
}
BENCHMARK (CrossoverCollapsedTickAndRepaint)->Unit (benchmark::kMillisecond);

static void CrossoverExpandedPaint (benchmark::State& state)
{
    LookScope look;
    BandCrossover crossover;
    CrossoverControls controls (crossover);
    CrossoverPanel panel (controls);
    panel.expanded = true;
    panel.setSize (1424, 140);
    busyCrossover (crossover, panel);
    panel.timerCallback();
    for (auto& meter : panel.meters)
        meter.timerCallback();
    juce::Image image (juce::Image::ARGB, 1424, 140, true, juce::SoftwareImageType());
    for (auto _ : state)
        paintWhole (panel, image);
}
BENCHMARK (CrossoverExpandedPaint)->Unit (benchmark::kMillisecond);

// A split typed into the dialog: parsed, both designs rebuilt (the linear-phase
// kernels included) and handed over.
static void CrossoverSplitCommit (benchmark::State& state)
{
    LookScope look;
    BandCrossover crossover;
    crossover.prepare (bench::sampleRate, bench::blockSize);
    CrossoverControls controls (crossover);
    CrossoverPanel panel (controls);
    bool flip = false;
    for (auto _ : state)
    {
        flip = ! flip;
        panel.splitLabels[1].setText (flip ? "250" : "200", juce::sendNotificationSync);
    }
    if (crossover.splitFrequencies[1] != 250.0f && crossover.splitFrequencies[1] != 200.0f)
        state.SkipWithError ("the typed split was not applied");
}
BENCHMARK (CrossoverSplitCommit)->Unit (benchmark::kMillisecond);

// A tick with every meter moving and a paint of the whole panel (a tick itself
// repaints only the meter column; the knobs are kept as images until they move).
static void LimiterTickAndPaint (benchmark::State& state)
{
    LookScope look;
    AudioEngine engine;
    engine.limiter.prepare (bench::sampleRate);
    MasterControls master (engine);
    MasterLimiterPanel panel (engine, master);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true, juce::SoftwareImageType());
    bool loud = false;
    for (auto _ : state)
    {
        loud = ! loud;   // the meters move on every tick
        engine.outputLevelL = loud ? 0.9f : 0.5f;
        engine.outputLevelR = loud ? 0.7f : 0.4f;
        engine.limiter.gainReduction = loud ? 0.3f : 0.1f;
        panel.timerCallback();
        paintWhole (panel, image);
    }
}
BENCHMARK (LimiterTickAndPaint)->Unit (benchmark::kMillisecond);


// One 66 ms delay tick and the whole repaint it asks for, with the echo sounding
// (a moving meter) and both sends on (the lit stripe).
static void DelayTickAndRepaint (benchmark::State& state)
{
    LookScope look;
    TapeDelay echo;
    TapTempo tempo;
    DelayPanel panel (echo, tempo);
    panel.stopTimer();
    const auto expanded = state.range (0) != 0;
    const auto width = 700, height = expanded ? 170 : 40;
    panel.expanded = expanded;
    panel.setSize (width, height);
    panel.resized();
    panel.levelSource = [] { return 0.3f; };
    echo.send1 = true;
    echo.send2 = true;
    tempo.bpm = 120.0;
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        panel.timerCallback();
        paintWhole (panel, image);
    }
}
BENCHMARK (DelayTickAndRepaint)->Arg (1)->Arg (0)->ArgName ("expanded")->Unit (benchmark::kMillisecond);

// A tempo change reaching a synced echo: the time, TIME's division and its
// readout, and the tempo read-out, all on the message thread.
static void DelaySyncedTimeUpdate (benchmark::State& state)
{
    LookScope look;
    TapeDelay echo;
    TapTempo tempo;
    DelayPanel panel (echo, tempo);
    panel.stopTimer();
    panel.setSyncMode (true);
    int step = 0;
    for (auto _ : state)
    {
        tempo.bpm = 90.0 + (++step % 60);
        panel.updateSyncedTime();
    }
}
BENCHMARK (DelaySyncedTimeUpdate)->Unit (benchmark::kMillisecond);

// A delay preset file just under the reader's 1 MiB cap (the program writes
// about 1 KB): read, checked, parsed and applied through LOAD.
static void DelayLoadPresetAtTheCap (benchmark::State& state)
{
    LookScope look;
    TapeDelay echo;
    TapTempo tempo;
    DelayPanel panel (echo, tempo);
    panel.stopTimer();
    const auto file = juce::File::createTempFile ("twdelay");
    const juce::String head ("<DelayPreset delayMs=\"123\" pad=\""), tail ("\"/>");
    file.replaceWithText (head + juce::String::repeatedString ("x", 1024 * 1024 - head.length() - tail.length() - 8) + tail);
    for (auto _ : state)
        panel.loadPresetFile (file);
    file.deleteFile();
    if (echo.delayMs.load() != 123.0f)
        state.SkipWithError ("the file at the cap was not read");
}
BENCHMARK (DelayLoadPresetAtTheCap)->Unit (benchmark::kMillisecond);
