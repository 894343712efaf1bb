/*
 * Checks how a button's wording and component ID decide its colour and its kind. Tables of cases
 * are run through the selector functions one row at a time, with the row named in the trace so a
 * failure points at its word. Expected colours are either fixed ARGB values or palette entries
 * read while the test runs. The later tests ask yes-or-no questions and pair accepted wordings
 * with near misses.
 */
#include "ui/look/ButtonSelectors.h"
#include "ui/look/LookProbe.h"

namespace
{
using ButtonSelectors = test::LookTest;

// Read from the palette at the moment of the call, so a table built with it expects the colour of
// the theme then in force.
juce::uint32 green() { return Palette::getColour (Palette::green); }
juce::uint32 text() { return Palette::getColour (Palette::text); }

// With no ID given the component ID stays empty, which leaves the selector only the wording to go
// by. The caller owns the button; in a call such as isLensButton (*makeButton ("DUB")) the
// temporary lives until the whole expression ends.
std::unique_ptr<juce::TextButton> makeButton (const juce::String& label, const juce::String& id = {})
{
    auto b = std::make_unique<juce::TextButton> (label);
    b->setComponentID (id);
    return b;
}
}   // namespace

// Order traps: a word that an earlier row would catch must still land where the table says.
TEST_F (ButtonSelectors, WordColoursFollowTheTableInOrder)
{
    struct Case
    {
        const char* word;
        juce::uint32 expected;
    };
    // KILL and KILL 2 are two different reds, yet FB KILL takes the text colour, so finding KILL
    // inside a label does not settle the matter. Wording that fits nothing, the empty string
    // included, gets 0xffff9800.
    for (const auto& c : { Case { "RADIO ON", green() }, Case { "radio", green() }, Case { "REC", 0xffff4040 },
                           Case { "record", 0xffff4040 }, Case { "KILL", 0xffcc2020 }, Case { "KILL 2", 0xffcc3838 },
                           Case { "SOLO", 0xffffb41f }, Case { "INF", text() }, Case { "RESET", 0xffddddd0 },
                           Case { "H", 0xffcfa235 }, Case { "G", green() }, Case { "SET S1", 0xffff9800 },
                           Case { "FB KILL", text() }, Case { "PLAYLIST", green() }, Case { "LOAD", text() },
                           Case { "CUE STOP", 0xffff9800 }, Case { "Test", text() }, Case { "OFF", green() },
                           Case { "Show advanced settings", 0xffaaaaaa }, Case { "DECK 2", 0xffff9800 },
                           Case { "no such word", 0xffff9800 }, Case { "", 0xffff9800 } })
    {
        SCOPED_TRACE (c.word);
        EXPECT_EQ (colourForButtonText (c.word).getARGB(), c.expected);
    }
}

TEST_F (ButtonSelectors, WordColoursFollowTheTheme)
{
    applyTheme (5);
    EXPECT_EQ (colourForButtonText ("LOOP").getARGB(), 0xff1f8a40u);
    EXPECT_EQ (colourForButtonText ("SAVE").getARGB(), 0xff2a2013u);
}

TEST_F (ButtonSelectors, LensColoursByIdThenText)
{
    struct Case
    {
        const char* text;
        const char* id;
        juce::uint32 expected;
    };
    // The ID cases carry wording that says little, such as X, so the colour has to come from the
    // ID. xover_dlg_fir has a colour of its own while xover_dlg_other gets green, so the exact ID
    // has to win over the shared beginning.
    for (const auto& c : { Case { "K", "xover_kill_2", Palette::getColour (Palette::red) },
                           Case { "S", "xover_solo_1", 0xffffb41f }, Case { "DUB IT", "", Palette::getColour (Palette::red) },
                           Case { "PHASE", "", Palette::getColour (Palette::accent) }, Case { "THROW", "", green() },
                           Case { "SPIN", "", 0xffe08040 }, Case { "X", "dubSiren", 0xffcf4418 },
                           Case { "X", "cp_drawer_tab", 0xffa06e16 }, Case { "X", "lim_hard", 0xffff4040 },
                           Case { "X", "xover_dlg_fir", 0xff3a9aaa }, Case { "X", "xover_dlg_other", green() },
                           Case { "X", "unknown", 0xffe08040 } })
    {
        SCOPED_TRACE (juce::String (c.text) + " / " + c.id);
        const auto b = makeButton (c.text, c.id);
        EXPECT_EQ (lensFaceColour (*b).getARGB(), c.expected);
    }
}

TEST_F (ButtonSelectors, SirenIdsChooseLampAndKeyColours)
{
    struct Case
    {
        const char* id;
        juce::uint32 lamp, key;
        bool pad, slot;
    };
    // The three pad IDs count as slots too, while siren_slot3 is a slot but no pad. The capital T
    // in the last row shows that IDs are matched by case: it gets the same greys as a plain slot
    // and is neither kind.
    for (const auto& c : { Case { "siren_trigger", 0xffff4040, 0xffcf4418, true, true },
                           Case { "siren_retrig", 0xfff0f0f0, 0xffffd060, true, true },
                           Case { "siren_bend", 0xff9a5fd8, 0xff9a5fd8, true, true },
                           Case { "siren_slot3", 0xffaaaaaa, 0xff888888, false, true },
                           Case { "siren_Trigger", 0xffaaaaaa, 0xff888888, false, false } })
    {
        SCOPED_TRACE (c.id);
        const auto b = makeButton ("x", c.id);
        EXPECT_EQ (sirenLampColour (*b).getARGB(), c.lamp);
        EXPECT_EQ (sirenKeyColour (*b).getARGB(), c.key);
        EXPECT_EQ (isSirenPadButton (*b), c.pad);
        EXPECT_EQ (isSirenSlotButton (*b), c.slot);
    }
    // Without an ID the wording alone can make a slot, again only in the right case.
    EXPECT_TRUE (isSirenSlotButton (*makeButton ("SET S2")));
    EXPECT_FALSE (isSirenSlotButton (*makeButton ("set s2")));
}

TEST_F (ButtonSelectors, LensTransportAndPressLitSelectors)
{
    EXPECT_TRUE (isLensButton (*makeButton ("1", "xover_kill_1")));
    EXPECT_TRUE (isLensButton (*makeButton ("x", "lim_enable")));
    EXPECT_TRUE (isLensButton (*makeButton ("DUB")));
    // The wording has to match as a whole, and below, a lim_ beginning is not enough for an ID.
    EXPECT_FALSE (isLensButton (*makeButton ("DUB 2")));
    EXPECT_FALSE (isLensButton (*makeButton ("x", "lim_extra")));

    EXPECT_TRUE (isTransportWord ("CUE STOP"));
    EXPECT_TRUE (isTransportWord ("SPIN"));
    // CUE STOP is a transport word but its first word alone is not.
    EXPECT_FALSE (isTransportWord ("CUE"));
    EXPECT_FALSE (isTransportWord ("play"));

    EXPECT_TRUE (isPressLitWord ("MIDI LEARN"));
    EXPECT_TRUE (isPressLitWord ("Srn2"));
    EXPECT_FALSE (isPressLitWord ("LOOP"));
    EXPECT_FALSE (isPressLitWord ("S5"));
}
