// The on/off lever switch with its pilot lamp.

#include "ui/look/CustomButtons.h"

#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
// The track's darkest band, where the labels are written.
constexpr juce::uint32 trackGround = 0xff0c0b09u;

// Positions in pixels: the track starts at x 5 and measures tw by th with end radius r, the thumb
// is centred at kx, cy with radius kr, and lx is the lamp's centre.
struct SwitchGeometry
{
    float w, h, th, r, y, cy, tw, kr, kx, lx;
};

// The thumb stops 3 pixels short of either track end. At 60 by 22 this gives th 18, r 9, tw 32 and
// kr 7, so kx is 15 when off and 27 when on, and lx is 49. The sizes are held at zero or above for
// a component too small to fit them.
SwitchGeometry switchGeometry (float w, float h, bool on)
{
    SwitchGeometry s {};
    s.w = w;
    s.h = h;
    s.th = std::max (h - 4.0f, 0.0f);
    s.r = s.th / 2.0f;
    s.y = (h - s.th) / 2.0f;
    s.cy = s.y + s.r;
    s.tw = std::max (w - 28.0f, 0.0f);
    s.kr = std::max (s.r - 2.0f, 0.0f);
    s.kx = on ? 5.0f + s.tw - 3.0f - s.kr : s.kr + 8.0f;
    s.lx = w - 11.0f;
    return s;
}

void paintTrack (juce::Graphics& g, const SwitchGeometry& s, bool on)
{
    g.setColour (juce::Colour (0x8c000000u));
    g.fillRoundedRectangle (4.0f, s.y + 2.0f, s.tw + 2.0f, s.th, s.r + 1.0f);
    juce::ColourGradient body (juce::Colour (0xff141210u), s.w / 2.0f, s.y, juce::Colour (0xff181614u), s.w / 2.0f,
                               s.y + s.th, false);
    body.addColour (0.45, juce::Colour (trackGround));
    g.setGradientFill (body);
    g.fillRoundedRectangle (5.0f, s.y, s.tw, s.th, s.r);

    // The clip keeps the square-cornered fills below inside the round track ends; it is undone on
    // return, so the labels and lamp are not cut.
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path outline;
    outline.addRoundedRectangle (5.0f, s.y, s.tw, s.th, s.r);
    g.reduceClipRegion (outline);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xb3000000u), s.w / 2.0f, s.y, juce::Colours::transparentBlack,
                                             s.w / 2.0f, s.y + 0.45f * s.th, false));
    g.fillRect (5.0f, s.y, s.tw, s.th);
    if (on)
    {
        // The tint fades to the same colour at zero alpha, ending at the thumb's centre.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x2d782803u), 5.0f, 0.0f, juce::Colour (0x00782803u), s.kx,
                                                 0.0f, false));
        g.fillRect (5.0f, s.y, std::max (s.kx - 5.0f, 0.0f), s.th);
    }
}

void paintLabels (juce::Graphics& g, const SwitchGeometry& s, bool on)
{
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 5.5f, juce::Font::bold));
    // Each area is the thumb's diameter plus 4 pixels wide and flush with its track end; the font
    // height stays fixed whatever the size.
    const auto labelWidth = 2.0f * s.kr + 4.0f;
    const juce::Rectangle<float> offArea (5.0f, s.y, labelWidth, s.th);
    const juce::Rectangle<float> onArea (5.0f + s.tw - labelWidth, s.y, labelWidth, s.th);
    // The position the switch is at reads brighter; the other still reads.
    const juce::Colour lit (0xd9a09682u), unlit = readableOn (juce::Colour (0x4c2c2822u), juce::Colour (trackGround));
    g.setColour (on ? unlit : lit);
    g.drawText ("OFF", offArea, juce::Justification::centred, false);
    g.setColour (on ? lit : unlit);
    g.drawText ("ON", onArea, juce::Justification::centred, false);
}

void paintLamp (juce::Graphics& g, const SwitchGeometry& s, bool on)
{
    const auto lx = s.lx, cy = s.cy;
    if (on)
    {
        // A soft glow around the lit lamp, fading out at each disc's edge.
        for (const auto& [diameter, colour] : { std::pair { 24.0f, 0x77ff6800u }, std::pair { 15.0f, 0xbbff7800u } })
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (colour), lx, cy, juce::Colour (colour).withAlpha (0.0f),
                                                     lx + diameter / 2.0f, cy, true));
            g.fillEllipse (lx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
        }
    }
    // The gradient's radius is the distance between its two points, about 1.3 pixels, so the hot
    // spot sits up and left of centre and the rest of the lamp takes the outer colour.
    juce::ColourGradient body (juce::Colour (on ? 0xffffe060u : 0xff1e1c18u), lx - 0.9f, cy - 0.9f,
                               juce::Colour (on ? 0xffcc4400u : 0xff020604u), lx, cy, true);
    if (on)
        body.addColour (0.45, juce::Colour (0xffff9800u));
    g.setGradientFill (body);
    g.fillEllipse (lx - 3.0f, cy - 3.0f, 6.0f, 6.0f);
    g.setColour (juce::Colour (0xd9000000u));
    g.drawEllipse (lx - 3.0f, cy - 3.0f, 6.0f, 6.0f, 0.5f);
    if (on)
    {
        g.setColour (juce::Colour (0x99ffee99u));
        g.fillEllipse (lx - 1.65f, cy - 1.74f, 2.1f, 2.1f);
    }
}
}   // namespace

VintageSwitch::VintageSwitch() : juce::Button ("VintageSwitch")
{
    setClickingTogglesState (true);
}

// Later layers cover earlier ones, so the thumb must follow the track, labels and outline. The
// hover and pressed flags are ignored: the toggle state and size decide the picture.
void VintageSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto s = switchGeometry (static_cast<float> (getWidth()), static_cast<float> (getHeight()), on);
    paintTrack (g, s, on);
    paintLabels (g, s, on);
    g.setColour (juce::Colours::black);
    // Inset by half a pixel so that the 1-pixel stroke stays within the track's edge.
    g.drawRoundedRectangle (5.5f, s.y + 0.5f, std::max (s.tw - 1.0f, 0.0f), std::max (s.th - 1.0f, 0.0f),
                            std::max (s.r - 0.5f, 0.0f), 1.0f);
    ThumbFace face;
    face.glossReach = 0.0f;
    face.glossAsEllipse = false;
    paintSwitchThumb (g, s.kx, s.cy, s.kr, face);
    paintLamp (g, s, on);
}
