/*
 * Paints the fill first and the outline over it, reaching 0.75 pixels beyond the area.
 */
#include "ui/decks/DeckHighlight.h"

void paintDeckHighlight (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill, juce::Colour line)
{
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (line);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 2.5f);
}
