// What the deck writes on its panel and on its dark buttons must stand out from
// what lies behind it in every theme, the light cream one included, whose own
// text colour is dark and whose panel is light.
#include "DeckPanelRig.h"

#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
using DeckLegibility = test::DeckPanelTest;

// Pixels of `area` in the rendered deck whose brightness differs from
// `behind`'s by more than a third: the strokes of text a performer can read.
int standingOut (juce::Component& deck, juce::Rectangle<int> area, juce::Colour behind)
{
    const auto image = deck.createComponentSnapshot (area, true, 1.0f);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += std::abs (image.getPixelAt (x, y).getPerceivedBrightness() - behind.getPerceivedBrightness()) > 0.33f ? 1 : 0;
    return count;
}

// The tab a section's title sits in, over the section's top edge.
juce::Rectangle<int> titleTab (juce::Rectangle<int> section) { return { section.getX() + 8, section.getY() - 5, 40, 10 }; }

// The button's lamp, inside its bevel, where the legend is written.
juce::Rectangle<int> legendArea (const juce::Component& button) { return button.getBounds().reduced (5); }

}   // namespace

TEST_F (DeckLegibility, TitlesLegendsAndReadoutsStandOutInEveryTheme)
{
    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        test::SizedDeck deck ("DECK 1", 1424, 395, false);
        auto& panel = *deck.panel;
        const auto panelColour = Palette::colour (Palette::panel);

        for (const auto& [name, section] : { std::pair { "SENDS", panel.sendsArea }, std::pair { "SIREN", panel.sirenArea },
                                             std::pair { "SAMPLES", panel.padSectionArea } })
        {
            ASSERT_FALSE (section.isEmpty()) << name;
            EXPECT_GE (standingOut (panel, titleTab (section), panelColour), 15) << name;
        }

        // LOAD and DELAY keep the dark face of the standard buttons in every theme.
        const juce::Colour darkFace (0xff1a1612);
        EXPECT_GE (standingOut (panel, legendArea (panel.loadButton), darkFace), 10);
        EXPECT_GE (standingOut (panel, legendArea (panel.delaySendButton), darkFace), 10);

        // Trim stands on the panel, the volume under the meter on the background.
        EXPECT_GE (standingOut (panel, panel.trimValueLabel.getBounds(), panelColour), 10);
        EXPECT_GE (standingOut (panel, panel.volumeValueLabel.getBounds(), Palette::colour (Palette::bg)), 10);
    }
}

TEST_F (DeckLegibility, MenuSectionHeadersStandOutFromTheMenuInEveryTheme)
{
    for (int theme = 0; theme <= 5; ++theme)
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const auto header = lookAndFeel.findColour (juce::PopupMenu::headerTextColourId);
        const auto menu = lookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
        EXPECT_GT (std::abs (header.getPerceivedBrightness() - menu.getPerceivedBrightness()), 0.5f);
    }
}
