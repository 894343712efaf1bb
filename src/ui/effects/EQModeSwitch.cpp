// The equaliser's PARAMETRIC / GRAPHIC lever: a dark track with "P" and "G",
// a cream thumb at the chosen end and a lamp beside each end.

#include "ui/effects/EQPanel.h"

#include "ui/look/SharedPainters.h"

namespace
{
void fillRadial (juce::Graphics& g, float cx, float cy, float radius, juce::uint32 centreColour)
{
    const juce::Colour inner (centreColour);
    g.setGradientFill (juce::ColourGradient (inner, cx, cy, inner.withAlpha (0.0f), cx + radius, cy, true));
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

void drawEqSwitchLamp (juce::Graphics& g, float cx, float cy, float r, bool lit)
{
    if (lit)
    {
        fillRadial (g, cx, cy, 3.5f * r, 0x3ddc5005);
        fillRadial (g, cx, cy, 2.25f * r, 0x85ff6408);
    }
    juce::ColourGradient body (juce::Colour (lit ? 0xffffa032u : 0xff1e1c18u), cx - 0.3f * r, cy - 0.3f * r,
                               juce::Colour (lit ? 0xff5a1600u : 0xff020604u), cx + 0.95f * r, cy + 0.95f * r, true);
    body.addColour (0.5, juce::Colour (lit ? 0xffdc5005u : 0xff141210u));
    g.setGradientFill (body);
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xd9000000u));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 0.5f);
    if (lit)
    {
        g.setColour (juce::Colour (0x61ffd278u));
        g.fillEllipse (cx - 0.58f * r, cy - 0.6f * r, 0.6f * r, 0.6f * r);
    }
}

void drawThumb (juce::Graphics& g, float kx, float cy, float kr)
{
    const juce::Rectangle<float> thumb (kx - kr, cy - kr, 2.0f * kr, 2.0f * kr);
    g.setColour (juce::Colour (0x66000000u));
    g.fillEllipse (thumb.translated (0.0f, 1.5f));

    juce::ColourGradient face (juce::Colour (0xffe8dcc8u), kx - 0.25f * kr, cy - 0.28f * kr, juce::Colour (0xffaaaaaau),
                               kx, cy, true);
    face.addColour (0.45, juce::Colour (0xffe8dcc8u));
    face.addColour (0.78, juce::Colour (0xffe8dcc8u));
    g.setGradientFill (face);
    g.fillEllipse (thumb);
    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path circle;
        circle.addEllipse (thumb);
        g.reduceClipRegion (circle);
        juce::ColourGradient gloss (juce::Colour (0x8cffffffu), kx - 0.3f * kr, cy - 0.32f * kr, juce::Colour (0x00ffffffu),
                                    kx - 0.1f * kr, cy - 0.1f * kr, true);
        gloss.addColour (0.4, juce::Colour (0x1effffffu));
        g.setGradientFill (gloss);
        g.fillEllipse (thumb);
    }
    g.setColour (juce::Colour (0x59000000u));
    g.drawEllipse (thumb, 1.0f);
}
} // namespace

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
    g.setColour (juce::Colour (isGraphic ? 0x4d2c2822u : 0x99a09682u));
    g.drawText ("P", (int) tx, (int) ty, letterWidth, (int) th, juce::Justification::centred);
    g.setColour (juce::Colour (isGraphic ? 0x99a09682u : 0x4d2c2822u));
    g.drawText ("G", (int) (tx + tw - 2.0f * kr - 5.0f), (int) ty, letterWidth, (int) th, juce::Justification::centred);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (tx + 0.5f, ty + 0.5f, tw - 1.0f, th - 1.0f, r - 0.5f, 1.0f);
    drawThumb (g, kx, cy, kr);
    drawEqSwitchLamp (g, tx - gap - lr, cy, lr, ! isGraphic);
    drawEqSwitchLamp (g, tx + tw + gap + lr, cy, lr, isGraphic);
}

void EQPanel::EQModeSwitch::mouseDown (const juce::MouseEvent&)
{
    isGraphic = ! isGraphic;
    if (onChange)
        onChange (isGraphic);
    repaint();
}
