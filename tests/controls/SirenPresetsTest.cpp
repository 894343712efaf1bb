// The 63 factory siren sounds as data: names and order, the rows that are
// given exactly, the column ranges and the rules their names imply.

#include "controls/SirenPresets.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <set>
#include <tuple>

namespace
{
// Row order is part of the contract, because the other tests address rows by index: 0 is ROOTS
// WAIL, 42 SKY DOTTED BEEP, 60 Basic Siren and 62 ZULU. A name is no key, since HIGH WARBLE stands
// at both 5 and 39.
const char* const rowNames[] {
    "ROOTS WAIL",
    "WARBLE",
    "LASER",
    "MACHINE GUN",
    "UK WAIL",
    "HIGH WARBLE",
    "BRIGHT",
    "DEEP",
    "MID",
    "SHARP",
    "GATE",
    "DUB",
    "AIR RAID",
    "STEPPERS",
    "WARRIOR",
    "RIDDIM",
    "RINGER",
    "STAB",
    "DUBPLATE",
    "SELECTOR",
    "ALARM",
    "GROWLER",
    "ZAPPER",
    "DEEP WAIL",
    "DEEP SLOW WAIL",
    "DEEP GLISSANDO",
    "DEEP DOTTED WAIL",
    "DEEP SWEEP WIDE",
    "LOW WAIL",
    "LOW WARBLE",
    "LOW MACHINE GUN",
    "MID WAIL",
    "MID WARBLE",
    "MID TWO-TONE",
    "MID TWO-TONE FAST",
    "MID STEPPER",
    "MID DOTTED WAIL",
    "MID TONE",
    "HIGH WAIL",
    "HIGH WARBLE",
    "HIGH TONE",
    "SKY WAIL",
    "SKY DOTTED BEEP",
    "SCRAMBLE",
    "CHARGE UP",
    "LASER MG",
    "LASER SWEEP",
    "ZAP SHOT",
    "UK CHARGE",
    "WARM CHARGE",
    "DEEP CHARGE",
    "AIRHORN",
    "SINE LEAD 1",
    "SINE LEAD 2",
    "SQUARE LEAD",
    "MANUAL SINE",
    "LICKSHOT LASER",
    "LICKSHOT MG",
    "WHEEL UP",
    "TWO-TONE 5TH",
    "Basic Siren",
    "SINE WAIL",
    "ZULU",
};

// Turns a row into a tuple, which supplies the == for the exact comparison and the < that std::set
// needs. The name is left out, so the given rows can carry "" and two rows that differ in name
// alone count as duplicates. A field missing from this list goes unnoticed by both tests.
auto fieldsOf (const FactorySirenPreset& r)
{
    return std::make_tuple (r.pitch, r.rate, r.depth, r.tone, r.glide, r.mode, r.wave, r.tremRate, r.tremDepth, r.modFlags,
                            r.hasEnvelope, r.decay, r.sub, r.lfoShape);
}
}   // namespace

TEST (SirenPresets, NamesAndOrderAreTheTable)
{
    // Must stop the test on failure: the loop runs to the table's size and would read past the end
    // of rowNames if the table were longer.
    ASSERT_EQ (factorySirenPresets.size(), std::size (rowNames));
    for (size_t i = 0; i < factorySirenPresets.size(); ++i)
        EXPECT_STREQ (factorySirenPresets[i].name, rowNames[i]) << i;
}

TEST (SirenPresets, GivenRowsAreExact)
{
    // The values are positional, so reordering the struct's members would silently change what
    // each number means here.
    const std::pair<int, FactorySirenPreset> given[] {
        { 0, { "", 220, 1.5f, 18, 0.4f, 0.15f, 2, 0, 0, 0, 1, false, 0.3f, false, -1 } },
        { 1, { "", 139, 3, 24, 0.4f, 0.1f, 2, 0, 0, 0, 1, false, 0.3f, false, -1 } },
        { 2, { "", 110, 12, 42, 1, 0, 4, 2, 0, 0, 1, false, 0.3f, false, -1 } },
        { 3, { "", 277, 16, 24, 0.4f, 0, 2, 1, 0, 0, 1, false, 0.3f, false, -1 } },
        { 4, { "", 165, 2, 24, 0.6f, 0.12f, 2, 0, 0, 0, 1, false, 0.3f, false, -1 } },
        { 7, { "", 150, 0.35f, 24, 0.3f, 0.25f, 2, 3, 0, 0, 1, false, 0.3f, false, -1 } },
        { 8, { "", 280, 0.5f, 24, 0.38f, 0.08f, 2, 3, 0, 0, 1, false, 0.3f, false, -1 } },
        { 9, { "", 190, 0, 0, 0.38f, 0.3f, 1, 3, 3.5f, 1, 1, false, 0.3f, false, -1 } },
        { 10, { "", 280, 0, 0, 0.38f, 0.28f, 1, 3, 2.5f, 1, 4, false, 0.3f, false, -1 } },
        { 11, { "", 110, 0.35f, 19, 0.35f, 0.32f, 2, 3, 3.5f, 0.85f, 5, false, 0.3f, false, -1 } },
        { 12, { "", 180, 0.2f, 0, 0.95f, 0.15f, 2, 3, 0, 0, 1, true, 2.5f, true, -1 } },
        { 20, { "", 280, 1, 24, 0.6f, 0.04f, 7, 3, 8, 1, 5, true, 0.8f, false, -1 } },
        { 23, { "", 198, 1.15f, 8, 0.67f, 0.04f, 2, 0, 0, 0, 1, true, 1.2f, false, 1 } },
        { 62, { "", 277, 2.62f, 16, 0.65f, 0.02f, 2, 2, 0, 0, 1, true, 0.45f, false, 1 } },
    };
    // Compares floats without a tolerance, so even a small retuning of one of these rows has to be
    // repeated here.
    for (const auto& [index, row] : given)
        EXPECT_TRUE (fieldsOf (factorySirenPresets[(size_t) index]) == fieldsOf (row)) << index;
    // Only the pitch of this row is fixed; it sits exactly on the upper pitch limit of the range
    // test below.
    EXPECT_EQ (factorySirenPresets[42].pitch, 2184.0f);
}

TEST (SirenPresets, EveryRowKeepsTheRangesAndTheRulesItsNameImplies)
{
    std::set<decltype (fieldsOf (factorySirenPresets[0]))> distinct;
    for (int i = 0; i < (int) factorySirenPresets.size(); ++i)
    {
        const auto& r = factorySirenPresets[(size_t) i];
        const juce::String name (r.name);
        SCOPED_TRACE (name);
        EXPECT_TRUE (r.pitch >= 90 && r.pitch <= 2184 && r.rate >= 0 && r.rate <= 16 && r.depth >= 0 && r.depth <= 42);
        EXPECT_TRUE (r.tone >= 0.3f && r.tone <= 1 && r.glide >= 0 && r.glide <= 0.32f && r.mode >= 1 && r.mode <= 7);
        EXPECT_TRUE (r.wave >= 0 && r.wave <= 3 && r.tremRate >= 0 && r.tremRate <= 20 && r.tremDepth >= 0 && r.tremDepth <= 1);
        // 5 is 1 and 4 together. The DOTTED rule below tests the 4 bit, so 4 and 5 satisfy it and
        // 1 does not.
        EXPECT_TRUE (r.modFlags == 1 || r.modFlags == 4 || r.modFlags == 5);
        EXPECT_TRUE (r.decay >= 0.3f && r.decay <= 3 && r.lfoShape >= -1 && r.lfoShape <= 3);

        // Rows 0 to 11 and row 60 must have no envelope, and the other rows must have one.
        // Inserting or moving a row shifts these indices.
        const auto quickSound = i <= 11 || i == 60;
        EXPECT_EQ (r.hasEnvelope, ! quickSound);
        struct Rule
        {
            bool applies, holds;
            const char* what;
        };
        // Both columns are worked out for each row, whether or not the rule applies. Several rules
        // can bind one name: TWO-TONE 5TH needs LFO shape 3 and depth 7, and DEEP CHARGE needs at
        // most 200 Hz and mode 5 or 7. The matching is case-sensitive.
        const Rule rules[] {
            { quickSound, r.decay == 0.3f && ! r.sub && r.lfoShape == -1, "no envelope: decay 0.3, no sub, LFO -1" },
            { name.startsWith ("DEEP"), r.pitch <= 200, "DEEP: at most 200 Hz" },
            { name.startsWith ("HIGH"), r.pitch >= 440, "HIGH: at least 440 Hz" },
            { name.startsWith ("SKY"), r.pitch >= 1000, "SKY: at least 1000 Hz" },
            { name.contains ("SINE"), r.wave == 0, "SINE: sine wave" },
            { name.contains ("SQUARE"), r.wave == 3, "SQUARE: pulse wave" },
            { name.contains ("MANUAL"), r.mode == 1, "MANUAL: manual mode" },
            { name.contains ("CHARGE"), r.mode == 5 || r.mode == 7, "CHARGE: a rise" },
            { name.contains ("TWO-TONE"), r.lfoShape == 3, "TWO-TONE: pulse LFO" },
            { name.contains ("5TH"), r.depth == 7, "5TH: seven semitones" },
            { name.contains ("DOTTED"), (r.modFlags & 4) != 0, "DOTTED: amplitude target" },
        };
        for (const auto& rule : rules)
            EXPECT_TRUE (! rule.applies || rule.holds) << rule.what;
        // insert reports false in second when an equal tuple is already in the set, so the later
        // of two identical rows is the one that fails.
        EXPECT_TRUE (distinct.insert (fieldsOf (r)).second) << "every row sounds different";
    }
}

TEST (SirenPresets, PitchesSnapToTheNearestSemitone)
{
    // Nearest is judged in semitones from 440 Hz: 150 Hz lies 18.63 below, rounds to 19 and gives
    // 146.832. 2184 Hz lies 27.74 above and goes up to 28. 0.2 Hz and NaN must both end at 1.022
    // Hz, 105 semitones below 440, so the result stays finite and positive.
    const std::pair<double, double> cases[] { { 150, 146.832 }, { 139, 138.591 }, { 440, 440 }, { 2184, 2217.461 }, { 261.63, 261.626 }, { 20, 19.445 }, { 0.2, 1.022 }, { std::numeric_limits<double>::quiet_NaN(), 1.022 } };
    for (const auto& [hz, snapped] : cases)
        EXPECT_NEAR (snapToSemitone (hz), snapped, 0.01) << hz;
}
