/*
 * Decides which column sections stay open after a toggle by adding up fixed heights and comparing
 * the sum with the room left in the main component.
 */
#include "ui/main/SectionRule.h"

namespace
{
// The header, the deck area's minimum and the gaps: what the sections may not take.
constexpr int heightNotForSections = 432;

struct Heights
{
    int open, collapsed;
};

constexpr Heights sirenHeights { 240, 40 }, equaliserHeights { 220, 32 }, delayReverbHeights { 200, 32 },
    crossoverHeights { 152, 52 };

int heightOf (bool open, Heights heights) noexcept
{
    return open ? heights.open : heights.collapsed;
}
}   // namespace

// One lookup serves both index operators: Sections is deduced as const or not, and the returned
// reference follows it. Crossover leaves the switch for the final return, so every path returns a
// field.
template <typename Sections>
auto& ColumnSections::pick (Sections& sections, ColumnSection section) noexcept
{
    switch (section)
    {
        case ColumnSection::siren: return sections.siren;
        case ColumnSection::equaliser: return sections.equaliser;
        case ColumnSection::delayReverb: return sections.delayReverb;
        case ColumnSection::crossover: break;
    }
    return sections.crossover;
}

bool& ColumnSections::operator[] (ColumnSection section) noexcept
{
    return pick (*this, section);
}

bool ColumnSections::operator[] (ColumnSection section) const noexcept
{
    return pick (*this, section);
}

bool ColumnSections::operator== (const ColumnSections& other) const noexcept
{
    return siren == other.siren && equaliser == other.equaliser && delayReverb == other.delayReverb
           && crossover == other.crossover;
}

int sectionHeightsForFit (const ColumnSections& sections) noexcept
{
    return heightOf (sections.siren, sirenHeights) + heightOf (sections.equaliser, equaliserHeights)
           + heightOf (sections.delayReverb, delayReverbHeights) + heightOf (sections.crossover, crossoverHeights);
}

ColumnSections sectionsAfterToggle (ColumnSections sections, ColumnSection section, bool expanded, int mainHeight) noexcept
{
    sections[section] = expanded;
    // At a height of 1000 there are 568 pixels. Siren and equaliser open need 240 + 220 + 32 + 52
    // = 544 and fit; opening crossover too makes 644, so it alone stays open. An exact fit is
    // kept, and the section just opened stays open even if it is too tall by itself.
    if (expanded && sectionHeightsForFit (sections) > mainHeight - heightNotForSections)
    {
        sections = {};
        sections[section] = true;
    }
    return sections;
}
