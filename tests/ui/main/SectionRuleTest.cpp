/*
 * Checks the section rule as a pure function, with no component: first against the shared table,
 * then over every combination at a height where all four sections fit. The last test pins the
 * pixel sums that the table's heights rely on.
 */
#include "ui/main/SectionRuleCases.h"

#include <gtest/gtest.h>

namespace
{
using S = ColumnSection;
using test::openSections;
}   // namespace

TEST (SectionRule, OpeningWhatDoesNotFitLeavesItAloneOpen)
{
    for (const auto& c : test::sectionRuleCases())
    {
        SCOPED_TRACE (c.what);
        EXPECT_TRUE (sectionsAfterToggle (c.before, c.section, c.expanded, c.height) == c.after);
    }

    // At 1300 px no combination is ever collapsed by another.
    for (int mask = 0; mask < 16; ++mask)
        for (const auto s : { S::siren, S::equaliser, S::delayReverb, S::crossover })
        {
            // Each bit of mask opens one section, so 0 to 15 covers every starting state. Some
            // already have s open, and opening it again must change nothing.
            ColumnSections before { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0 };
            auto expected = before;
            expected[s] = true;
            EXPECT_TRUE (sectionsAfterToggle (before, s, true, 1300) == expected) << mask;
        }
}

TEST (SectionRule, FitHeightsAreTheFixedFigures)
{
    // With nothing open the sections still take 156 px.
    EXPECT_EQ (sectionHeightsForFit ({}), 40 + 32 + 32 + 52);
    EXPECT_EQ (sectionHeightsForFit (openSections ({ S::siren, S::equaliser, S::delayReverb, S::crossover })), 812);
    EXPECT_EQ (sectionHeightsForFit (openSections ({ S::siren })), 356);
    EXPECT_EQ (sectionHeightsForFit (openSections ({ S::siren, S::equaliser })), 544);
}
