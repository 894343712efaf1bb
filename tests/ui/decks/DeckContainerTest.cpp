#include "ui/decks/DeckContainer.h"
#include "ui/decks/DeckPanelRig.h"

#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
using Rect = juce::Rectangle<int>;
using Container = test::DeckPanelTest;

// Two decks in their container, as the main component holds them.
struct TwoDecks
{
    test::DeckBlocks blocks1, blocks2;
    std::unique_ptr<PlayerPanel> deck1 = blocks1.makePanel ("DECK 1"), deck2 = blocks2.makePanel ("DECK 2");
    DeckContainer container { *deck1, *deck2 };

    void showView (bool single)
    {
        container.singleDeck = single;
        deck1->twoDeckLayout = ! single;
        container.resized();
    }
};
}   // namespace

TEST_F (Container, TwoDeckViewSharesTheWidthAndGivesTheOddPixelToDeckTwo)
{
    struct Case
    {
        int width;
        Rect deck1, deck2;
    };
    const Case cases[] = {
        { 1424, { 4, 4, 705, 387 }, { 715, 4, 705, 387 } },
        { 1001, { 4, 4, 493, 387 }, { 503, 4, 494, 387 } },
        { 8, { 4, 4, 0, 387 }, { 7, 4, 0, 387 } },
        { 3, { 4, 4, 0, 387 }, { 7, 4, 0, 387 } },
    };
    TwoDecks d;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        d.container.setSize (c.width, 395);
        d.showView (false);
        EXPECT_EQ (d.deck1->getBounds(), c.deck1);
        EXPECT_EQ (d.deck2->getBounds(), c.deck2);
        EXPECT_TRUE (d.deck2->isVisible());
    }
}

TEST_F (Container, SingleDeckViewHidesDeckTwoAndSwitchingBackShowsIt)
{
    TwoDecks d;
    d.container.setSize (1424, 395);
    d.showView (true);
    EXPECT_EQ (d.deck1->getBounds(), Rect (4, 4, 1416, 387));
    EXPECT_FALSE (d.deck2->isVisible());
    // Deck 1 over the whole width lays out for the single-deck view: no CUE.
    EXPECT_EQ (d.deck1->cueButton.getBounds(), Rect());

    d.showView (false);
    EXPECT_TRUE (d.deck2->isVisible());
    EXPECT_EQ (d.deck2->getBounds(), Rect (715, 4, 705, 387));
    EXPECT_FALSE (d.deck1->cueButton.getBounds().isEmpty());
}

// Both views in the dark theme and the cream one, with deck 1's limiter lamp lit,
// as the X server shows them.
TEST_F (Container, BothViewsShowAsTheirReferencesInTheDarkAndTheCreamTheme)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    for (const auto theme : { 0, 5 })
    {
        // The panels take some colours when they are built: the theme comes first.
        applyTheme (theme);
        TwoDecks d;
        d.container.setSize (1424, 395);
        d.deck1->limLamp.lit = true;
        test::Backdrop window (d.container);
        for (const auto single : { false, true })
        {
            SCOPED_TRACE (juce::String ("theme ") + juce::String (theme) + (single ? " one deck" : " two decks"));
            d.showView (single);
            const auto reference = juce::String ("ui/decks/references/decks-") + (single ? "one" : "two") + "-theme"
                                   + juce::String (theme) + ".png";
            EXPECT_TRUE (test::showsAsReference (window, reference));
        }
    }
}
