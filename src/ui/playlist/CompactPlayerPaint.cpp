#include "ui/playlist/CompactPlayerComponent.h"

#include "engine/AudioEngine.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/CompactPlayerPainters.h"

using juce::Colour;

void CompactPlayerComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (Colour (compactBackgroundColour));
    g.setColour (Palette::colour (Palette::accent).withAlpha (0.28f));
    g.drawRect (getLocalBounds().toFloat(), 1.2f);

    // Each part only where the window asked for a repaint: a tick that moved
    // the meter paints the meter, not the logo and the preset box.
    if (g.clipRegionIntersects ({ 0, 0, w, juce::jmin (h, 32) }))
        paintHeader (g, w, h);
    if (g.clipRegionIntersects (displayArea.expanded (3)))
        paintDisplay (g);
    if (g.clipRegionIntersects (meterArea.expanded (3, 2)))
        paintMeter (g);
    if (g.clipRegionIntersects (sirenTraceArea))
        paintSirenTrace (g);
    if (g.clipRegionIntersects (volumeLabelArea.getUnion (volumeArea).expanded (5, 4)))
        paintVolume (g);
    if (g.clipRegionIntersects (presetNameArea))
        paintPresetBox (g);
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

    const int iw = logo.getWidth(), ih = logo.getHeight();
    const juce::Rectangle<int> cropA (int (0.0851 * iw), int (0.202 * ih), int (0.295 * iw), int (0.561 * ih));
    const juce::Rectangle<int> cropB (int (0.4743 * iw), int (0.334 * ih), int (0.4792 * iw), int (0.334 * ih));
    const int a = int ((hh - 4) * 0.561), b = int (a * 1.15);
    const juce::Rectangle<int> placeA (juce::jmin (w, 10), hh / 2 - a / 2,
                                       int (cropA.getWidth() * a / juce::jmax (cropA.getHeight(), 1)), a);
    const juce::Rectangle<int> placeB (placeA.getRight() + 6, hh / 2 - b / 2,
                                       int (cropB.getWidth() * b / juce::jmax (cropB.getHeight(), 1)), b);
    const auto& shown = headerLogo.on (Palette::colour (Palette::panel));
    g.drawImage (shown.getClippedImage (cropA), placeA.toFloat(), juce::RectanglePlacement::centred);
    g.drawImage (shown.getClippedImage (cropB), placeB.toFloat(), juce::RectanglePlacement::centred);
}

void CompactPlayerComponent::paintDisplay (juce::Graphics& g)
{
    if (displayArea.isEmpty())
        return;
    const auto d = displayArea.toFloat();
    g.setColour (Colour (0xff020604));
    g.fillRoundedRectangle (d, 5.0f);
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    for (float y = d.getY() + 1.5f; y < d.getBottom(); y += 2.0f)
        g.fillRect (displayArea.getX() + 2, int (y), displayArea.getWidth() - 4, 1);

    g.setColour (Colour (0xff00aa22).withAlpha (radioShown ? 0.55f : 0.28f));
    g.drawRoundedRectangle (d.reduced (0.5f), 5.0f, 1.0f);
    const auto green = Palette::colour (Palette::green);
    if (dropHighlight)
    {
        g.setColour (green.withAlpha (0.9f));
        g.drawRoundedRectangle (d.reduced (1.0f), 5.0f, 2.0f);
        g.setColour (green);
        g.setFont (makeMonoFont (11.0f, true));
        g.drawText ("DROP TO LOAD", displayArea, juce::Justification::centred, false);
    }
    g.setColour (green.withAlpha (0.06f));
    g.drawRoundedRectangle (d.reduced (2.0f), 4.0f, 1.0f);
    paintDisplayTexts (g, displayArea);
}

void CompactPlayerComponent::paintDisplayTexts (juce::Graphics& g, juce::Rectangle<int> d)
{
    // The theme's green, lightened where it is too deep for thin type on the dark screen.
    const auto green = readableOn (Palette::colour (Palette::green), Colour (0xff020604), thinTypeRatio);
    const int x0 = d.getX() + 10, tw = d.getWidth() - 20;
    int y = d.getY() + 7, budget = d.getHeight() - 14;
    auto take = [&budget] (int wanted) { const int got = juce::jlimit (0, juce::jmax (budget, 0), wanted); budget -= got; return got; };

    const int row1 = take (13);
    int textLeft = x0;
    if (radioShown)
    {
        const int badge = juce::jmin (tw, 32);
        // Only a playing stream is live: not while connecting, retrying or failing over.
        if (const auto health = engine.radio.health(); health.connected && health.buffered)
        {
            g.setColour (Colour (0xffcc2020));
            g.fillRoundedRectangle (float (x0), float (y + 1), float (badge), 11.0f, 2.5f);
            g.setColour (juce::Colours::white);
            g.setFont (makeUiFont (8.5f, true));
            g.drawText ("LIVE", x0, y, badge, 13, juce::Justification::centred, false);
        }
        textLeft = x0 + badge + 4;
        g.setColour (green);
        g.setFont (makeMonoFont (9.0f, false));
        g.drawText (engine.radio.getStationName(), textLeft, y, juce::jmax (0, x0 + tw - textLeft), row1,
                    juce::Justification::centredLeft, true);
    }
    else
    {
        const bool plays = deckPlays();
        g.setColour (plays ? green : readableOn (Colour (0xff446644), Colour (0xff020604)));
        g.setFont (makeMonoFont (9.0f, true));
        g.drawText (plays ? "PLAYING" : "STOPPED", x0, y, tw, row1, juce::Justification::centredLeft, false);
    }
    const int afterBadge = radioShown ? x0 + juce::jmin (tw, 32) : x0;
    g.setColour (Colour (0xff55ff77));
    g.setFont (makeMonoFont (12.0f, true));
    g.drawText (timeText, afterBadge, y, juce::jmax (0, x0 + tw - afterBadge), row1, juce::Justification::centredRight, false);
    y += row1 + take (3);

    const int row2 = take (18);
    CompactPlayerPainters::paintMarquee (g, titleText, { x0, y, tw, row2 }, scrollOffset, green);
    y += row2 + take (5);

    const int row3 = take (8);
    progressArea = { x0, y, tw, row3 };
    CompactPlayerPainters::paintProgressBar (g, progressArea, progress);
    y += row3 + take (5);

    const int row4 = take (12);
    g.setColour (green);
    g.setFont (makeMonoFont (9.0f, false));
    g.drawText (subtitleText, x0, y, tw, row4, juce::Justification::centredLeft, true);
}

void CompactPlayerComponent::paintMeter (juce::Graphics& g) const
{
    if (meterArea.isEmpty())
        return;
    const auto m = meterArea;
    const auto back = juce::Rectangle<int> (m.getX() - 3, m.getY() - 2, m.getWidth() + 6, m.getHeight() + 4).toFloat();
    g.setColour (Colour (0xff050605));
    g.fillRoundedRectangle (back, 3.0f);
    g.setColour (Colour (0xff1a2a1a));
    g.drawRoundedRectangle (back.reduced (0.5f), 3.0f, 0.8f);

    const int half = (m.getWidth() - 3) / 2;
    g.setColour (readableOn (Colour (0xff2a6a2a), Colour (0xff050605)));
    g.setFont (makeUiFont (6.5f, true));
    g.drawText ("L", m.getX(), m.getY() - 1, half, 7, juce::Justification::centred, false);
    g.drawText ("R", m.getX() + half + 3, m.getY() - 1, half, 7, juce::Justification::centred, false);
    CompactPlayerPainters::paintLedColumn (g, { m.getX(), m.getY(), half, m.getHeight() }, level);
    CompactPlayerPainters::paintLedColumn (g, { m.getX() + half + 3, m.getY(), m.getWidth() - half - 3, m.getHeight() }, level);
}
