#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pictures kept between paints, for faces that cost far more to draw than to
// copy and change far less often than they are shown.
// Message thread only.

// Keeps `component`'s whole picture (with its children) between paints, as
// the framework's buffering does, but also draws it again when the theme's
// colours change, and draws it live while a learn mode waits (its glow pulses).
// Replaces any picture-keeping the component had.
void keepPictureOf (juce::Component& component);

// One layer of a component's own paint kept as a picture of `area`: drawn
// again when the caller says what it shows has changed, or when the area or
// the pixel scale differs from last time; otherwise copied. Transparent where
// nothing was drawn.
class KeptLayer
{
public:
    // Copies the layer into `g` at `area`, first calling draw (Graphics&) into
    // the kept picture when it must be drawn again. `draw` works in the same
    // coordinates as `g` and sees only `area`.
    template <typename Draw>
    void paint (juce::Graphics& g, juce::Rectangle<int> area, bool changed, Draw&& draw)
    {
        if (area.isEmpty())
            return;
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        if (changed || needsDrawing (area, scale))
        {
            startDrawing (area, scale);
            juce::Graphics layer (picture);
            layer.addTransform (juce::AffineTransform::scale (scale));
            layer.setOrigin (-area.getPosition());
            draw (layer);
        }
        copyTo (g);
    }

    void forget() { picture = {}; }

private:
    bool needsDrawing (juce::Rectangle<int> area, float scale) const;
    void startDrawing (juce::Rectangle<int> area, float scale);
    void copyTo (juce::Graphics& g) const;

    juce::Image picture;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 1.0f;
};
