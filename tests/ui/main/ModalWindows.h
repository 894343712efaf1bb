#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Real popup menus and boxes of a main component on the test display.
namespace test
{
inline juce::ModalComponentManager& modals() { return *juce::ModalComponentManager::getInstance(); }

// On the display and holding the keyboard focus, which a popup menu needs to
// stay open; true once it does.
inline bool showInFront (juce::Component& window)
{
    window.addToDesktop (0);
    window.setVisible (true);
    return runMessageLoopUntil ([&] {
        window.toFront (true);
        return juce::Process::isForegroundProcess();
    },
                                3000);
}

inline bool waitForModal()
{
    return runMessageLoopUntil ([] { return modals().getNumModalComponents() > 0; }, 3000);
}

// Presses `downs` times down, then return, in the open popup menu, as a
// performer picks by keys; nothing when no menu or box is open.
inline void pickInOpenMenu (int downs)
{
    if (modals().getNumModalComponents() == 0)
        return;
    auto* popup = modals().getModalComponent (0);
    for (int i = 0; i < downs; ++i)
        popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}

// The shown top-level window of this kind and title, or null.
template <typename Window>
Window* findWindow (const juce::String& title)
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = dynamic_cast<Window*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (window->getName() == title && window->isOnDesktop() && window->isVisible())
                return window;
    return nullptr;
}

// The first component of this kind under `parent` that `matches`, depth first, or null.
template <typename Child>
Child* findChild (
    juce::Component& parent, const std::function<bool (Child&)>& matches = [] (Child&) { return true; })
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Child*> (child); found != nullptr && matches (*found))
            return found;
        if (auto* deeper = findChild<Child> (*child, matches))
            return deeper;
    }
    return nullptr;
}

// Every popup and box goes, and the loop runs until their results have been delivered.
inline void closeEverything()
{
    juce::PopupMenu::dismissAllActiveMenus();
    modals().cancelAllModalComponents();
    runMessageLoopUntil ([] { return modals().getNumModalComponents() == 0; }, 3000);
    runMessageLoopFor (100);
}
}   // namespace test
