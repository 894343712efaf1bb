/*
 * Draws a round lamp with the label LIM inside the master box, glowing red when lit. show() stores
 * the state and tells whether it changed, area() gives the region the lamp can touch, and paint()
 * picks the lit or the dark drawing. area() and paint() each work out the radius and centre from
 * the box and must agree, or the glow would be cut off at the edge of a repaint.
 */
#include "ui/decks/DeckLimLamp.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
// The LIM lamp's radius as a share of its area's height, and its widest glow in radii.
constexpr float lampRadiusShare = 0.285f, lampGlowRadii = 3.2f;

// The lamp's left edge sits 5 pixels inside the area: at height 20 the radius is 5.7 and the
// centre 10.7 from the left.
juce::Point<float> lampCentre (juce::Rectangle<float> area, float r) { return { area.getX() + r + 5.0f, area.getCentreY() }; }

// A circle of `radius` around the centre, from `colour` there to transparent at its edge.
void paintGlow (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, float radius)
{
    // The cast picks withAlpha's 8-bit overload; a plain 0 would be ambiguous with the float one.
    const juce::Colour c (colour);
    g.setGradientFill ({ c, centre, c.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true });
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

void paintLitLamp (juce::Graphics& g, juce::Point<float> c, float r)
{
    // Widest and faintest first, so each smaller, stronger glow builds up on the one before.
    paintGlow (g, c, 0x38d21403, lampGlowRadii * r);
    paintGlow (g, c, 0x61f02805, 2.2f * r);
    paintGlow (g, c, 0x99ff3c0a, 1.5f * r);
    const auto body = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);
    // The gradient is centred up and left of the middle, so the light seems to fall from there.
    juce::ColourGradient fill (juce::Colour (0xffff6450), c.x - 0.3f * r, c.y - 0.3f * r, juce::Colour (0xff3c0500),
                               c.x + r, c.y + r, true);
    fill.addColour (0.4, juce::Colour (0xffdc1e14));
    fill.addColour (0.8, juce::Colour (0xffa00f05));
    g.setGradientFill (fill);
    g.fillEllipse (body);
    g.setColour (juce::Colour (0x99b43c00));
    g.drawEllipse (body, 0.6f);
    // Clear in the middle and amber towards 0.72 r, this adds a warm inner ring that ends at 0.7
    // r.
    g.setGradientFill ({ juce::Colour (0x00ffd050), c, juce::Colour (0x2eff9620), c.translated (0.72f * r, 0.0f), true });
    g.fillEllipse (juce::Rectangle<float> (1.4f * r, 1.4f * r).withCentre (c));
    g.setColour (juce::Colour (0x80ffdc8c));
    g.fillEllipse (c.x - 0.54f * r, c.y - 0.56f * r, 0.56f * r, 0.56f * r);
    g.setColour (juce::Colour (0x73fff5c8));
    g.fillEllipse (c.x - 0.26f * r, c.y - 0.28f * r, 0.24f * r, 0.24f * r);
}

void paintDarkLamp (juce::Graphics& g, juce::Point<float> c, float r)
{
    const auto body = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);
    g.setGradientFill ({ juce::Colour (0xff252220), c.x - 0.3f * r, c.y - 0.3f * r, juce::Colour (0xff020604), c.x + r,
                         c.y + r, true });
    g.fillEllipse (body);
    g.setColour (juce::Colour (0xd9000000));
    g.drawEllipse (body, 0.6f);
    g.setColour (juce::Colour (0x0affffff));
    g.fillEllipse (c.x - 0.54f * r, c.y - 0.56f * r, 0.44f * r, 0.44f * r);
}
}   // namespace

DeckLimLamp::DeckLimLamp (const juce::Rectangle<int>& masterBox) : masterArea (masterBox) {}

bool DeckLimLamp::show (bool nowLit, bool nowHot)
{
    // An unchanged state returns false, so the caller can skip a repaint.
    if (lit == nowLit && hot == nowHot)
        return false;
    lit = nowLit;
    hot = nowHot;
    return true;
}

juce::Rectangle<int> DeckLimLamp::area() const
{
    if (masterArea.isEmpty())
        return {};
    const auto box = masterArea.toFloat();
    // A diameter, not a radius: at height 20 the halo is 36.5 wide and reaches 8.2 above and below
    // the box. Whether the lamp is lit plays no part, so the area also covers a glow that has to
    // be cleared when the lamp goes dark.
    const auto glow = 2.0f * lampGlowRadii * lampRadiusShare * box.getHeight();
    const auto halo = juce::Rectangle<float> (glow, glow).withCentre (lampCentre (box, lampRadiusShare * box.getHeight()));
    return masterArea.getUnion (halo.getSmallestIntegerContainer().expanded (1));
}

void DeckLimLamp::paint (juce::Graphics& g) const
{
    if (masterArea.isEmpty())
        return;
    const auto box = masterArea.toFloat();
    const auto r = lampRadiusShare * box.getHeight();
    const auto centre = lampCentre (box, r);
    // Dark, the lamp and its label stay in the master box; only a lit lamp's glow
    // reaches beyond it, over the meter box, which repaints every frame.
    const auto body = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre).expanded (1.0f);
    if (! g.clipRegionIntersects (lit ? area() : masterArea.getUnion (body.getSmallestIntegerContainer())))
        return;
    if (lit)
        paintLitLamp (g, centre, r);
    else
        paintDarkLamp (g, centre, r);

    g.setFont (makeMonoFont (9.0f, true));
    g.setColour (lit ? juce::Colour (0xffff4444) : readableOn (juce::Colour (0xff555555), Palette::colour (Palette::panel)));
    const auto textX = centre.x + r + 4.0f;
    g.drawText ("LIM", juce::Rectangle<float> (textX, box.getY(), box.getRight() - 2.0f - textX, box.getHeight()),
                juce::Justification::centredLeft, true);
}
