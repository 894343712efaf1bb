/*
 * Paints the invitation of an empty playlist in one of three ways, chosen from the component's
 * size at each paint. Below 40 by 28 it draws nothing, below a height of 150 only the centred
 * words, and otherwise a dashed box with the icon and the words stacked inside it. The component
 * keeps no state but its font.
 */
#include "ui/playlist/PlaylistDropZone.h"

#include "ui/look/SharedPainters.h"

namespace
{
const juce::String invitation ("Drag & drop audio files here");
constexpr juce::uint32 grey = 0xffaaaaaa, dashColour = 0xff3a3a3a;
constexpr int smallestWidth = 40, smallestHeight = 28, wordsOnlyBelowHeight = 150;

// The arrow into a tray, centred on cx, from `top` down.
void paintIcon (juce::Graphics& g, float cx, float top)
{
    g.setColour (juce::Colour (grey).withAlpha ((juce::uint8) 0xb2));
    g.fillRect (cx - 2.0f, top, 4.0f, 22.0f);
    juce::Path head;
    // The head starts 3 above the shaft's end, so no gap shows, and its tip touches the level of
    // the tray's rim.
    head.addTriangle (cx - 9.0f, top + 19.0f, cx + 9.0f, top + 19.0f, cx, top + 32.0f);
    g.fillPath (head);
    juce::Path tray;
    tray.startNewSubPath (cx - 22.0f, top + 32.0f);
    tray.lineTo (cx - 22.0f, top + 40.0f);
    tray.lineTo (cx + 22.0f, top + 40.0f);
    tray.lineTo (cx + 22.0f, top + 32.0f);
    g.strokePath (tray, juce::PathStrokeType (2.4f));
}
}   // namespace

PlaylistDropZone::PlaylistDropZone() : font (makeUiFont (13.0f, false))
{
    setInterceptsMouseClicks (false, false);
}

void PlaylistDropZone::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    if (getWidth() < smallestWidth || getHeight() < smallestHeight)
        return;
    g.setFont (font);
    if (getHeight() < wordsOnlyBelowHeight)
    {
        g.setColour (juce::Colour (grey));
        g.drawText (invitation, getLocalBounds(), juce::Justification::centred, true);
        return;
    }

    // A share of the component, capped: 800 by 300 gives a box of 380 (not 440) by 126.
    const auto bw = juce::jmin (0.55f * w, 380.0f), bh = juce::jmin (0.42f * h, 170.0f);
    const juce::Rectangle<float> box (w / 2.0f - bw / 2.0f, h / 2.0f - bh / 2.0f, bw, bh);
    juce::Path outline, dashed;
    outline.addRoundedRectangle (box, 12.0f);
    const float dashes[] = { 7.0f, 6.0f };
    // Dashes of 7 with gaps of 6; the result is already an outline of the strokes, hence filled
    // below.
    juce::PathStrokeType (1.6f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (juce::Colour (dashColour));
    g.fillPath (dashed);

    const auto top = box.getY() + 0.26f * bh;
    paintIcon (g, box.getCentreX(), top);
    g.setColour (juce::Colour (grey));
    // The icon is 40 high, which leaves 14 between the tray and the words.
    const auto textTop = top + 54.0f;
    const juce::Rectangle<float> textArea (box.getX(), textTop, bw, juce::jmax (0.0f, box.getBottom() - textTop));
    g.drawText (invitation, textArea.toNearestInt(), juce::Justification::centredTop, true);
}
