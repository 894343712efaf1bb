// The pop-up menus' items measured and drawn ahead by the build-ahead's chore:
// every item of every menu (submenus too, not separators) is measured and
// drawn as its window would draw it, spread over steps, after which the
// build-ahead stops; a chore whose component went stops at once.
#include "ui/look/BuildAhead.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
// Counts what a menu's window asks of its look, by item text.
struct CountingLook final : juce::LookAndFeel_V4
{
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight, int& width,
                                    int& height) override
    {
        ++measured[text];
        juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardHeight, width, height);
    }

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcut, const juce::Drawable* icon, const juce::Colour* colour) override
    {
        ++drawnAsItems[text];
        juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                 text, shortcut, icon, colour);
    }

    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text) override
    {
        ++drawnAsHeaders[text];
        juce::LookAndFeel_V4::drawPopupMenuSectionHeader (g, area, text);
    }

    std::map<juce::String, int> measured, drawnAsItems, drawnAsHeaders;
};

std::vector<juce::PopupMenu> twoMenus()
{
    juce::PopupMenu first, inner, second;
    first.addSectionHeader ("SETUP");
    first.addItem (1, "Audio Device Settings...");
    first.addSeparator();
    inner.addItem (2, "Slow", true, true);
    inner.addItem (3, "Fast", false, false);
    first.addSubMenu ("Stop Speed", inner);
    for (int i = 0; i < 8; ++i)
        second.addItem (10 + i, "Station " + juce::String (i));
    return { first, second };
}
}   // namespace

TEST (BuildAheadMenuItems, EveryItemIsMeasuredAndDrawnOnceOverStepsThenTheStepsStop)
{
    CountingLook look;
    juce::Component owner;
    owner.setLookAndFeel (&look);
    int asked = 0;
    BuildAhead ahead ({}, { BuildAhead::menuItems ([&asked] { ++asked; return twoMenus(); }, owner) });
    int steps = 0;
    while (ahead.isRunning() && steps < 1000)
    {
        ahead.timerCallback();
        ++steps;
    }
    EXPECT_FALSE (ahead.isRunning());
    EXPECT_EQ (asked, 1);

    const std::map<juce::String, int> once { { "SETUP", 1 }, { "Audio Device Settings...", 1 }, { "Stop Speed", 1 }, { "Slow", 1 }, { "Fast", 1 }, { "Station 0", 1 }, { "Station 1", 1 }, { "Station 2", 1 }, { "Station 3", 1 }, { "Station 4", 1 }, { "Station 5", 1 }, { "Station 6", 1 }, { "Station 7", 1 } };
    EXPECT_EQ (look.measured, once);
    EXPECT_EQ (look.drawnAsHeaders, (std::map<juce::String, int> { { "SETUP", 1 } }));
    auto items = once;
    items.erase ("SETUP");
    EXPECT_EQ (look.drawnAsItems, items);
    // Thirteen items are not one turn's work.
    EXPECT_GT (steps, 3);
    owner.setLookAndFeel (nullptr);
}

TEST (BuildAheadMenuItems, AChoreWhoseComponentWentDoesNothing)
{
    CountingLook look;
    auto owner = std::make_unique<juce::Component>();
    owner->setLookAndFeel (&look);
    auto chore = BuildAhead::menuItems ([] { return twoMenus(); }, *owner);
    EXPECT_TRUE (chore());   // the menus asked
    EXPECT_TRUE (chore());   // the first items
    const auto measuredBefore = look.measured;
    owner->setLookAndFeel (nullptr);
    owner.reset();
    EXPECT_FALSE (chore());
    EXPECT_EQ (look.measured, measuredBefore);
}
