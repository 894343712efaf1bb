// What the deck panel draws itself: the background, the transport dividers, the
// section frames, the pad section, the meter box, the drop highlights, the LIM
// lamp and the siren slot flash. Everything comes from members that resized and
// the timers keep; what lies beneath the controls and changes only with the
// layout and the theme is kept as a picture (panelFace) and copied.
#include "ui/decks/PlayerPanel.h"

#include "ui/look/LearnGlowPictures.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>
#include <tuple>

namespace
{
constexpr juce::uint32 sectionFill = 0x80020604, sectionLine = 0xfff0e6d0, dividerColour = 0x2ef0e6d0;
constexpr juce::uint32 meterLine = 0x47f0e6d0, dropFill = 0x26aaaaaa, dropLine = 0xffaaaaaa;
constexpr juce::uint32 padDropFill = 0x298fe39a, padDropLine = 0xff8fe39a, flashGreen = 0xff22dd66;
constexpr float flashMs = 1100.0f;
constexpr float groundCorner = 6.0f;
// The LIM lamp's radius as a share of its area's height, and its widest glow in radii.
constexpr float lampRadiusShare = 0.285f, lampGlowRadii = 3.2f;

juce::Font sectionTitleFont()
{
    return juce::Font (resolveFontFamily (juce::Font::getDefaultSansSerifFontName()), 9.5f, juce::Font::bold);
}

// The tab over a section's top edge: knocked out of the frame line when the
// section is filled, the title centred in it.
void paintSectionTitle (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, bool knockOut)
{
    const auto font = sectionTitleFont();
    const auto tw = std::ceil (font.getStringWidthFloat (title)) + 10.0f;
    const auto x = (float) area.getX(), y = (float) area.getY();
    if (knockOut)
    {
        g.setColour (Palette::colour (Palette::panel));
        g.fillRect (x + 7.0f, y - 5.5f, juce::jmax (tw - 2.0f, 0.0f), 11.0f);
    }
    g.setFont (font);
    g.setColour (textOnPanel (juce::Colour (sectionLine)).withAlpha ((juce::uint8) 0xd9));
    g.drawText (title, juce::Rectangle<float> (x + 6.0f, y - 5.5f, tw, 11.0f), juce::Justification::centred, false);
}

// A section's fill lies on the bare panel. Where it covers whole pixels the
// result is one colour, so that part is painted opaque (a plain fill, where a
// blend costs several times as much); only the corners are blended.
void fillSectionOnPanel (juce::Graphics& g, juce::Rectangle<int> area, float corner)
{
    const auto panel = Palette::colour (Palette::panel);
    const auto cornerPixels = (int) std::ceil (corner);
    juce::RectangleList<int> whole (area.reduced (cornerPixels, 0));
    whole.add (area.reduced (0, cornerPixels));
    if (! panel.isOpaque() || whole.isEmpty())
    {
        g.setColour (juce::Colour (sectionFill));
        g.fillRoundedRectangle (area.toFloat(), corner);
        return;
    }
    {
        const juce::Graphics::ScopedSaveState saved (g);
        for (const auto& r : whole)
            g.excludeClipRegion (r);
        g.setColour (juce::Colour (sectionFill));
        g.fillRoundedRectangle (area.toFloat(), corner);
    }
    g.setColour (panel.overlaidWith (juce::Colour (sectionFill)));
    g.fillRectList (whole);
}

void paintSectionFrame (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, bool filled)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;
    const auto bounds = area.toFloat();
    if (filled)
    {
        fillSectionOnPanel (g, area, 4.0f);
        g.setColour (juce::Colour (sectionLine).withAlpha (0.5f));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 0.9f);
    }
    if (title.isEmpty() || title == "PITCHBTN" || title == "PITCH")
        return;
    const auto tw = std::ceil (sectionTitleFont().getStringWidthFloat (title)) + 10.0f;
    if (tw > (float) area.getWidth() - 4.0f)
        return;
    paintSectionTitle (g, area, title, filled);
}

void paintSlotBehind (juce::Graphics& g, const juce::Label& label)
{
    if (label.isVisible() && label.getWidth() > 0)
        paintRecessedSlot (g, label.getBounds().toFloat(), 0.08f * (float) label.getWidth(), 1.5f);
}

// A circle of `radius` around the centre, from `colour` there to transparent at its edge.
void paintGlow (juce::Graphics& g, juce::Point<float> centre, juce::uint32 colour, float radius)
{
    const juce::Colour c (colour);
    g.setGradientFill ({ c, centre, c.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true });
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

void paintLitLamp (juce::Graphics& g, juce::Point<float> c, float r)
{
    paintGlow (g, c, 0x38d21403, lampGlowRadii * r);
    paintGlow (g, c, 0x61f02805, 2.2f * r);
    paintGlow (g, c, 0x99ff3c0a, 1.5f * r);
    const auto body = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);
    juce::ColourGradient fill (juce::Colour (0xffff6450), c.x - 0.3f * r, c.y - 0.3f * r, juce::Colour (0xff3c0500),
                               c.x + r, c.y + r, true);
    fill.addColour (0.4, juce::Colour (0xffdc1e14));
    fill.addColour (0.8, juce::Colour (0xffa00f05));
    g.setGradientFill (fill);
    g.fillEllipse (body);
    g.setColour (juce::Colour (0x99b43c00));
    g.drawEllipse (body, 0.6f);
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

// A rounded frame over `area`, filled and outlined 2.5 pixels wide.
void paintHighlight (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill, juce::Colour line)
{
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (line);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 2.5f);
}
}   // namespace

juce::Colour PlayerPanel::delayTitleColour (bool on)
{
    const auto ground = Palette::colour (Palette::panel).overlaidWith (juce::Colour (sectionFill));
    const auto lit = textOnDarkSlot();
    return readableOn (on ? lit : lit.withAlpha (0.45f), ground);
}

juce::RectangleList<int> PlayerPanel::groundCover() const
{
    if (! isVisible() || getWidth() <= 3 || getHeight() <= 3 || getAlpha() < 1.0f || isTransformed()
        || ! Palette::colour (Palette::panel).isOpaque())
        return {};
    const auto cornerPixels = (int) std::ceil (groundCorner);
    juce::RectangleList<int> cover (getLocalBounds().reduced (cornerPixels, 0));
    cover.add (getLocalBounds().reduced (0, cornerPixels));
    return cover;
}

bool PlayerPanel::PanelFaceShown::operator== (const PanelFaceShown& other) const
{
    return std::tie (transportRow, sends, filter, siren, pads, meter, dividerX, slots)
           == std::tie (other.transportRow, other.sends, other.filter, other.siren, other.pads, other.meter,
                        other.dividerX, other.slots);
}

PlayerPanel::PanelFaceShown PlayerPanel::panelFaceShown() const
{
    PanelFaceShown shown;
    shown.transportRow = transportRowArea;
    shown.sends = sendsArea;
    shown.filter = filterArea;
    shown.siren = sirenArea;
    shown.pads = padSectionArea;
    shown.meter = meterArea;
    shown.dividerX = transportDividerX;
    const std::array<const juce::Label*, 3> readouts { &cutoffLabel, &qValueLabel, &pitchValueLabel };
    for (size_t i = 0; i < readouts.size(); ++i)
        if (readouts[i]->isVisible() && readouts[i]->getWidth() > 0)
            shown.slots[i] = readouts[i]->getBounds();
    return shown;
}

void PlayerPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 3 || h <= 3)
        return;
    const auto shown = panelFaceShown();
    const auto changed = ! (shown == panelFaceDrawn);
    panelFaceDrawn = shown;
    panelFace.paint (g, getLocalBounds(), changed, [this] (juce::Graphics& face) { paintPanelFace (face); });

    if (fileDragActive && ! fileDragOverPads && ! anyPadDragOver())
        paintHighlight (g, getLocalBounds().toFloat(), 6.0f, juce::Colour (dropFill), juce::Colour (dropLine));
    paintLimLamp (g);
}

void PlayerPanel::paintPanelFace (juce::Graphics& g) const
{
    g.setColour (Palette::colour (Palette::panel));
    fillRoundedGround (g, getLocalBounds(), groundCorner);

    if (! transportRowArea.isEmpty())
    {
        g.setColour (juce::Colour (dividerColour));
        const auto top = (float) transportRowArea.getY() + 2.0f, bottom = (float) transportRowArea.getBottom() - 2.0f;
        for (const auto x : transportDividerX)
            if (x > 0)
                g.drawLine ((float) x, top, (float) x, bottom, 1.0f);
    }

    paintSectionFrame (g, sendsArea, "SENDS", true);
    paintSectionFrame (g, filterArea, "FILTER", true);
    for (const auto* label : { &cutoffLabel, &qValueLabel, &pitchValueLabel })
        paintSlotBehind (g, *label);
    paintSectionFrame (g, sirenArea, "SIREN", false);
    paintPadSection (g);

    if (! meterArea.isEmpty())
    {
        g.setColour (Palette::colour (Palette::bg));
        fillRoundedGround (g, meterArea, 4.0f);
        g.setColour (juce::Colour (meterLine));
        g.drawRoundedRectangle (meterArea.toFloat().reduced (0.5f), 4.0f, 1.0f);
    }
}

void PlayerPanel::paintPadSection (juce::Graphics& g) const
{
    if (padSectionArea.isEmpty())
        return;
    const auto area = padSectionArea.toFloat();
    fillSectionOnPanel (g, padSectionArea, 4.0f);
    g.setColour (juce::Colour (0x80f0e6d0));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    // Titled even when the section is narrower than its tab.
    paintSectionTitle (g, padSectionArea, "SAMPLES", true);
}

namespace
{
juce::Point<float> lampCentre (juce::Rectangle<float> area, float r) { return { area.getX() + r + 5.0f, area.getCentreY() }; }
}   // namespace

void PlayerPanel::showLimiter (bool lit, bool hot)
{
    if (limLampLit == lit && limLampHot == hot)
        return;
    limLampLit = lit;
    limLampHot = hot;
    // The lamp's halo reaches under the fader beside it.
    const LearnGlowKeeper::ScopedRepaintBesideControls beside;
    repaint (limLampArea());
}

juce::Rectangle<int> PlayerPanel::limLampArea() const
{
    if (masterArea.isEmpty())
        return {};
    const auto area = masterArea.toFloat();
    const auto glow = 2.0f * lampGlowRadii * lampRadiusShare * area.getHeight();
    const auto halo = juce::Rectangle<float> (glow, glow).withCentre (lampCentre (area, lampRadiusShare * area.getHeight()));
    return masterArea.getUnion (halo.getSmallestIntegerContainer().expanded (1));
}

void PlayerPanel::paintLimLamp (juce::Graphics& g) const
{
    if (masterArea.isEmpty())
        return;
    const auto area = masterArea.toFloat();
    const auto r = lampRadiusShare * area.getHeight();
    const auto centre = lampCentre (area, r);
    // Dark, the lamp and its label stay in the master box; only a lit lamp's glow
    // reaches beyond it, over the meter box, which repaints every frame.
    const auto body = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre).expanded (1.0f);
    if (! g.clipRegionIntersects (limLampLit ? limLampArea() : masterArea.getUnion (body.getSmallestIntegerContainer())))
        return;
    if (limLampLit)
        paintLitLamp (g, centre, r);
    else
        paintDarkLamp (g, centre, r);

    g.setFont (makeMonoFont (9.0f, true));
    g.setColour (limLampLit ? juce::Colour (0xffff4444) : readableOn (juce::Colour (0xff555555), Palette::colour (Palette::panel)));
    const auto textX = centre.x + r + 4.0f;
    g.drawText ("LIM", juce::Rectangle<float> (textX, area.getY(), area.getRight() - 2.0f - textX, area.getHeight()),
                juce::Justification::centredLeft, true);
}

bool PlayerPanel::anyPadDragOver() const
{
    for (const auto& pad : padButtons)
        if (pad.fileDragOver)
            return true;
    return false;
}

void PlayerPanel::paintOverChildren (juce::Graphics& g)
{
    if ((fileDragOverPads || anyPadDragOver()) && ! padSectionArea.isEmpty())
        paintHighlight (g, padSectionArea.toFloat(), 6.0f, juce::Colour (padDropFill), juce::Colour (padDropLine));
    paintSirenFlash (g);
}

void PlayerPanel::paintSirenFlash (juce::Graphics& g)
{
    if (flashSlot < 0)
        return;
    const auto now = panelClock();
    if (now >= flashUntilMs)
    {
        flashSlot = -1;
        return;
    }
    if (flashSlot >= (int) sirenSlotButtons.size())
        return;
    const auto& slot = sirenSlotButtons[(size_t) flashSlot];
    if (slot.getWidth() < 5)
        return;
    const auto f = juce::jlimit (0.0f, 1.0f, (float) (flashUntilMs - now) / flashMs);
    const auto pulse = (float) ((std::sin (0.02 * (double) now) * 0.5 + 0.5) * 0.55 + 0.45) * f;
    const juce::Colour green (flashGreen);
    paintHighlight (g, slot.getBounds().toFloat(), 4.0f, green.withAlpha (0.3f * pulse),
                    green.withAlpha (pulse));
}
