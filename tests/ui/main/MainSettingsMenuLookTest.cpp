#include "ui/main/MainFaceRig.h"

#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

namespace
{
using SettingsMenuLook = test::MainFaceTest;

// The showing top-level window other than `main` covering the most area: the open menu.
juce::Component* openMenuWindow (const juce::Component& main)
{
    juce::Component* found = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == &main || ! window->isShowing())
            continue;
        if (found == nullptr || window->getBounds().getWidth() * window->getBounds().getHeight() > found->getBounds().getWidth() * found->getBounds().getHeight())
            found = window;
    }
    return found;
}
}   // namespace

// The SETTINGS menu open under its button over the real window, in the dark
// and the cream theme: the shot covers the button and the menu.
TEST_F (SettingsMenuLook, OpensUnderItsButtonAsStored)
{
    TWH_REQUIRE_DISPLAY();
    inDarkAndCreamThemes ([] (int theme) {
        test::MainUnderTest main;
        ASSERT_TRUE (showOnDisplay (main));
        main.menus.setup.showSettingsMenu();
        auto& modals = *juce::ModalComponentManager::getInstance();
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
        // The menu's window shows once the message loop has put it up, which on a
        // loaded machine takes as long as it takes: wait for it, not for a time.
        juce::Component* menu = nullptr;
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return (menu = openMenuWindow (main)) != nullptr; }, 10000));

        const auto area = main.getLocalArea (nullptr, menu->getScreenBounds())
                              .getUnion (main.header.settingsButton.getBounds())
                              .expanded (8)
                              .getIntersection (main.getLocalBounds());
        const auto reference = "ui/main/references/settings-menu-theme" + juce::String (theme) + ".png";
        const auto menuOf = [area] (const juce::Image& shot) {
            return shot.isValid() && shot.getBounds().contains (area) ? shot.getClippedImage (area).createCopy()
                                                                      : juce::Image();
        };
        juce::Image shot;
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            shot = menuOf (test::grabFromDisplay (main));
            if (test::matchesReference (shot, reference))
                break;
            test::runMessageLoopFor (500);
        }
        EXPECT_TRUE (test::matchesReference (shot, reference));
        juce::PopupMenu::dismissAllActiveMenus();
        test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000);
        main.removeFromDesktop();
    });
}

// SETTINGS clicked, THEME and AUDIO SETUP (no size on this face) clicked from
// code: each opens its menu where its button stands, not somewhere else.
TEST_F (SettingsMenuLook, EachMenuOpensUnderItsOwnButton)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    ASSERT_TRUE (showOnDisplay (main));
    auto& modals = *juce::ModalComponentManager::getInstance();
    for (auto* button : { &main.header.settingsButton, &main.header.themeButton, &main.header.audioSetupButton })
    {
        SCOPED_TRACE (button->getButtonText());
        button->triggerClick();
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() > 0; }, 3000));
        auto* menu = openMenuWindow (main);
        ASSERT_NE (menu, nullptr);
        const auto target = button->getScreenBounds(), shown = menu->getScreenBounds();
        EXPECT_NEAR (shown.getY(), target.getBottom(), 8);
        EXPECT_LE (shown.getX(), target.getRight());
        EXPECT_GE (shown.getRight(), target.getX());
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return modals.getNumModalComponents() == 0; }, 3000));
    }
    main.removeFromDesktop();
}
