/*
 * Paints the compact player's face from the positions that the layout has already set. The
 * background and outline go down first, then the parts are drawn over them, some by this component
 * and others by the part objects themselves. Painting changes no layout state, so the tops of the
 * sections must be up to date before it runs.
 */
#include "ui/playlist/CompactPlayerComponent.h"

#include "ui/look/Palette.h"
#include "ui/playlist/CompactPlayerPainters.h"

void CompactPlayerComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (compactBackgroundColour));
    g.setColour (Palette::colour (Palette::accent).withAlpha (0.28f));
    g.drawRect (getLocalBounds().toFloat(), 1.2f);

    // Each part only where the window asked for a repaint: a tick that moved
    // the meter paints the meter, not the logo and the preset box.
    if (g.clipRegionIntersects ({ 0, 0, w, juce::jmin (h, 32) }))
        paintHeader (g, w, h);
    // The margin makes a repaint that touches only the 3 pixels around the display draw the screen
    // too.
    if (g.clipRegionIntersects (display.area.expanded (3)))
        display.paintScreen (g);
    if (g.clipRegionIntersects (display.meterArea.expanded (3, 2)))
        display.paintMeter (g);
    if (g.clipRegionIntersects (sirenTrace.area))
        sirenTrace.paint (g);
    if (g.clipRegionIntersects (volume.paintedArea()))
        volume.paint (g);
    if (g.clipRegionIntersects (eqPresets.nameArea))
        eqPresets.paintNameBox (g);
    // Drawn without a clip test of its own; what falls outside the repainted region is cut off by
    // the graphics context.
    paintSectionDecor (g, w);
}

void CompactPlayerComponent::paintHeader (juce::Graphics& g, int w, int h) const
{
    const int hh = juce::jmin (h, 32);
    g.setColour (Palette::colour (Palette::panel));
    g.fillRect (0, 0, w, hh);
    g.setColour (Palette::colour (Palette::border));
    g.fillRect (0, hh - 1, w, 1);
    if (! logo.isValid())
        return;

    // Two pieces of the logo are cut out by fractions of its size, so the same cuts fit an image
    // of another resolution with the same design.
    const int iw = logo.getWidth(), ih = logo.getHeight();
    const juce::Rectangle<int> cropA (int (0.0851 * iw), int (0.202 * ih), int (0.295 * iw), int (0.561 * ih));
    const juce::Rectangle<int> cropB (int (0.4743 * iw), int (0.334 * ih), int (0.4792 * iw), int (0.334 * ih));
    // In a full 32-pixel header, a is 15 and b is 17, which puts the pieces at y 9 and 8. Widths
    // follow from the crop's shape: a crop of 300 by 200 drawn 15 high is 22 wide. The jmax guards
    // the division when a tiny image gives a crop of no height.
    const int a = int ((hh - 4) * 0.561), b = int (a * 1.15);
    const juce::Rectangle<int> placeA (juce::jmin (w, 10), hh / 2 - a / 2,
                                       int (cropA.getWidth() * a / juce::jmax (cropA.getHeight(), 1)), a);
    const juce::Rectangle<int> placeB (placeA.getRight() + 6, hh / 2 - b / 2,
                                       int (cropB.getWidth() * b / juce::jmax (cropB.getHeight(), 1)), b);
    // The crops were measured on `logo` but are taken from this image, so the two must have the
    // same pixel size.
    const auto& shown = headerLogo.on (Palette::colour (Palette::panel));
    g.drawImage (shown.getClippedImage (cropA), placeA.toFloat(), juce::RectanglePlacement::centred);
    g.drawImage (shown.getClippedImage (cropB), placeB.toFloat(), juce::RectanglePlacement::centred);
}

// The rule and captions of the crossover and pads section, and the playlist's ground.
void CompactPlayerComponent::paintSectionDecor (juce::Graphics& g, int w) const
{
    const auto border = Palette::colour (Palette::border);
    if (crossoverPadsShown)
    {
        g.setColour (border);
        g.fillRect (6, crossoverTop, w - 12, 1);
        CompactPlayerPainters::paintSectionHeader (g, "CROSSOVER  KILL", crossoverTop + 2);
        CompactPlayerPainters::paintFadingDivider (g, crossoverTop + 44, w);
        // Every offset here counts from crossoverTop, so the section moves as one block.
        CompactPlayerPainters::paintSwitchLabel (g, "LINK PAIRS", (w - 120) / 2, crossoverTop + 51);
        CompactPlayerPainters::paintFadingDivider (g, crossoverTop + 68, w);
        CompactPlayerPainters::paintSectionHeader (g, "SAMPLE PADS", crossoverTop + 74);
    }
    if (playlistShown)
    {
        g.setColour (Palette::colour (Palette::panel));
        // The panel is laid out 4 pixels down and 232 high, which leaves a 4-pixel margin above
        // and below within these 240.
        g.fillRect (0, playlistTop, w, 240);
        g.setColour (border);
        g.fillRect (4, playlistTop, w - 8, 1);
    }
}
