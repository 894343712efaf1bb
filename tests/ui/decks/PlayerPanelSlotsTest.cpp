// The deck's siren slot buttons and THROW as the performer and other code use
// them: held slots reported, the right-click store menu, the store flash.

#include "ui/decks/DeckPanelRig.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <string>
#include <vector>

namespace
{
using DeckSlots = test::DeckPanelTest;
using Calls = std::vector<std::string>;

// A deck panel recording its slot, store and THROW reports.
struct ReportingDeck
{
    // The handlers capture this, so a ReportingDeck has to stay where it was built; a copy or move
    // would leave them writing to the old object's calls.
    ReportingDeck()
    {
        panel->onSirenSlotDown = [this] (int slot) { calls.push_back ("down" + std::to_string (slot)); };
        panel->onSirenSlotUp = [this] (int slot) { calls.push_back ("up" + std::to_string (slot)); };
        panel->onSirenSlotStore = [this] (int slot) { calls.push_back ("store" + std::to_string (slot)); };
        panel->onThrow = [this] (bool held) { calls.push_back (held ? "throw" : "let go"); };
    }

    // std::exchange hands over the recorded calls and leaves the list empty, so each expectation
    // sees just the reports made since the previous take().
    std::vector<std::string> take() { return std::exchange (calls, {}); }

    // Must stay above panel: members are built in declaration order and panel's initialiser calls
    // makePanel on it. Destruction runs the other way, so the panel goes before the blocks.
    test::DeckBlocks blocks;
    std::unique_ptr<PlayerPanel> panel = blocks.makePanel ("DECK 2");
    std::vector<std::string> calls;
};

// Joins each item's ID and text, so "1 SET S3" pins both the label and the ID 1 that a choice
// returns.
std::vector<juce::String> itemTexts (const juce::PopupMenu& menu)
{
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.push_back (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    return texts;
}
}   // namespace

TEST_F (DeckSlots, HeldFromCodeLightsSlotsZeroToThreeAndReportsEverySlot)
{
    ReportingDeck d;
    d.panel->setSirenSlotHeld (2, true);
    EXPECT_TRUE (d.panel->sirenSlotButtons[2].getToggleState());
    d.panel->setSirenSlotHeld (2, false);
    EXPECT_FALSE (d.panel->sirenSlotButtons[2].getToggleState());
    // 4 is the first index past the last slot and -1 the one below the first. The held state may
    // not reach a button for these, yet the call is still reported, as the list below shows.
    for (const auto bad : { 5, -1, 4, 99 })
        d.panel->setSirenSlotHeld (bad, true);
    for (auto& slot : d.panel->sirenSlotButtons)
        EXPECT_FALSE (slot.getToggleState());
    EXPECT_EQ (d.take(), (Calls { "down2", "up2", "down5", "down-1", "down4", "down99" }));
}

TEST_F (DeckSlots, StoreMenuOffersSetSnAndOnlyItsItemStores)
{
    // Slots count from 0 and labels from 1, so slot 2 reads S3.
    EXPECT_EQ (itemTexts (PlayerPanel::buildSirenSlotMenu (2)), (std::vector<juce::String> { "1 SET S3" }));
    EXPECT_EQ (itemTexts (PlayerPanel::buildSirenSlotMenu (0)), (std::vector<juce::String> { "1 SET S1" }));
    ReportingDeck d;
    d.panel->handleSirenSlotMenuResult (2, 0);   // dismissed
    d.panel->handleSirenSlotMenuResult (2, 1);
    for (const auto bad : { -1, 4, 99 })
        d.panel->handleSirenSlotMenuResult (bad, 1);
    // One store from five calls: result 0 stores nothing, and item 1 is dropped for slots -1, 4
    // and 99. Here a bad slot is not reported, unlike in setSirenSlotHeld.
    EXPECT_EQ (d.take(), (Calls { "store2" }));
}

// A second flash replaces the first; each lasts 1100 ms from its own start.
TEST_F (DeckSlots, FlashHighlightsOneSlotFor1100MsAndIgnoresOthers)
{
    ReportingDeck d;
    for (const auto bad : { 4, -1 })
    {
        d.panel->flashSirenSlot (bad);
        EXPECT_EQ (d.panel->sirenFlash.slot, -1);
        EXPECT_EQ (d.panel->sirenFlash.untilMs, 0u);
    }
    // The panel reads the clock somewhere between before and after, so its deadline is checked as
    // a range; an exact match would fail whenever a millisecond passed in between.
    const auto before = juce::Time::getMillisecondCounter();
    d.panel->flashSirenSlot (1);
    EXPECT_EQ (d.panel->sirenFlash.slot, 1);
    d.panel->flashSirenSlot (3);
    const auto after = juce::Time::getMillisecondCounter();
    EXPECT_EQ (d.panel->sirenFlash.slot, 3);
    EXPECT_GE (d.panel->sirenFlash.untilMs, before + 1100);
    EXPECT_LE (d.panel->sirenFlash.untilMs, after + 1100);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return d.panel->sirenFlash.slot == -1; }, 3000));
    EXPECT_GE (juce::Time::getMillisecondCounter(), d.panel->sirenFlash.untilMs);
}

TEST_F (DeckSlots, RightPressOpensTheStoreMenuAndThrowReportsPressAndRelease)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ReportingDeck d;
    test::DesktopHost host { 712, 395 };
    host.addAndMakeVisible (*d.panel);
    d.panel->setBounds (host.getLocalBounds());
    // The peer helpers take points in the panel's coordinates, so a child's centre is converted
    // first.
    const auto centre = [&d] (const juce::Component& c) {
        return d.panel->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    };

    test::peerMove (*d.panel, centre (d.panel->sirenSlotButtons[2]));
    test::peerRightPress (*d.panel, centre (d.panel->sirenSlotButtons[2]));
    test::peerRelease (*d.panel, centre (d.panel->sirenSlotButtons[2]));
    // No "down2" comes first: the right press does not sound the slot, but the release is reported
    // all the same.
    EXPECT_EQ (d.take(), (Calls { "up2" }));
    // dismissAllActiveMenus returns true once a menu was open to close, so polling it both proves
    // that the menu appeared and dismisses it.
    EXPECT_TRUE (test::runMessageLoopUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 3000));
    // Gives the dismissed menu's result time to arrive; checked at once, a wrong store could be
    // missed.
    test::runMessageLoopFor (50);
    EXPECT_EQ (d.take(), Calls {}) << "a dismissed menu stores nothing";

    const auto throwAt = centre (d.panel->throwButton);
    test::peerMove (*d.panel, throwAt);
    test::peerPress (*d.panel, throwAt);
    EXPECT_TRUE (d.panel->throwButton.getToggleState());
    test::peerRelease (*d.panel, throwAt);
    EXPECT_FALSE (d.panel->throwButton.getToggleState());
    EXPECT_EQ (d.take(), (Calls { "throw", "let go" }));
}
