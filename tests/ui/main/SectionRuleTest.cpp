#include "ui/main/SectionRule.h"

#include <gtest/gtest.h>

namespace
{
using S = ColumnSection;

ColumnSections open (std::initializer_list<S> sections)
{
    ColumnSections result;
    for (const auto s : sections)
        result[s] = true;
    return result;
}
} // namespace

TEST (SectionRule, OpeningWhatDoesNotFitLeavesItAloneOpen)
{
    struct Case
    {
        const char* what;
        int height;
        ColumnSections before;
        S section;
        bool expanded;
        ColumnSections after;
    };
    const Case cases[] = {
        // 800 px leave 368 for the sections.
        { "siren alone fits (356)", 800, {}, S::siren, true, open ({ S::siren }) },
        { "equaliser beside the siren does not (544)", 800, open ({ S::siren }), S::equaliser, true, open ({ S::equaliser }) },
        { "equaliser alone fits (336)", 800, {}, S::equaliser, true, open ({ S::equaliser }) },
        { "crossover beside the equaliser does not (444)", 800, open ({ S::equaliser }), S::crossover, true,
          open ({ S::crossover }) },
        { "closing never collapses another", 800, open ({ S::siren, S::equaliser, S::crossover }), S::equaliser, false,
          open ({ S::siren, S::crossover }) },
        { "544 in 976 - 432 fits", 976, open ({ S::siren }), S::equaliser, true, open ({ S::siren, S::equaliser }) },
        { "544 in 975 - 432 does not", 975, open ({ S::siren }), S::equaliser, true, open ({ S::equaliser }) },
        // 1300 px leave 868: all four open take 812.
        { "everything fits at 1300", 1300, open ({ S::siren, S::equaliser, S::delayReverb }), S::crossover, true,
          open ({ S::siren, S::equaliser, S::delayReverb, S::crossover }) },
        { "a tiny window keeps the opened one", 100, open ({ S::crossover }), S::delayReverb, true, open ({ S::delayReverb }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_TRUE (sectionsAfterToggle (c.before, c.section, c.expanded, c.height) == c.after);
    }

    // At 1300 px no combination is ever collapsed by another.
    for (int mask = 0; mask < 16; ++mask)
        for (const auto s : { S::siren, S::equaliser, S::delayReverb, S::crossover })
        {
            ColumnSections before { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0 };
            auto expected = before;
            expected[s] = true;
            EXPECT_TRUE (sectionsAfterToggle (before, s, true, 1300) == expected) << mask;
        }
}

TEST (SectionRule, FitHeightsAreTheFixedFigures)
{
    EXPECT_EQ (sectionHeightsForFit ({}), 40 + 32 + 32 + 52);
    EXPECT_EQ (sectionHeightsForFit (open ({ S::siren, S::equaliser, S::delayReverb, S::crossover })), 812);
    EXPECT_EQ (sectionHeightsForFit (open ({ S::siren })), 356);
    EXPECT_EQ (sectionHeightsForFit (open ({ S::siren, S::equaliser })), 544);
}
