#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

// Every popup and box goes, and the loop runs until their results have been delivered.
inline void closeEverything()
{
    juce::PopupMenu::dismissAllActiveMenus();
    modals().cancelAllModalComponents();
    runMessageLoopUntil ([] { return modals().getNumModalComponents() == 0; }, 3000);
    runMessageLoopFor (100);
}
}   // namespace test
