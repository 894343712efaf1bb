#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A preset menu read the way a performer reads it, for tests: every item with
// an id, the sub-menu it sits in and the section header above it.
namespace test
{
struct MenuEntry
{
    int id;
    juce::String text, subMenu, section;
    bool ticked;
};

inline void collectMenuEntries (const juce::PopupMenu& menu, const juce::String& subMenu, std::vector<MenuEntry>& entries)
{
    juce::String section;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            section = item.text;
        else if (item.subMenu != nullptr)
            collectMenuEntries (*item.subMenu, item.text, entries);
        else if (item.itemID != 0)
            entries.push_back ({ item.itemID, item.text, subMenu, section, item.isTicked });
    }
}

inline std::vector<MenuEntry> menuEntries (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    collectMenuEntries (menu, {}, entries);
    return entries;
}

// The id of the item named `text` in `subMenu` ("" at the top); 0 when there is none.
inline int menuIdOf (const std::vector<MenuEntry>& entries, const juce::String& text, const juce::String& subMenu)
{
    for (const auto& e : entries)
        if (e.text == text && e.subMenu == subMenu)
            return e.id;
    return 0;
}
}   // namespace test
