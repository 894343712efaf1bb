#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>
#include <vector>

// A popup menu's rows as the framework's iterator reads them, for comparing
// whole menus in one expectation.
namespace test
{
struct MenuItem
{
    enum class Kind
    {
        item,
        separator,
        header,
        subMenu
    };

    int id;
    juce::String text;
    bool enabled, ticked;
    Kind kind = Kind::item;

    bool operator== (const MenuItem& other) const
    {
        return id == other.id && text == other.text && enabled == other.enabled && ticked == other.ticked
               && kind == other.kind;
    }
};

inline const MenuItem menuSeparator { 0, {}, true, false, MenuItem::Kind::separator };

inline std::ostream& operator<< (std::ostream& out, const MenuItem& item)
{
    static const char* const kinds[] = { "", " separator", " header", " sub-menu" };
    return out << item.id << " \"" << item.text << "\"" << (item.enabled ? "" : " disabled") << (item.ticked ? " ticked" : "")
               << kinds[static_cast<int> (item.kind)];
}

// The menu's own rows; a sub-menu is one row (read its rows with itemsOf (*subMenu)).
inline std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            items.push_back (menuSeparator);
        else
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked,
                               item.isSectionHeader ? MenuItem::Kind::header
                                                    : (item.subMenu != nullptr ? MenuItem::Kind::subMenu : MenuItem::Kind::item) });
    }
    return items;
}
}   // namespace test
