#include "ui/decks/DeckPanelRig.h"
#include "ui/look/KeptPictures.h"
#include "ui/look/Palette.h"
#include "ui/look/WidgetTestSupport.h"

namespace
{
using Rect = juce::Rectangle<int>;
using DeckPaint = test::DeckPanelTest;

// The panel's own paint and paintOverChildren, without its children.
juce::Image paintPanelOnly (PlayerPanel& panel)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true);
    juce::Graphics g (image);
    panel.paint (g);
    panel.paintOverChildren (g);
    return image;
}

// Pixels whose red, green and blue all exceed `level`: title text, not the frames.
int brightPixels (const juce::Image& image, Rect area, int level = 150)
{
    int count = 0;
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getRed() > level && p.getGreen() > level && p.getBlue() > level)
                ++count;
        }
    return count;
}

// Pixels clearly green: the siren flash at any point of its pulse.
int greenPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if ((int) p.getGreen() - juce::jmax ((int) p.getRed(), (int) p.getBlue()) > 50)
                ++count;
        }
    return count;
}

// The panel's own paint over black, within `area` alone, as a repaint of that
// area paints it.
juce::Image paintPanelArea (PlayerPanel& panel, Rect area)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.reduceClipRegion (area);
    panel.paint (g);
    return image;
}

// The strip a section's title tab takes over the section's top edge.
Rect titleStrip (Rect section) { return { section.getX() + 6, section.getY() - 5, 60, 11 }; }
}   // namespace

TEST_F (DeckPaint, LimLampGlowsRedWhileTheLimiterWorksAndIsGreyOtherwise)
{
    test::SizedDeck deck ("DECK 1", 712, 395);
    auto& panel = *deck.panel;
    const auto lamp = panel.masterArea;
    ASSERT_FALSE (lamp.isEmpty());
    const juce::Colour red (0xffdc1e14), grey (0xff555555);

    panel.limLamp.lit = true;
    const auto lit = paintPanelOnly (panel);
    panel.limLamp.lit = false;
    const auto dark = paintPanelOnly (panel);

    EXPECT_GT (test::countPixelsNear (lit, lamp, red, 40), 10);
    EXPECT_EQ (test::countPixelsNear (dark, lamp, red, 40), 0);
    // "LIM" beside the lamp: grey when dark, not when lit.
    const auto text = lamp.withTrimmedLeft (juce::roundToInt (0.57f * (float) lamp.getHeight()) + 9);
    EXPECT_GT (test::countPixelsNear (dark, text, grey, 20), 3);
    EXPECT_EQ (test::countPixelsNear (lit, text, grey, 20), 0);
}

// A file dragged over the deck lights the whole panel; over the pads only the
// pad section lights.
TEST_F (DeckPaint, DropHighlightCoversThePanelOrOnlyThePads)
{
    test::SizedDeck deck ("DECK 2", 712, 395);
    auto& panel = *deck.panel;
    const juce::Colour grey (0xffaaaaaa), green (0xff8fe39a);
    const Rect leftEdge (0, 100, 2, 100);
    const auto pads = panel.padSectionArea;
    const Rect padEdge (pads.getX(), pads.getCentreY() - 20, 2, 40);

    struct Case
    {
        const char* what;
        bool active, overPads, overOnePad, panelLit, padsLit;
    };
    const Case cases[] = {
        { "no drag", false, false, false, false, false },
        { "over the deck", true, false, false, true, false },
        { "over the pad section", true, true, false, false, true },
        { "over one pad", true, false, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        panel.drops.fileDragActive = c.active;
        panel.drops.fileDragOverPads = c.overPads;
        panel.padButtons[3].fileDragOver = c.overOnePad;
        const auto image = paintPanelOnly (panel);
        EXPECT_EQ (test::countPixelsNear (image, leftEdge, grey, 10) > 50, c.panelLit);
        EXPECT_EQ (test::countPixelsNear (image, padEdge, green, 10) > 20, c.padsLit);
    }
}

TEST_F (DeckPaint, SirenFlashLightsItsSlotAndEndsAtTheFirstPaintAfterItsTime)
{
    struct Case
    {
        const char* what;
        int width;
        bool lit;
    };
    for (const auto c : { Case { "siren column shown", 712, true }, Case { "siren column dropped", 600, false } })
    {
        SCOPED_TRACE (c.what);
        test::SizedDeck deck ("DECK 1", c.width, 395);
        auto& panel = *deck.panel;
        panel.panelClock = [] { return juce::uint32 (5000); };
        panel.sirenFlash.slot = 1;
        panel.sirenFlash.untilMs = 6100;
        const auto during = paintPanelOnly (panel);
        EXPECT_EQ (greenPixels (during) > 20, c.lit);
        EXPECT_EQ (panel.sirenFlash.slot, 1);

        panel.sirenFlash.untilMs = 5000;   // the flash's time just over
        const auto after = paintPanelOnly (panel);
        EXPECT_EQ (panel.sirenFlash.slot, -1);
        EXPECT_EQ (greenPixels (after), 0);
    }
}

// A section too narrow for its title tab goes untitled; the pad section keeps
// "SAMPLES" however narrow it is.
TEST_F (DeckPaint, NarrowSectionsDropTheirTitlesButTheSamplesTitleStays)
{
    test::SizedDeck narrowSends ("DECK 1", 110, 395);
    ASSERT_GT (narrowSends.panel->sendsArea.getWidth(), 0);
    ASSERT_LT (narrowSends.panel->sendsArea.getWidth(), 45);
    EXPECT_EQ (brightPixels (paintPanelOnly (*narrowSends.panel), titleStrip (narrowSends.panel->sendsArea)), 0);

    test::SizedDeck narrowPads ("DECK 1", 400, 395);
    auto& panel = *narrowPads.panel;
    ASSERT_GT (panel.padSectionArea.getWidth(), 0);
    ASSERT_LT (panel.padSectionArea.getWidth(), 40);
    const auto image = paintPanelOnly (panel);
    EXPECT_GT (brightPixels (image, titleStrip (panel.padSectionArea)), 5);
    EXPECT_GT (brightPixels (image, titleStrip (panel.sendsArea)), 5);
    EXPECT_GT (brightPixels (image, titleStrip (panel.filterArea)), 5);
}

// Sizes no layout expects still paint, children and all, without a crash.
TEST_F (DeckPaint, ExtremeSizesLayOutAndPaint)
{
    for (const auto& [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 19, 5000 }, { 5000, 19 }, { 20, 20 }, { 4, 4 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        test::SizedDeck deck ("DECK 1", w, h);
        deck.panel->limLamp.lit = true;
        deck.panel->drops.fileDragActive = true;
        deck.panel->sirenFlash.slot = 0;
        deck.panel->sirenFlash.untilMs = juce::Time::getMillisecondCounter() + 1100;
        const auto image = test::paintToImage (*deck.panel);
        EXPECT_TRUE (image.isValid());
        for (auto* child : deck.panel->getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
    }
}

// What lies beneath the controls (ground, frames, titles, slots, the pad
// section, the meter box) is kept as a picture: the repaints that fall on it
// many times a second (meters, a learn mode's glowing controls, the LIM lamp, a
// drop highlight) copy it, and a change of what it shows draws it again. A
// picture kept too long shows a stale face; one drawn again at every paint
// costs what keeping it saves. Either way, a panel that painted before must
// show exactly what a twin that paints only now shows.
TEST_F (DeckPaint, TheFaceBeneathTheControlsIsCopiedUntilWhatItShowsChanges)
{
    struct Case
    {
        const char* what;
        bool drawnAgain;
        bool shared;   // the change reaches both panels (the palette)
        void (*change) (PlayerPanel&);
        Rect (*area) (const PlayerPanel&);
    };
    const Case cases[] {
        { "a meter segment repaints", false, false, [] (PlayerPanel&) {},
          [] (const PlayerPanel& p) { return p.meterArea.withHeight (6).translated (0, 20); } },
        { "a learn tick over the SENDS knobs", false, false, [] (PlayerPanel&) {},
          [] (const PlayerPanel& p) { return p.sendsArea.reduced (8); } },
        { "a learn tick across the filter and the pads", false, false, [] (PlayerPanel&) {},
          [] (const PlayerPanel& p) { return p.filterArea.getUnion (p.padSectionArea); } },
        { "the LIM lamp lights", false, false, [] (PlayerPanel& p) { p.limLamp.lit = true; },
          [] (const PlayerPanel& p) { return p.limLampArea(); } },
        { "a file is dragged over the deck", false, false, [] (PlayerPanel& p) { p.drops.fileDragActive = true; },
          [] (const PlayerPanel& p) { return p.getLocalBounds(); } },
        { "the theme changes", true, true, [] (PlayerPanel&) { applyTheme (5); },
          [] (const PlayerPanel& p) { return p.sendsArea; } },
        { "the panel narrows", true, false, [] (PlayerPanel& p) { p.setSize (600, 395); },
          [] (const PlayerPanel& p) { return p.getLocalBounds(); } },
        { "the cutoff readout hides", true, false, [] (PlayerPanel& p) { p.cutoffLabel.setVisible (false); },
          [] (const PlayerPanel& p) { return p.filterArea; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Palette::restoreInitialState();
        applyTheme (0);
        test::SizedDeck kept ("DECK 1", 712, 395), fresh ("DECK 1", 712, 395);
        paintPanelArea (*kept.panel, kept.panel->getLocalBounds());   // its picture holds the state before

        c.change (*kept.panel);
        if (! c.shared)
            c.change (*fresh.panel);
        const auto area = c.area (*kept.panel);
        ASSERT_FALSE (area.isEmpty());
        const auto drawnBefore = KeptLayer::picturesDrawn();
        const auto shown = paintPanelArea (*kept.panel, area);
        EXPECT_EQ (KeptLayer::picturesDrawn() - drawnBefore, c.drawnAgain ? 1u : 0u);
        EXPECT_EQ (test::differingPixels (shown, paintPanelArea (*fresh.panel, area)), 0);
    }
    Palette::restoreInitialState();
    applyTheme (0);
}
