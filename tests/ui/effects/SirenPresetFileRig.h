#pragma once

#include "ui/effects/PresetMenuEntries.h"
#include "ui/effects/ScriptedPresetDialogs.h"
#include "ui/effects/SirenPanelRig.h"

#include <vector>

// The siren panel with its preset menu, choosers and questions answered by the
// test (`dialogs`), and the menu read back as a flat list. Message thread.
class SirenPresetFileTest : public SirenPanelTest
{
protected:
    void SetUp() override
    {
        SirenPanelTest::SetUp();
        auto scripted = std::make_unique<ScriptedPresetDialogs>();
        dialogs = scripted.get();
        panel->presets.presetDialogs = std::move (scripted);
    }

    using MenuEntry = test::MenuEntry;

    static std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu) { return test::menuEntries (menu); }

    // The text of the menu's last top-level item, separators left out.
    static juce::String lastTopLevelText (const juce::PopupMenu& menu)
    {
        juce::String last;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                last = it.getItem().text;
        return last;
    }

    static int idOf (const std::vector<MenuEntry>& entries, const juce::String& text, const juce::String& subMenu)
    {
        return test::menuIdOf (entries, text, subMenu);
    }

    ScriptedPresetDialogs* dialogs = nullptr;
};
