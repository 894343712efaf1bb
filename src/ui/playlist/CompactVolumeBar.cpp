/*
 * Shows the master gain as a percentage and a bar, and turns a horizontal position into a new
 * gain. A press does not change anything drawn here directly: setFrom() hands the value to the
 * master's controls, their notice marks the areas for repainting, and paint() then reads the gain
 * from the engine's atomic.
 */
#include "ui/playlist/CompactVolumeBar.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/CompactPlayerPainters.h"

#include <cmath>

using juce::Colour;
using CompactPlayerPainters::readableOnBackground;

CompactVolumeBar::CompactVolumeBar (MasterControls& m, const std::atomic<float>& g, juce::Component& p)
    : master (m), gain (g), player (p)
{
    master.addListener (this);
}

// The listener is taken off here, since the controls outlive the bar and would otherwise call a
// destroyed object.
CompactVolumeBar::~CompactVolumeBar() { master.removeListener (this); }

// A row 200 wide and 24 high gives a label of 54, a gap of 6 and a bar 140 wide and 16 high.
void CompactVolumeBar::layOut (juce::Rectangle<int> row)
{
    labelArea = row.removeFromLeft (54);
    row.removeFromLeft (6);
    area = row.reduced (0, 4);
}

void CompactVolumeBar::masterChanged (const MasterControls&)
{
    player.repaint (labelArea);
    player.repaint (area.expanded (3));
}

// With the bar starting at 60 and 140 wide, x = 130 sets 0.5. The width test prevents a division
// by zero before the bar is laid out.
void CompactVolumeBar::setFrom (int x)
{
    if (area.getWidth() < 1)
        return;
    // The master's controls tell this bar (masterChanged), which repaints it.
    master.setMasterGain (static_cast<float> (x - area.getX()) / static_cast<float> (area.getWidth()));
}

void CompactVolumeBar::paint (juce::Graphics& g) const
{
    if (area.isEmpty())
        return;
    const float rawGain = gain.load();
    // Only the drawing is limited: a gain of 1.5 shows as 100%, and one that is not finite as 0%.
    const float v = std::isfinite (rawGain) ? juce::jlimit (0.0f, 1.0f, rawGain) : 0.0f;
    auto label = labelArea;
    g.setColour (readableOnBackground (Palette::colour (Palette::textdim)));
    g.setFont (makeUiFont (8.5f, true).withExtraKerningFactor (0.1f));
    g.drawText ("VOL", label.removeFromLeft (26), juce::Justification::centredLeft, false);
    g.setColour (readableOnBackground (Palette::colour (Palette::text).withAlpha (0.65f)));
    g.setFont (makeMonoFont (9.0f, true));
    // The cast cuts off the fraction, so 0.756 reads 75%.
    g.drawText (juce::String (int (v * 100.0f)) + "%", label, juce::Justification::centredRight, false);

    const auto V = area.toFloat();
    g.setColour (Colour (0xff0c0a08));
    g.fillRoundedRectangle (V, 3.0f);
    g.setColour (Palette::colour (Palette::text).withAlpha (static_cast<juce::uint8> (41)));
    g.drawRoundedRectangle (V.reduced (0.5f), 3.0f, 1.4f);
    g.setColour (Colour (0xff1e1a16));
    for (int i = 1; i <= 9; ++i)
        g.fillRect (int (V.getX() + float (i) * V.getWidth() / 10.0f), area.getY() + 2, 1,
                    juce::jmax (0, area.getHeight() - 4));

    const auto accent = Palette::colour (Palette::accent);
    if (v > 0.001f)
    {
        // The gradient runs over the whole bar and not just the filled part, so the colour at a
        // given place stays the same as the gain moves.
        g.setGradientFill (juce::ColourGradient (accent.darker (0.72f), V.getX(), 0.0f,
                                                 accent.darker (0.42f), V.getRight(), 0.0f, false));
        // The fill is inset by a pixel at each side; at a gain of 0.01 on a 140 pixel bar that
        // would make the width negative, hence the jmax.
        g.fillRoundedRectangle (V.getX() + 1.0f, V.getY() + 1.5f, juce::jmax (v * V.getWidth() - 2.0f, 0.0f),
                                V.getHeight() - 3.0f, 2.0f);
    }
    // The knob is centred on the end of the fill, so at gains 0 and 1 half of it stands outside
    // the bar.
    const float kx = V.getX() + v * V.getWidth();
    g.setColour (Colour (0xff1e1814));
    g.fillRoundedRectangle (kx - 4.0f, V.getY() - 3.0f, 8.0f, V.getHeight() + 6.0f, 2.5f);
    g.setColour (accent);
    g.fillRoundedRectangle (kx - 4.0f, V.getY() - 3.0f, 8.0f, 4.0f, 2.0f);
    g.setColour (accent.withAlpha (static_cast<juce::uint8> (178)));
    g.fillRect (int (kx), area.getY() + 3, 1, juce::jmax (0, area.getHeight() - 1));
    g.setColour (Colour (0xff3d3028));
    g.drawRoundedRectangle (kx - 3.5f, V.getY() - 2.5f, 7.0f, V.getHeight() + 5.0f, 2.5f, 0.7f);
}
