// The sample pad panel's layout and faces: the header, the drop highlight and
// each pad's body, name and master-level strip, in the palette's colours.
#include "ui/decks/SamplePadPanel.h"

#include "ui/decks/PadFace.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <algorithm>

namespace
{
// Layout, painting and the drop highlight share this limit, so a panel narrower or lower than 20
// pixels draws nothing and its children keep their last bounds.
constexpr int minimumSize = 20;

}   // namespace

//==============================================================================
void SamplePadPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (w < minimumSize || h < minimumSize)
        return;
    // A margin of 6 pixels on each side. The positions below are worked out inside it and get the
    // 6 added back.
    const auto iw = w - 12, ih = h - 12;
    // Room kept free at the right for the +/- box. At a width of 400, iw is 388 and CLEAR ALL runs
    // from 294 to 366, while paintHeader draws the sign from 372.
    const auto strip = juce::jmin (iw, 28);
    const auto clearWidth = juce::jmin (iw - strip, 72);
    const auto rowHeight = juce::jmin (ih, 22);
    clearAllButton.setBounds ((iw - strip) - clearWidth + 6, 6, clearWidth, rowHeight);

    // Folded, the pads, slider and meter get empty bounds, so they neither paint nor take clicks
    // or drops. Only CLEAR ALL stays in the header.
    if (! expanded)
    {
        for (auto& pad : padButtons)
            pad.setBounds ({});
        volumeSlider.setBounds ({});
        meter.setBounds ({});
        return;
    }
    // The right-hand column is 36 pixels: a 20 pixel slider, a 2 pixel gap and a 14 pixel meter.
    // The jmin calls shrink these on a narrow panel instead of letting a width go negative.
    const auto m = juce::jmin (iw, 36);
    const auto mw = juce::jmin (m, 14);
    meter.setBounds (iw - mw + 6, rowHeight + 6, mw, ih - rowHeight);
    volumeSlider.setBounds (iw - m + 6, rowHeight + 6, (m - mw) - juce::jmin (m - mw, 2), ih - rowHeight);
    const auto a = iw - m;
    // At a width of 400, a is 352 and cw is (352 - 4) / 4 = 87, so the pads are 83 wide and start
    // at 8, 95, 182 and 269.
    const auto cw = (a - juce::jmin (a, 4)) / 4;
    // At a height of 150, ih is 138 and rh is (138 - 22 - 4) / 2 = 56, giving pads 52 high at y 34
    // and 90. With less than 5 pixels left the rows collapse, and JUCE takes the negative height
    // as 0.
    const auto rh = ih - rowHeight < 5 ? 0 : (ih - rowHeight - 4) / 2;
    // The remainder gives the column and the quotient the row, so pad 5 sits in the second column
    // of the second row.
    for (int i = 0; i < (int) padButtons.size(); ++i)
        padButtons[(size_t) i].setBounds (cw * (i % 4) + 8, rh * (i / 4) + rowHeight + 12, cw - 4, rh - 4);
}

void SamplePadPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    if (getWidth() < minimumSize || getHeight() < minimumSize)
        return;
    g.setColour (Palette::colour (Palette::panel));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (Palette::colour (Palette::border));
    // The half pixel inset keeps the 1 pixel stroke wholly inside the bounds, where it is not
    // clipped.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 1.0f);
    // The accent bar at the left edge leaves 4 pixels free above and below, so a very low panel
    // goes without it.
    if (h > 16.0f)
    {
        g.setColour (Palette::colour (Palette::accent).withAlpha ((juce::uint8) 0x99));
        g.fillRoundedRectangle (1.0f, 4.0f, 3.0f, juce::jmax (h - 8.0f, 1.0f), 1.5f);
    }
    paintHeader (g);
}

void SamplePadPanel::paintHeader (juce::Graphics& g) const
{
    g.setColour (juce::Colours::white);
    g.setFont (makeUiFont (13.0f, true));
    g.drawText ("SAMPLE PADS", juce::Rectangle<int> (10, 4, 200, 22), juce::Justification::centredLeft, true);

    // Open, the sign stays in the header row. Folded, it is centred in the height: a 34 pixel
    // panel puts it at 7.
    const auto top = expanded ? 6 : (getHeight() - 20) / 2;
    g.setColour (Palette::colour (Palette::text));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::bold));
    g.drawText (expanded ? "-" : "+", juce::Rectangle<int> (getWidth() - 28, top, 20, 20), juce::Justification::centred,
                false);
}

void SamplePadPanel::paintOverChildren (juce::Graphics& g)
{
    if (getWidth() < minimumSize || getHeight() < minimumSize)
        return;
    // Pads are drop targets of their own, so a drag over one sets the pad's flag and not the
    // panel's. Both are checked to keep the panel lit wherever the file hovers.
    const auto anyPad = std::any_of (padButtons.begin(), padButtons.end(), [] (const PadButton& p) { return p.fileDragOver; });
    if (! fileDragOver && ! anyPad)
        return;
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (Palette::colour (Palette::green).withAlpha ((juce::uint8) 0x2e));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (Palette::colour (Palette::green));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 2.5f);
}

//==============================================================================
void SamplePadPanel::PadButton::paint (juce::Graphics& g)
{
    if (getWidth() < 4 || getHeight() < 4)
        return;
    // The body is inset by 2 pixels on each side, which leaves room for the thicker borders of the
    // playing, flashing and drop looks.
    const auto w = juce::jmax ((float) getWidth() - 4.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 4.0f, 0.0f);
    // Read once per paint and handed on, so the body and the level strip pulse in step.
    const auto pulse = padPlayingPulse();

    // Playing wins over loaded, and loaded over empty. The pulse blends between the two reds.
    paintPadBody (g, w, h, 6.0f,
                  playing      ? juce::Colour (0xffa42929).interpolatedWith (juce::Colour (0xffff5151), pulse)
                  : isLoaded() ? towardsWhite (Palette::colour (Palette::panel2), 1.1f)
                               : Palette::colour (Palette::panel));
    if (isLoaded())
    {
        g.setGradientFill ({ juce::Colour (0x15ffffff), 0.0f, 2.0f, juce::Colours::transparentWhite, 0.0f, h + 2.0f, false });
        g.fillRoundedRectangle (2.0f, 2.0f, w, h, 6.0f);
    }
    // A pad that is both playing and flashing gets the red border, since playing is tested first.
    g.setColour (playing ? juce::Colour (0xffff4040) : flashing ? Palette::colour (Palette::accent)
                                                                : Palette::colour (Palette::border));
    g.drawRoundedRectangle (2.0f, 2.0f, w, h, 6.0f, playing || flashing ? 2.0f : 1.0f);
    // Drawn before the letter and the name, so both stay on top of the green wash.
    if (fileDragOver)
    {
        g.setColour (Palette::colour (Palette::green).withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle (2.0f, 2.0f, w, h, 6.0f);
        g.setColour (Palette::colour (Palette::green));
        g.drawRoundedRectangle (2.0f, 2.0f, w, h, 6.0f, 2.5f);
    }
    paintNameAndBar (g, w, h, pulse);
}

void SamplePadPanel::PadButton::paintNameAndBar (juce::Graphics& g, float w, float h, float pulse) const
{
    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 9.0f, juce::Font::plain));
    g.drawText (padLetter (padIndex),
                juce::Rectangle<int> (6, 4, 16, 12), juce::Justification::centred, true);

    // Rounding can leave no area on a tiny pad, so the size is tested before the name is drawn.
    const auto nameArea = juce::Rectangle<float> (6.0f, 6.0f, w - 8.0f, h - 8.0f).toNearestInt();
    if (nameArea.getWidth() > 0 && nameArea.getHeight() > 0)
    {
        g.setColour (Palette::colour (isLoaded() ? Palette::text : Palette::textdim));
        g.setFont (makeUiFont (10.0f, false));
        g.drawText (padName, nameArea, juce::Justification::centred, true);
    }
    // This wash lies over the name but under the level strip, which is painted last.
    if (flashing)
    {
        g.setColour (Palette::colour (Palette::accent).withAlpha ((juce::uint8) 0x40));
        g.fillRoundedRectangle (2.0f, 2.0f, w, h, 6.0f);
    }

    // A pad of 83 by 52 has w 79 and h 48, so the strip starts at y 43.5 and is 71 long. At a
    // volume of 0.8 its filled part is 56.8.
    const auto y = h - 4.5f, length = w - 8.0f;
    g.setColour (juce::Colour (0xff111111));
    g.fillRoundedRectangle (6.0f, y, length, 3.5f, 1.5f);
    const auto filled = length * juce::jlimit (0.0f, 1.0f, shownMasterVolume);
    // With a pixel or less to fill, only the dark track is left, which is how a master volume of 0
    // looks.
    if (filled <= 1.0f)
        return;
    const auto bar = playing ? juce::Colour (0xff7a1414).interpolatedWith (juce::Colour (0xffe83a3a), pulse)
                             : Palette::colour (Palette::green);
    g.setColour (bar.withAlpha ((juce::uint8) 0xd9));
    g.fillRoundedRectangle (6.0f, y, filled, 3.5f, 1.5f);
}
