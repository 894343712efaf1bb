/*
 * Keeps the scope's moving state from tick to tick and paints it in layers. tick advances the
 * phase and the histories; paint and paintMini pass that same state to the SirenScope functions,
 * so the open and folded faces show the same moment. The mode picked through the menu table
 * selects the view in both. The still grid is not painted here and has to be on the screen before
 * paint runs. paint also records the badge's area, so badgeArea is up to date only after a paint.
 */
#include "ui/effects/SirenScopeScreen.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/effects/SirenPanelStyle.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr juce::uint32 badgeAccent = 0xff4a9080, lfoTrace = 0xff6fc7b0;


// The scope menu, in its order; a null text is a separator.
struct ScopeMenuItem
{
    // Ids and modes differ (id 1 is mode 0), so a chosen id has to go through this table.
    int id;
    const char* text;
    int mode;
};
constexpr ScopeMenuItem scopeMenuItems[] { { 1, "Pitch over time", SirenScope::pitchOverTime },
                                           { 2, "Scrolling waveform", SirenScope::scrollingWave },
                                           { 3, "Split: wave + pitch", SirenScope::splitWavePitch },
                                           { 5, "Note ladder", SirenScope::noteLadder },
                                           { 0, nullptr, 0 },
                                           { 4, "Classic (original)", SirenScope::classic } };
}   // namespace

void SirenScopeScreen::tick (const SirenDisplayValues& d)
{
    if (d.sounding)
    {
        // About 0.6 Hz plus a little of the LFO's pace, at 20 ticks a second.
        phase += (d.modRate * 0.05f + 0.6f) / 20.0f;
        // At a rate of 5 the step is 0.0425, about 24 ticks a cycle. One subtraction is enough
        // while the step is below 1, that is for rates under 388.
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
    // Called while silent too, since lastGate has to follow the gate for the next gate-on edge to
    // be noticed.
    SirenScope::sample (pitchHistory, levelHistory, lastGate, d);
}

// What moves on the screen, then over it what the two colours mean, the glass
// and the badge (which would otherwise hide under the traces).
void SirenScopeScreen::paint (juce::Graphics& g, const SirenDisplayValues& d)
{
    // The State made here holds references to d and the histories, so it must not be kept beyond
    // the call.
    SirenScope::paintViews (g, area, { d, phase, pitchHistory, levelHistory, mode });
    paintLegend (g);
    glass.paint (g, area, false, [this] (juce::Graphics& onGlass) { paintGlass (onGlass); });
    paintBadge (g);
}

void SirenScopeScreen::paintGlassAhead (juce::Graphics& g)
{
    if (! area.isEmpty())
        glass.paint (g, area, false, [this] (juce::Graphics& onGlass) { paintGlass (onGlass); });
}

void SirenScopeScreen::paintMini (juce::Graphics& g, juce::Rectangle<int> box, const SirenDisplayValues& d) const
{
    SirenScope::paintMini (g, box, { d, phase, pitchHistory, levelHistory, mode });
}

juce::PopupMenu SirenScopeScreen::buildMenu() const
{
    juce::PopupMenu menu;
    for (const auto& item : scopeMenuItems)
    {
        if (item.text == nullptr)
            menu.addSeparator();
        else
            menu.addItem (item.id, item.text, true, mode == item.mode);
    }
    return menu;
}

bool SirenScopeScreen::chooseFromMenu (int id)
{
    // The separator has id 0, which is also what a JUCE menu returns when it is dismissed. Testing
    // the text keeps a dismissed menu from matching the separator and switching to mode 0.
    for (const auto& item : scopeMenuItems)
        if (item.text != nullptr && item.id == id)
        {
            mode = item.mode;
            return true;
        }
    return false;
}

void SirenScopeScreen::paintLegend (juce::Graphics& g)
{
    const auto s = area.toFloat();
    g.setFont (makeUiFont (9.0f, true));
    // On the scope's screen, dark green in every theme, under the glass's lines.
    const juce::Colour screen (0xff07210eu);
    g.setColour (readableOn (sirenstyle::paletteColour (Palette::green, 0.9f), screen, thinTypeRatio));
    g.drawText ("PITCH", juce::Rectangle<float> (s.getX() + 6, s.getY() + 3, 40, 12), juce::Justification::centredLeft, false);
    g.setColour (readableOn (sirenstyle::colour (lfoTrace, 0.9f), screen, thinTypeRatio));
    g.drawText ("LFO", juce::Rectangle<float> (s.getX() + 48, s.getY() + 3, 30, 12), juce::Justification::centredLeft, false);
}

// The glass over the scope screen: a dark line every third row, darker towards
// the top and bottom, a faint glow in the middle. The rows are painted one
// solid row at a time.
void SirenScopeScreen::paintGlass (juce::Graphics& g)
{
    const auto s = area.toFloat();
    const auto band = 0.35f * s.getHeight();
    constexpr float shadeAlpha = (float) 0x55 / 255.0f, scanLineAlpha = 0.1f;
    for (int row = 0; row < area.getHeight(); ++row)
    {
        const auto middle = (float) row + 0.5f;
        const auto shade = shadeAlpha * juce::jmax (0.0f, 1.0f - juce::jmin (middle, s.getHeight() - middle) / band);
        const auto scan = row % 3 == 0 ? scanLineAlpha : 0.0f;
        // Combines the two darkenings as if one lay over the other. At height 100, row 0 has a
        // shade of about 0.329 and a scan line of 0.1, which gives 1 - 0.671 * 0.9, about 0.396.
        // Row 50 has neither and is skipped.
        const auto alpha = 1.0f - (1.0f - shade) * (1.0f - scan);
        if (alpha <= 0.0f)
            continue;
        g.setColour (juce::Colours::black.withAlpha (alpha));
        g.fillRect (area.getX(), area.getY() + row, area.getWidth(), 1);
    }
    // Radial from the centre to the top left corner, so the glow has faded out completely only at
    // the corners.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x186fc7b0u), s.getCentreX(), s.getCentreY(), juce::Colour (0x00000000u),
                                             s.getX(), s.getY(), true));
    g.fillRect (s);
}

void SirenScopeScreen::paintBadge (juce::Graphics& g)
{
    const auto font = makeUiFont (10.0f, true);
    const auto frame = area.expanded (2).toFloat();
    const auto textWidth = font.getStringWidthFloat ("SCOPE");
    // The 25 is 7 px before the text, 5 between text and triangle, 6 for the triangle and 7 after
    // it. On a narrow frame the badge shrinks, but not below 0.
    const auto w = juce::jmax (0.0f, juce::jmin (textWidth + 25.0f, frame.getWidth() - 4.0f));
    const juce::Rectangle<float> badge (frame.getCentreX() - w / 2, frame.getY() - 5.0f, w, 13.0f);
    // Rounded outwards, so the area for the press covers every pixel the badge touches.
    badgeArea = badge.getSmallestIntegerContainer();
    sirenstyle::fillRounded (g, badge, 3.5f, sirenstyle::paletteColour (Palette::panel));
    sirenstyle::outlineRounded (g, badge, 3.5f, 0.9f, sirenstyle::colour (badgeAccent, 0.6f));

    const auto textX = badge.getX() + 7.0f;
    g.setColour (sirenstyle::paletteColour (Palette::green));
    g.setFont (font);
    g.drawText ("SCOPE", juce::Rectangle<float> (textX, badge.getY(), textWidth + 1.0f, badge.getHeight()),
                juce::Justification::centredLeft, false);
    const auto tx = textX + textWidth + 5.0f, ty = badge.getCentreY() - 2.25f;
    juce::Path triangle;
    triangle.addTriangle (tx, ty, tx + 6.0f, ty, tx + 3.0f, ty + 4.5f);
    g.fillPath (triangle);
}
