#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The delay panel's MS / SYNC lever, standing upright: any press (any button)
// flips it, reports the new position and repaints. Message thread only.
class DelayTimeModeSwitch final : public juce::Component
{
public:
    ~DelayTimeModeSwitch() override = default;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool isSync = false;
    std::function<void (bool sync)> onToggle;

    // The lever's label bands (top and bottom), and its slot's length and
    // thickness once stood upright, for a switch of this size.
    struct LeverGeometry
    {
        float band, length, thickness;
    };
    static LeverGeometry geometry (float width, float height);
};

// The upright MS / SYNC lever in (0, 0, width, height): "MS" on top, "SYNC"
// below, the knob at the active end.
void paintDelayTimeModeSwitch (juce::Graphics& g, float width, float height, bool isSync);
