// The input panel's message-thread costs (the Time column: the tick in µs, the paint in ms),
// against its 16 ms tick: one tick with moving levels (meters and the refresh
// from the engine, no paint) and a full paint of the microphone view.

#include "BlockShare.h"
#include "LookScope.h"

#include "engine/AudioEngine.h"
#include "ui/effects/ExtInputPanel.h"

static void ExtInputPanelTick (benchmark::State& state)
{
    LookScope look;
    AudioEngine engine;
    InputControls controls (engine);
    double nowMs = 1000.0;
    ExtInputPanel panel (engine, controls, [&nowMs] { return nowMs; });
    panel.setSize (300, ExtInputPanel::micViewHeight);
    panel.setViewMode (1);
    engine.micEnabled = true;
    int step = 0;
    for (auto _ : state)
    {
        // A level that keeps moving, so every tick asks for the meter repaints.
        engine.micLevel = (++step % 2) != 0 ? 0.8f : 0.1f;
        nowMs += 16.0;
        panel.timerCallback();
    }
}
BENCHMARK (ExtInputPanelTick)->Unit (benchmark::kMicrosecond);

static void ExtInputPanelMicViewPaint (benchmark::State& state)
{
    LookScope look;
    AudioEngine engine;
    InputControls controls (engine);
    ExtInputPanel panel (engine, controls, [] { return 1000.0; });
    panel.setSize (300, ExtInputPanel::micViewHeight);
    panel.setViewMode (1);
    engine.micEnabled = true;
    engine.micLevel = 0.7f;
    panel.timerCallback();
    juce::Image image (juce::Image::ARGB, 300, ExtInputPanel::micViewHeight, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
    }
}
BENCHMARK (ExtInputPanelMicViewPaint)->Unit (benchmark::kMillisecond);
