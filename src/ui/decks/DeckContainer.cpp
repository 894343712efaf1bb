#include "ui/decks/DeckContainer.h"

#include "ui/decks/PlayerPanel.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr int inset = 4;
// Each panel gives up 3 pixels of its half: 6 between the two panels.
constexpr int halfGap = 3;
constexpr float containerCorner = 8.0f;
// A faint lightening behind deck 2.
constexpr juce::uint32 deck2Tint = 0x06ffffff;
}   // namespace

DeckContainer::DeckContainer (PlayerPanel& first, PlayerPanel& second) : deck1 (&first), deck2 (&second)
{
    addAndMakeVisible (*deck1);
    addAndMakeVisible (*deck2);
}

void DeckContainer::resized()
{
    const auto w = juce::jmax (getWidth() - 2 * inset, 0), h = juce::jmax (getHeight() - 2 * inset, 0);
    if (singleDeck)
    {
        deck1->setBounds (inset, inset, w, h);
        deck2->setVisible (false);
        return;
    }
    deck2->setVisible (true);
    const auto half = w / 2;
    deck1->setBounds (inset, inset, juce::jmax (half - halfGap, 0), h);
    // The odd pixel of an odd width goes to deck 2.
    deck2->setBounds (half + inset + halfGap, inset, juce::jmax (w - half - halfGap, 0), h);
}

juce::RectangleList<int> DeckContainer::groundCover() const
{
    if (! isVisible() || getWidth() < 4 || getHeight() < 4 || getAlpha() < 1.0f || isTransformed()
        || ! juce::Colour (Palette::getColour (Palette::panel2)).isOpaque())
        return {};
    const auto corner = (int) std::ceil (containerCorner);
    juce::RectangleList<int> cover (getLocalBounds().reduced (corner, 0));
    cover.add (getLocalBounds().reduced (0, corner));
    return cover;
}

void DeckContainer::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w < 4 || h < 4)
        return;
    // The decks' grounds hide most of the box: only what shows around them is painted.
    const juce::Graphics::ScopedSaveState saved (g);
    for (const auto* deck : { deck1, deck2 })
        for (const auto& r : deck->groundCover())
            g.excludeClipRegion (r + deck->getPosition());
    g.setColour (juce::Colour (Palette::getColour (Palette::panel2)));
    fillRoundedGround (g, getLocalBounds(), containerCorner);
    if (! singleDeck && h > 16)
    {
        const auto half = (float) w * 0.5f;
        g.setColour (juce::Colour (deck2Tint));
        g.fillRect (half + 1.0f, 4.0f, juce::jmax ((float) w - half - 5.0f, 1.0f), juce::jmax ((float) h - 8.0f, 1.0f));
    }
    // The border's stroke lies within two pixels of the edges.
    if (! clipReachesEdges (g, getLocalBounds(), 3))
        return;
    g.setColour (juce::Colour (Palette::getColour (Palette::border)));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, containerCorner, 1.5f);
}
