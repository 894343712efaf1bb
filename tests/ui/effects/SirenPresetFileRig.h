#pragma once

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
        panel->presetDialogs = std::move (scripted);
    }

    // Every item with an id: its text, the sub-menu it sits in ("" at the top)
    // and the section header above it.
    struct MenuEntry
    {
        int id;
        juce::String text, subMenu, section;
        bool ticked;
    };

    static void collect (const juce::PopupMenu& menu, const juce::String& subMenu, std::vector<MenuEntry>& entries)
    {
        juce::String section;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                section = item.text;
            else if (item.subMenu != nullptr)
                collect (*item.subMenu, item.text, entries);
            else if (item.itemID != 0)
                entries.push_back ({ item.itemID, item.text, subMenu, section, item.isTicked });
        }
    }

    static std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuEntry> entries;
        collect (menu, {}, entries);
        return entries;
    }

    // The text of the menu's last top-level item, separators left out.
    static juce::String lastTopLevelText (const juce::PopupMenu& menu)
    {
        juce::String last;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                last = it.getItem().text;
        return last;
    }

    // The id of the item named `text` in `subMenu`; 0 when there is none.
    static int idOf (const std::vector<MenuEntry>& entries, const juce::String& text, const juce::String& subMenu)
    {
        for (const auto& e : entries)
            if (e.text == text && e.subMenu == subMenu)
                return e.id;
        return 0;
    }

    ScriptedPresetDialogs* dialogs = nullptr;
};
