// The siren slot menu: built from what the SirenSlotHost offers, its choices
// passed back through it; and once on the real siren panel.
#include "ui/main/MainFaceRig.h"
#include "ui/main/MenuItems.h"
#include "ui/main/ModalWindows.h"

#include "support/Services.h"
#include "support/MainUnderTest.h"
#include "ui/effects/SirenPanel.h"

#include <vector>

namespace
{
using Kind = test::MenuItem::Kind;

// A host that names its rows "row N" and writes down every call.
struct MenuSlotHost final : SirenSlotHost
{
    std::array<bool, 4> stored { true, false, true, true };
    std::vector<juce::String> calls;

    bool isSlotStored (int slot) const override { return slot >= 0 && slot < 4 && stored[(size_t) slot]; }
    void recallSlot (int slot, bool force) override { calls.push_back ("recall " + juce::String (slot) + (force ? " forced" : "")); }
    void applyFactoryPreset (int row) override { calls.push_back ("factory " + juce::String (row)); }
    void storeSlot (int slot) override { calls.push_back ("store " + juce::String (slot)); }
    juce::StringArray factoryPresetNames() const override
    {
        juce::StringArray names;
        for (int row = 0; row < numFactorySirenPresets; ++row)
            names.add ("row " + juce::String (row));
        return names;
    }
};

class SirenSlotMenu : public test::MainFaceTest
{
protected:
    void SetUp() override
    {
        MainFaceTest::SetUp();
        main = std::make_unique<test::MainUnderTest>();
        main->core.gestures.sirenSlotHost = &host;
    }

    void TearDown() override
    {
        main.reset();
        MainFaceTest::TearDown();
    }

    MenuSlotHost host;
    std::unique_ptr<MainComponent> main;
};

using SirenSlotMenuFace = test::MainFaceTest;

// Rows first..last of the factory table as "row N" items.
std::vector<test::MenuItem> factoryItems (int first, int last)
{
    std::vector<test::MenuItem> items;
    for (int row = first; row <= last; ++row)
        items.push_back ({ 100 + row, "row " + juce::String (row), true, false });
    return items;
}
}   // namespace

TEST_F (SirenSlotMenu, ListsTheFactoryGroupsThenTheFourSlots)
{
    const auto menu = main->menus.pickers.buildSirenSlotMenu();
    EXPECT_EQ (test::itemsOf (menu),
               (std::vector<test::MenuItem> { { 0, "Classics", true, false, Kind::subMenu },
                                              { 0, "Soundsystem", true, false, Kind::subMenu },
                                              { 0, "VIVizer Session", true, false, Kind::subMenu },
                                              test::menuSeparator,
                                              { 0, "Deck Slots", true, false, Kind::header },
                                              { 1, "S1  Assigned", true, false },
                                              { 2, "S2  Default", true, false },
                                              { 3, "S3  Assigned", true, false },
                                              { 4, "S4  Assigned", true, false } }));
    struct Group
    {
        juce::String title;
        int first, last;
    };
    const Group groups[] = { { "Classics", 0, 4 }, { "Soundsystem", 5, 15 }, { "VIVizer Session", 16, 62 } };
    auto group = std::begin (groups);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (const auto* sub = it.getItem().subMenu.get())
        {
            ASSERT_NE (group, std::end (groups));
            SCOPED_TRACE (group->title);
            EXPECT_EQ (it.getItem().text, group->title);
            EXPECT_EQ (test::itemsOf (*sub), factoryItems (group->first, group->last));
            ++group;
        }
    EXPECT_EQ (group, std::end (groups));
    EXPECT_TRUE (host.calls.empty());
}

TEST_F (SirenSlotMenu, ChoicesReachTheHostAndNothingElseDoes)
{
    struct Case
    {
        int id;
        const char* call;   // nullptr: no call
    };
    const Case cases[] = { { 100, "factory 0" }, { 104, "factory 4" }, { 116, "factory 16" }, { 162, "factory 62" }, { 1, "recall 0 forced" }, { 2, "recall 1 forced" }, { 4, "recall 3 forced" }, { 0, nullptr }, { 5, nullptr }, { 99, nullptr }, { 163, nullptr }, { -1, nullptr }, { 1000, nullptr } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        host.calls.clear();
        main->menus.pickers.handleSirenSlotMenuResult (c.id);
        EXPECT_EQ (host.calls, c.call == nullptr ? std::vector<juce::String> {} : std::vector<juce::String> { c.call });
    }
}

TEST_F (SirenSlotMenu, WithoutAHostThereIsNoMenuAndNoChoice)
{
    main->core.gestures.sirenSlotHost = nullptr;
    EXPECT_EQ (main->menus.pickers.buildSirenSlotMenu().getNumItems(), 0);
    main->showSirenSlotMenu();
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    for (const auto id : { 1, 100 })
        main->menus.pickers.handleSirenSlotMenuResult (id);
    EXPECT_TRUE (host.calls.empty());
}

// The core's own siren controls answer: the start-up sounds fill all four
// slots, the factory names are the table's, and S2 chosen again while it is
// the current slot plays it afresh over a live tweak.
TEST_F (SirenSlotMenu, TheSirensControlsAnswerTheMenu)
{
    main.reset();
    main = std::make_unique<test::MainUnderTest>();
    ASSERT_EQ (main->core.gestures.sirenSlotHost, static_cast<SirenSlotHost*> (&main->core.siren));
    const auto items = test::itemsOf (main->menus.pickers.buildSirenSlotMenu());
    ASSERT_EQ (items.size(), 9u);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (items[(size_t) slot + 5].text, "S" + juce::String (slot + 1) + "  Assigned");
    EXPECT_EQ (main->sirenPanel->controls.factoryPresetNames()[62], juce::String (factorySirenPresets.back().name));

    auto& siren = main->engine.siren;
    main->menus.pickers.handleSirenSlotMenuResult (2);
    const auto recalledPitch = siren.pitch.load();
    siren.pitch = recalledPitch * 2.0f;   // a live tweak
    main->menus.pickers.handleSirenSlotMenuResult (2);
    EXPECT_FLOAT_EQ (siren.pitch.load(), recalledPitch);

    main->menus.pickers.handleSirenSlotMenuResult (100 + 62);
    EXPECT_FLOAT_EQ (siren.pitch.load(), static_cast<float> (snapToSemitone (factorySirenPresets.back().pitch)));
}

// The menu as the performer sees it, from the X display, in the dark and the
// cream theme: the three groups, the header and the four slots.
TEST_F (SirenSlotMenuFace, ShowsTheGroupsAndSlotsInBothThemes)
{
    TWH_REQUIRE_DISPLAY();
    inDarkAndCreamThemes ([] (int theme) {
        test::MainUnderTest main;
        ASSERT_TRUE (test::showInFront (main));
        juce::Desktop::setMousePosition ({ 300, 200 });
        main.showSirenSlotMenu();
        ASSERT_TRUE (test::waitForModal());
        movePointerAway();   // no item highlighted
        auto* popup = test::modals().getModalComponent (0);
        ASSERT_NE (popup, nullptr);
        const auto reference = "ui/main/references/siren-slot-menu-theme" + juce::String (theme) + ".png";
        // Painted once the top-left pixel (the frame) differs from the centre (text and fill).
        juce::Image shot;
        test::runMessageLoopUntil ([&] {
            shot = test::grabFromDisplay (*popup);
            return shot.isValid() && shot.getPixelAt (1, 1) != shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() / 2)
                   && (bool) test::matchesReference (shot, reference);
        },
                                   4000);
        EXPECT_TRUE (test::matchesReference (shot, reference));
        test::closeEverything();
        main.removeFromDesktop();
    });
}
