/*
 * Supplies a table of section toggles, each with the component's height, the sections open before
 * and those expected after. A fixed 432 px is taken off the height, and what remains decides
 * whether the newly opened section can join the others. If it cannot, it stays open alone. The
 * openSections helper builds both the before and after states.
 */
#pragma once

#include "ui/main/SectionRule.h"

#include <initializer_list>
#include <vector>

// The section rule's cases, checked on the pure function and on the real main
// component alike.
namespace test
{
inline ColumnSections openSections (std::initializer_list<ColumnSection> sections)
{
    // Starts from the default state, the same one the table writes as {}, so an empty list changes
    // nothing and a repeated section does no harm.
    ColumnSections result;
    for (const auto s : sections)
        result[s] = true;
    return result;
}

struct SectionRuleCase
{
    const char* what;
    int height;   // of the main component
    ColumnSections before;
    ColumnSection section;
    // True when the toggle opens the section, false when it closes it.
    bool expanded;
    ColumnSections after;
};

inline std::vector<SectionRuleCase> sectionRuleCases()
{
    using S = ColumnSection;
    // The 976 and 975 rows pin the limit as inclusive: 544 px left is enough for 544, 543 is not.
    // The closing row starts with more open than 800 px can hold, yet only the section being
    // closed goes.
    return {
        // 800 px leave 368 for the sections.
        { "siren alone fits (356)", 800, {}, S::siren, true, openSections ({ S::siren }) },
        { "equaliser beside the siren does not (544)", 800, openSections ({ S::siren }), S::equaliser, true, openSections ({ S::equaliser }) },
        { "equaliser alone fits (336)", 800, {}, S::equaliser, true, openSections ({ S::equaliser }) },
        { "crossover beside the equaliser does not (444)", 800, openSections ({ S::equaliser }), S::crossover, true,
          openSections ({ S::crossover }) },
        { "closing never collapses another", 800, openSections ({ S::siren, S::equaliser, S::crossover }), S::equaliser, false,
          openSections ({ S::siren, S::crossover }) },
        { "544 in 976 - 432 fits", 976, openSections ({ S::siren }), S::equaliser, true, openSections ({ S::siren, S::equaliser }) },
        { "544 in 975 - 432 does not", 975, openSections ({ S::siren }), S::equaliser, true, openSections ({ S::equaliser }) },
        // 1300 px leave 868: all four open take 812.
        { "everything fits at 1300", 1300, openSections ({ S::siren, S::equaliser, S::delayReverb }), S::crossover, true,
          openSections ({ S::siren, S::equaliser, S::delayReverb, S::crossover }) },
        { "a tiny window keeps the opened one", 100, openSections ({ S::crossover }), S::delayReverb, true, openSections ({ S::delayReverb }) },
    };
}
}   // namespace test
