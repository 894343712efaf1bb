#pragma once

#include "platform/FrameClock.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The small segmented level meter of one crossover band: -48 dB (empty) to
// +6 dB (full) in segments of about 8 pixels, with a held peak, a red glow while
// the band is killed and an orange one while it is soloed.
// The crossover panel owns four and is the only writer of input, killed and
// soloed (from its own timer); the meter's timer applies the ballistics and
// stops once the band is silent and everything on the meter has come to rest.
// Message thread only.
class BandMeter final : public juce::Component, private FrameTimer
{
public:
    static constexpr int timerIntervalMs = 16;
    // Below this a level lights nothing (about -88 dB).
    static constexpr float silentLevel = 4.0e-5f;
    // The held peak is drawn only above this.
    static constexpr float visiblePeak = 0.02f;

    BandMeter();
    ~BandMeter() override;

    void paint (juce::Graphics& g) override;
    // Every 16 ms while anything moves; repaints only when the ballistics moved.
    void timerCallback() override;
    // The newest band level; a level above silence starts the timer again.
    void setInput (float newLevel);
    // The timer runs: something on the meter still moves.
    bool isMoving() const noexcept { return isTimerRunning(); }

    // Segments of a meter `width` pixels wide.
    static int segmentCount (int width);
    // Where `level` (linear) sits on the -48..+6 dB scale, 0..1; 0 below silentLevel.
    static float scalePosition (float level);
    // Segments lit by `level` out of `segments`.
    static int litSegments (float level, int segments);

    float level = 0.0f;             // displayed, linear
    float peak = 0.0f;              // held peak, linear
    float input = 0.0f;             // newest band level
    float peakHoldSeconds = 0.0f;   // left of the peak's hold
    double lastTimeMs = 0.0;        // previous tick; 0 before the first
    bool killed = false, soloed = false;

private:
    void paintFrame (juce::Graphics& g, float w, float h) const;
    void paintSegments (juce::Graphics& g, float innerWidth, float innerHeight) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandMeter)
};
