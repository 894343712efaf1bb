// The equaliser's PARAMETRIC / GRAPHIC lever: a dark track with "P" and "G",
// a cream thumb at the chosen end and a lamp beside each end.

#include "ui/effects/EQPanel.h"

#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

namespace
{
// The lever's lamps glow wider than the other levers' and sit darker when off.
constexpr LampStyle eqLamp { 3.5f, 2.25f, 0xff020604 };
}   // namespace

void EQPanel::EQModeSwitch::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto th = 0.6f * h, r = th / 2.0f;
    const auto lr = std::max (0.0667f * h, 2.5f), gap = 0.2167f * h;
    const auto tx = 2.0f * lr + gap + 6.0f, tw = w - 2.0f * (2.0f * lr + gap + 4.0f) - 4.0f;
    const auto ty = (h - th) / 2.0f, cy = ty + r;
    const auto kr = r - 3.0f;
    if (tw <= 0.0f || kr <= 0.0f)
        return;
    const auto kx = isGraphic ? tx + tw - kr - 4.0f : tx + kr + 4.0f;

    g.setColour (juce::Colour (0x8c000000u));
    g.fillRoundedRectangle (tx - 1.0f, ty + 2.0f, tw + 2.0f, th, r + 1.0f);
    juce::ColourGradient track (juce::Colour (0xff141210u), 0.0f, ty, juce::Colour (0xff181614u), 0.0f, ty + th, false);
    track.addColour (0.45, juce::Colour (0xff0c0b09u));
    g.setGradientFill (track);
    g.fillRoundedRectangle (tx, ty, tw, th, r);

    g.setFont (makeMonoFont (std::max (0.44f * th, 6.5f), true));
    const auto letterWidth = (int) (2.0f * kr + 5.0f);
    // The side the lever is at reads brighter; the other still reads.
    const juce::Colour lit (0xd9a09682u), unlit = readableOn (juce::Colour (0x4d2c2822u), juce::Colour (0xff0c0b09u));
    g.setColour (isGraphic ? unlit : lit);
    g.drawText ("P", (int) tx, (int) ty, letterWidth, (int) th, juce::Justification::centred);
    g.setColour (isGraphic ? lit : unlit);
    g.drawText ("G", (int) (tx + tw - 2.0f * kr - 5.0f), (int) ty, letterWidth, (int) th, juce::Justification::centred);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (tx + 0.5f, ty + 0.5f, tw - 1.0f, th - 1.0f, r - 0.5f, 1.0f);
    paintSwitchThumb (g, kx, cy, kr, {});
    paintSwitchLamp (g, tx - gap - lr, cy, lr, ! isGraphic, eqLamp);
    paintSwitchLamp (g, tx + tw + gap + lr, cy, lr, isGraphic, eqLamp);
}

void EQPanel::EQModeSwitch::mouseDown (const juce::MouseEvent&)
{
    isGraphic = ! isGraphic;
    if (onChange)
        onChange (isGraphic);
    repaint();
}
