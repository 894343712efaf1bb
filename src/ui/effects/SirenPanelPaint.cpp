// The siren panel's surface: background, section boxes and their labels, the
// scope's frame, glass and badge, and over the controls the gate lamps and the
// stored-slot confirmation.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/DarkFillText.h"
#include "ui/effects/SirenScope.h"
#include "ui/look/KeptPictures.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/effects/SirenPanelStyle.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr juce::uint32 sectionFill = 0xff020604, sectionAccent = 0xff4a9080;
constexpr juce::uint32 sirenRed = 0xffe5201c, sirenRedDark = 0xff7a0e0a, flashGreen = 0xff22dd66, tabOutline = 0xffaaaaaa;

using sirenstyle::colour;
using sirenstyle::fillRounded;
using sirenstyle::outlineRounded;
using sirenstyle::paletteColour;

// A round lamp with a highlight up and to the left when lit, a faint ring when not.
void paintLamp (juce::Graphics& g, juce::Point<float> centre, bool lit, juce::Colour litColour, juce::Colour highlight,
                juce::Colour unlitColour, juce::Colour ring)
{
    constexpr float diameter = 9.0f, highlightDiameter = 3.6f;
    const auto disc = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    g.setColour (lit ? litColour : unlitColour);
    g.fillEllipse (disc);
    if (lit)
    {
        g.setColour (highlight);
        g.fillEllipse (juce::Rectangle<float> (highlightDiameter, highlightDiameter).withCentre (centre.translated (-1.5f, -1.5f)));
    }
    else
    {
        g.setColour (ring);
        g.drawEllipse (disc, 0.7f);
    }
}

// A knob of 60 x 80 glows over 66 x 72 around its centre. paintGlow fills this area and
// paintKnobGlows tests it against the scope, so the two must keep sharing it.
juce::Rectangle<float> glowArea (const juce::Component& knob)
{
    const auto b = knob.getBounds().toFloat();
    return juce::Rectangle<float> (1.1f * b.getWidth(), 0.9f * b.getHeight()).withCentre (b.getCentre());
}

void paintGlow (juce::Graphics& g, const juce::Component& knob, juce::uint8 centreAlpha)
{
    if (knob.getWidth() <= 9)
        return;
    const auto b = knob.getBounds().toFloat();
    const auto glow = glowArea (knob);
    // The gradient runs out at the knob's bottom edge and ends in the same orange at alpha 0, so
    // it thins out without turning dark. A 60 x 80 knob has radius 40, and the ellipse, 33 by 36
    // from its centre, cuts off the last faint part.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffff9800).withAlpha (centreAlpha), b.getCentreX(), b.getCentreY(),
                                             juce::Colour (0x00ff9800u), b.getCentreX(), b.getBottom(), true));
    g.fillEllipse (glow);
}
}   // namespace

void SirenPanel::paint (juce::Graphics& g)
{
    if (getWidth() < 8 || getHeight() < 8)
        return;
    // Read once, so the still face, the scope and the glows of one pass agree on the gate.
    const auto d = readSirenDisplay (siren);
    paintStillFace (g, d.gateOpen);
    if (expanded && ! scope.area.isEmpty())
        scope.paint (g, d);
    else
        scope.badgeArea = {};
    // These glows overlap the scope and must go over what it has just drawn; the others are
    // already part of the still face.
    if (expanded && d.gateOpen)
        paintKnobGlows (g, true);
    if (! expanded && ! miniScopeArea.isEmpty())
        scope.paintMini (g, miniScopeArea, d);
}

void SirenPanel::paintStillFace (juce::Graphics& g, bool gateOpen)
{
    // Pictures 0 and 1 are the collapsed face with the gate shut and open, 2 and 3 the expanded
    // one. The callback captures gateOpen by value, so what it draws matches the picture chosen
    // here.
    const auto face = (expanded ? 2u : 0u) + (gateOpen ? 1u : 0u);
    stillFaces[face].paint (g, getLocalBounds(), false, [this, gateOpen] (juce::Graphics& f) { drawStillFace (f, gateOpen); });
}

// In the order the layers stack; the scope's traces, legend, glass and badge
// go over the grid afterwards, and nothing here reaches into them.
void SirenPanel::drawStillFace (juce::Graphics& g, bool gateOpen)
{
    paintBackground (g, gateOpen);
    if (expanded)
    {
        paintSectionBoxes (g);
        paintSubLabels (g);
        paintScopeFrame (g);
    }
    PanelFrameStyle style;
    style.expanded = expanded;
    paintExpandIndicator (g, *this, style);
    if (expanded)
    {
        paintGateBackdropAndGroove (g);
        SirenScope::paintGraticule (g, scope.area);
        if (gateOpen)
            paintKnobGlows (g, false);
    }
    else
    {
        paintMiniScopeBox (g);
    }
}

void SirenPanel::paintOpenFaceAhead (juce::Rectangle<int> open)
{
    if (expanded)
        return;
    // The first callback flips expanded for the open layout, so paintStillFace with a shut gate
    // goes to picture 2, the one an opened panel uses while no sound is gated.
    BuildAhead::whileLaidOutOpen (
        *this, open, [this] (bool opened) { expanded = opened; }, [this] { BuildAhead::paintAtWindowScale (*this, getWidth(), getHeight(), [this] (juce::Graphics& g) {
                                                                               paintStillFace (g, false);
                                                                               scope.paintGlassAhead (g);
                                                                           }); });
}

void SirenPanel::paintOverChildren (juce::Graphics& g)
{
    if (! expanded || getWidth() < 8 || getHeight() < 8)
        return;
    // Child components are drawn after paint, so lamps painted there would vanish under the
    // TRIGGER and HOLD buttons. The values are read afresh here and may be newer than those paint
    // used.
    paintLamps (g, readSirenDisplay (siren));
    paintSlotFlash (g);
}

// The panel2-to-bg gradient with a faint dark line on every second row, painted
// as one solid row at a time (a sixth of the cost of a gradient fill), the
// rows shortened at the top and bottom to round the corners.
void SirenPanel::paintBackground (juce::Graphics& g, bool gateOpen)
{
    constexpr float corner = 5.0f, scanLineAlpha = 0.028f;
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto top = paletteColour (Palette::panel2), bottom = paletteColour (Palette::bg);
    for (int y = 0; y < getHeight(); ++y)
    {
        const auto middle = (float) y + 0.5f;
        auto c = top.interpolatedWith (bottom, middle / h);
        // Black takes the row's own alpha, so the blend darkens the line and leaves its opacity
        // alone.
        if (y % 2 == 0)
            c = c.interpolatedWith (juce::Colours::black.withAlpha (c.getFloatAlpha()), scanLineAlpha);
        // How far the row's middle lies inside the corner band, then the circle's inset at that
        // depth. Row 0 has middle 0.5, fromEdge 4.5 and an inset of 5 - sqrt (25 - 20.25), about
        // 2.8 px. From row 5 on fromEdge is 0 and rows span the full width until the bottom five.
        const auto fromEdge = juce::jmax (0.0f, corner - juce::jmin (middle, h - middle));
        const auto inset = corner - std::sqrt (juce::jmax (0.0f, corner * corner - fromEdge * fromEdge));
        g.setColour (c);
        g.fillRect (juce::Rectangle<float> (inset, (float) y, juce::jmax (0.0f, w - 2.0f * inset), 1.0f));
    }

    outlineRounded (g, bounds.reduced (0.5f), 5.0f, 1.0f, paletteColour (Palette::border));
    if (gateOpen)
        outlineRounded (g, bounds.reduced (1.0f), 5.0f, 1.5f, paletteColour (Palette::green, 0.25f));

    // The stripe fades to 0.4 of its top alpha: 0.85 to 0.34 with the gate open, 0.3 to 0.12 with
    // it shut.
    const auto stripeAlpha = gateOpen ? 0.85f : 0.3f;
    const juce::Rectangle<float> stripe (2.0f, 6.0f, 4.0f, juce::jmax (0.0f, h - 12.0f));
    g.setGradientFill (juce::ColourGradient::vertical (colour (sirenRed, stripeAlpha), stripe.getY(),
                                                       colour (sirenRedDark, 0.4f * stripeAlpha), stripe.getBottom()));
    g.fillRoundedRectangle (stripe, 2.0f);

    g.setColour (paletteColour (Palette::text));
    g.setFont (makeHeaderFont());
    g.drawText ("DUB SIREN", juce::Rectangle<float> (12.0f, 4.0f, 130.0f, 22.0f), juce::Justification::centredLeft, false);
}

void SirenPanel::paintSectionBoxes (juce::Graphics& g)
{
    struct Section
    {
        const juce::Rectangle<int>& box;
        const char* title;
        juce::Colour outline;
    };
    const Section sections[] { { oscillatorBox, "OSCILLATOR", paletteColour (Palette::text, 0.28f) },
                               { lfoBox, "LFO", colour (sectionAccent, 0.6f) },
                               { echoBox, "DELAY", paletteColour (Palette::text, 0.28f) },
                               { effectsBox, "EFFECTS", paletteColour (Palette::text, 0.28f) } };
    const auto tabFont = makeUiFont (10.0f, true);
    for (const auto& s : sections)
    {
        // An empty box would still get a tab, whose width comes from its title.
        if (s.box.isEmpty())
            continue;
        const auto box = s.box.toFloat();
        fillRounded (g, box, 4.0f, colour (sectionFill));
        outlineRounded (g, box, 4.0f, 1.0f, s.outline);
        // The 14 px tab straddles the box's top edge, 7 px on either side. Boxes start at y 38 and
        // the header row ends at 28, so the tab's top at 31 stays clear of the header.
        const juce::Rectangle<float> tab (box.getX() + 12.0f, box.getY() - 7.0f, tabFont.getStringWidthFloat (s.title) + 16.0f, 14.0f);
        fillRounded (g, tab, 3.5f, paletteColour (Palette::panel));
        outlineRounded (g, tab, 3.5f, 0.9f, colour (tabOutline, 0.7f));
        g.setColour (paletteColour (Palette::text));
        g.setFont (tabFont);
        g.drawText (s.title, tab, juce::Justification::centred, false);
    }
}

void SirenPanel::paintSubLabels (juce::Graphics& g)
{
    g.setFont (makeUiFont (8.5f, true));
    // The text area is 12 px high and ends 1 px above its buttons. left and right come from the
    // buttons themselves, so a label follows a squeezed row, and jmax keeps its width from going
    // negative.
    auto label = [&g] (const char* text, int left, int right, int buttonTop, juce::Colour c) {
        g.setColour (c);
        g.drawText (text, juce::Rectangle<int> (left, buttonTop - 13, juce::jmax (0, right - left), 12), juce::Justification::centred,
                    false);
    };
    auto separator = [&g] (const juce::Rectangle<int>& box, int rowBottom, juce::Colour c) {
        g.setColour (c);
        g.fillRect (juce::Rectangle<int> (box.getX() + 8, rowBottom + 3, juce::jmax (0, box.getWidth() - 16), 1));
    };

    const auto& firstWave = *shapes.waveButtons[0];
    if (! oscillatorBox.isEmpty())
    {
        // SUB closes the wave row. When it has no width left, its edge says nothing about the row,
        // so the end is set 120 px past the first button, near the 124 px of a full row.
        const auto right = shapes.subButton->getWidth() > 0 ? shapes.subButton->getRight() : firstWave.getRight() + 120;
        label ("WAVE SHAPE", firstWave.getX(), right, firstWave.getY(), textOnDarkFill().withMultipliedAlpha (0.3f));
        separator (oscillatorBox, firstWave.getBottom(), textOnDarkFill().withMultipliedAlpha (0.1f));
    }
    if (! lfoBox.isEmpty())
    {
        const auto& firstShape = *shapes.lfoShapeButtons[0];
        const auto accent = colour (sectionAccent, 0.7f);
        label ("WAVE", firstShape.getX(), shapes.lfoShapeButtons[3]->getRight(), firstShape.getY(), accent);
        label ("MODULATES", shapes.modPitchButton.getX(), shapes.modAmpButton.getRight(), shapes.modPitchButton.getY(), accent);
        separator (lfoBox, firstShape.getBottom(), colour (sectionAccent, 0.15f));
    }
}

void SirenPanel::paintScopeFrame (juce::Graphics& g)
{
    if (scope.area.isEmpty())
        return;
    const auto frame = scope.area.expanded (2).toFloat();
    fillRounded (g, frame, 4.0f, colour (sectionFill));
    outlineRounded (g, frame, 4.0f, 1.0f, colour (sectionAccent, 0.4f));
}

void SirenPanel::paintGateBackdropAndGroove (juce::Graphics& g)
{
    const auto gates = triggerButton.getBounds().getUnion (holdButton.getBounds()).expanded (1).toFloat();
    fillRounded (g, gates, 2.0f, colour (0xffdd6644, 0.05f));

    // The groove lies in the 8 px left of the scope, from 5 to 2.7 px before it, and so misses the
    // frame, which starts 2 px before it. A default, empty area has x 0 and gets no groove.
    if (scope.area.getX() > 20)
    {
        const auto x = (float) scope.area.getX() - 5.0f, h = (float) getHeight();
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillRect (juce::Rectangle<float> (x, 0.08f * h, 1.5f, 0.84f * h));
        g.setColour (colour (0xffe8dcc8, 0.1f));
        g.fillRect (juce::Rectangle<float> (x + 1.5f, 0.08f * h, 0.8f, 0.84f * h));
    }
}

void SirenPanel::paintLamps (juce::Graphics& g, const SirenDisplayValues& d)
{
    auto lampCentre = [] (const juce::Component& b) {
        return juce::Point<float> ((float) b.getRight() - 10.0f, (float) b.getY() + 8.0f);
    };
    if (triggerButton.getWidth() > 0)
        paintLamp (g, lampCentre (triggerButton), d.gateOpen, colour (0xffff6644), colour (0xffffccaa, 0.9f), colour (0xff3a1810),
                   colour (0xffcc2020, 0.4f));
    // This lamp follows the latch while TRIGGER's follows the gate, so the two can differ.
    if (holdButton.getWidth() > 0)
    {
        outlineRounded (g, holdButton.getBounds().toFloat(), 4.0f, 1.0f, paletteColour (Palette::border).withAlpha ((juce::uint8) 0x80));
        paintLamp (g, lampCentre (holdButton), controls.holdLatched, colour (0xffff9800), colour (0xffffe0b0, 0.9f), colour (0xff2a2010),
                   paletteColour (Palette::border, 0.4f));
    }
}

void SirenPanel::paintKnobGlows (juce::Graphics& g, bool reachingTheScope)
{
    // The frame, and the badge standing 5 px above it.
    const auto screen = scope.area.isEmpty() ? juce::Rectangle<float>() : scope.area.expanded (2, 7).toFloat();
    auto glow = [&] (const juce::Component& knob, juce::uint8 centreAlpha) {
        // Between them, the calls with false and true paint each glow once: those clear of the
        // scope into the still face, those touching it over the scope. Painting one in both would
        // brighten it twice. With no scope, screen is empty, intersects is false and the glows go
        // to the still face.
        if (glowArea (knob).intersects (screen) == reachingTheScope)
            paintGlow (g, knob, centreAlpha);
    };
    for (auto* knob : { pitchKnob.get(), modRateKnob.get(), modDepthKnob.get(), toneKnob.get() })
        glow (*knob, 0x13);
    for (auto* knob : { delaySendKnob.get(), reverbSendKnob.get(), outputKnob.get() })
        glow (*knob, 0x15);
}

void SirenPanel::paintSlotFlash (juce::Graphics& g)
{
    const auto flashSlot = controls.flashingSlot();
    if (flashSlot < 0)
        return;
    const auto now = controls.millisecondClock();
    const auto fade = controls.flashRemaining();
    const auto remaining = fade * static_cast<float> (SirenControls::flashMs);
    // The sine is mapped to 0..1 and then to 0.45..1, so the beat alone does not blink the flash
    // fully off; fade does that. At 0.018 radians per millisecond one beat lasts about 349 ms.
    const auto pulse = ((std::sin ((float) now * 0.018f) * 0.5f + 0.5f) * 0.55f + 0.45f) * fade;
    const auto& button = setSlotButtons[(size_t) flashSlot];
    // A button squeezed to 4 px or less gets no outline, but the message below still names the
    // slot.
    if (button.getWidth() > 4)
    {
        fillRounded (g, button.getBounds().toFloat(), 4.0f, colour (flashGreen, pulse * 0.25f));
        outlineRounded (g, button.getBounds().toFloat(), 4.0f, 2.5f, colour (flashGreen, pulse));
    }

    const auto text = "S" + juce::String (flashSlot + 1) + "  ASSIGNED";
    const auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 13.0f, juce::Font::bold);
    const auto w = juce::jmax (std::ceil (font.getStringWidthFloat (text)) + 34.0f, 120.0f);
    const juce::Rectangle<float> toast ((float) getWidth() / 2 - w / 2, (float) getHeight() - 38.0f, w, 28.0f);
    // The message stays at full strength until 350 ms remain, then fades in a straight line: at
    // 175 ms t is 0.5 and the fill has alpha 0.46.
    const auto t = juce::jlimit (0.0f, 1.0f, remaining / 350.0f);
    fillRounded (g, toast, 7.0f, colour (0xff0e1a0e, t * 0.92f));
    outlineRounded (g, toast, 7.0f, 1.5f, colour (flashGreen, t * 0.9f));
    g.setColour (juce::Colours::white.withAlpha (t));
    g.setFont (font);
    g.drawText (text, toast, juce::Justification::centred, false);
}

void SirenPanel::paintMiniScopeBox (juce::Graphics& g)
{
    // This box belongs to the still face; paint draws the trace over it, under the same test for
    // an empty area.
    if (miniScopeArea.isEmpty())
        return;
    const auto box = miniScopeArea.toFloat();
    fillRounded (g, box, 4.0f, colour (sectionFill));
    outlineRounded (g, box, 4.0f, 1.0f, colour (sectionAccent, 0.4f));
}
