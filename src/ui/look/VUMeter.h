#pragma once

#include "platform/FrameClock.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The stereo segment meter of the effect, deck and pad panels, scaled from
// -48 dB to +6 dB. Owners push peak levels; the meter's own 16 ms frame timer
// smooths them, keeps a held peak marker per channel and repaints only the
// segments that changed. Once everything has fallen to silence the timer stops,
// so a silent meter costs nothing; a level above silence starts it again.
// Message thread only.
class VUMeter : public juce::Component, private FrameTimer
{
public:
    // Ticks on `clock`, by default the program's frame clock.
    explicit VUMeter (FrameClock& clock = FrameClock::shared());
    ~VUMeter() override;

    // Linear peak levels (1.0 = 0 dB). Non-finite or negative levels show as silence.
    void setLevels (float left, float right);
    // The meter's timer runs: something on it still moves.
    bool isMoving() const noexcept { return isTimerRunning(); }

    // Wanted segment pitch in pixels; 0 (or up to 0.5) keeps 40 segments.
    float segmentHeight = 0.0f;

    // One timer step at high-resolution time `nowMs`: the frame time is measured
    // from the previous step (1/60 s for the first) and kept within 1..100 ms.
    // True when the meter needs a repaint.
    bool advance (double nowMs);

    float getLevel (int channel) const noexcept { return channel == 0 ? levelLeft : levelRight; }
    float getPeak (int channel) const noexcept { return channel == 0 ? peakLeft : peakRight; }

    // Where everything sits for a meter of the given size; `valid` is false when
    // the meter is too small to draw.
    struct Geometry
    {
        bool valid = false;
        float innerWidth = 0, innerHeight = 0;   // W and H
        float scaleWidth = 0, barWidth = 0;      // s and b
        float leftBarX = 0, rightBarX = 0, scaleX = 0;
        int segments = 0;
        float segmentPitch = 0;   // q, the lit height of one segment

        juce::Rectangle<float> segment (float barX, int index) const;
    };
    static Geometry computeGeometry (int width, int height, float wantedSegmentHeight);
    // How many segments (fractional) a linear level lights on an n-segment scale.
    static float litSegments (float level, int segments);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // What a channel shows: its lit segments and the segment of its peak marker
    // (-1: none), on a scale of `segments`.
    struct Shown
    {
        int segments = 0, lit = 0, peak = -1;
    };
    static Shown shownFor (float level, float peak, int segments);
    void repaintChanges (const Geometry& geo, float barX, Shown& shown, const Shown& now);

    void timerCallback() override;
    static bool audible (float level) noexcept;
    void paintChannel (juce::Graphics& g, const Geometry& geo, float barX, float level, float peak) const;
    void paintScale (juce::Graphics& g, const Geometry& geo) const;

    std::atomic<float> targetLeft { 0.0f }, targetRight { 0.0f };
    float levelLeft = 0.0f, levelRight = 0.0f;
    float peakLeft = 0.0f, peakRight = 0.0f;
    float holdLeft = 0.0f, holdRight = 0.0f;
    double lastTickMs = 0.0;
    Shown shownLeft, shownRight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
