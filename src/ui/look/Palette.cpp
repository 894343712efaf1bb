/*
 * Keeps one live array of thirteen ARGB values that getColour and slot serve, a second array for
 * the Custom theme, and the number last given to applyTheme. A theme change overwrites the whole
 * live array, from a built-in column or from the custom array, and only then tells the default
 * look-and-feel to rewrite its own table. Custom edits always land in the custom array and reach
 * the live one at once only while the Custom theme is current.
 */
#include "ui/look/Palette.h"

#include "ui/look/RudovEzezareLookAndFeel.h"

#include <array>

namespace
{
using Colours = std::array<juce::uint32, Palette::numColours>;

// In the order of Palette::Index, because the same number indexes names, live and custom. These
// strings are also the keys of the custom-palette text: after a rename, entries written under the
// old name would be skipped.
constexpr std::array<const char*, Palette::numColours> names {
    "bg", "panel", "panel2", "border", "accent", "accent2", "green", "red",
    "text", "textdim", "knobBase", "knobRim", "knobRing"
};

// Not the same as theme 0, although theme starts at 0: bg is 0xff111111 here and 0xff0d0d0d in
// column 0, so applyTheme (0) does change the starting palette.
constexpr Colours initialColours { 0xff111111, 0xff0a0a0a, 0xff121212, 0xff3a3028, 0xffffb41f, 0xffff6b35, 0xff33dd77,
                                   0xffff3b3b, 0xffe8dcc8, 0xff7a6b58, 0xff1e1810, 0xff4a3e30, 0xff74cc3e };

// Columns of themes 0 to 5. Themes 0 to 4 take accent, accent2, green, red and
// knobRing from the shared set below; the cream theme (5) has its own thirteen.
constexpr std::array<Colours, 6> themeColours { {
    { 0xff0d0d0d, 0xff141414, 0xff111111, 0xff000000, 0, 0, 0, 0, 0xffe8dcc8, 0xff6e6e6e, 0xff161616, 0xff3c3c3c, 0 },
    { 0xff0a0f1a, 0xff131a2a, 0xff1a2238, 0xff2a3854, 0, 0, 0, 0, 0xffdde6f0, 0xff6478a0, 0xff0f1828, 0xff3a4e78, 0 },
    { 0xff0c0d0f, 0xff181a1e, 0xff22252b, 0xff3a3e46, 0, 0, 0, 0, 0xffe0e2e6, 0xff707480, 0xff15171b, 0xff4a4e58, 0 },
    { 0xff120a14, 0xff1f1018, 0xff2a1620, 0xff4a2838, 0, 0, 0, 0, 0xffebd8d0, 0xff8a6068, 0xff1a0e14, 0xff5a3848, 0 },
    { 0xff0f0d0b, 0xff1a1612, 0xff241e18, 0xff3d3028, 0, 0, 0, 0, 0xffe8d8b8, 0xff7a6a50, 0xff1a1410, 0xff4a3c28, 0 },
    { 0xfff4ecda, 0xffe8dbbf, 0xffdcceaf, 0xffa68c54, 0xffb0680a, 0xffc84e15, 0xff1f8a40, 0xffc42a2a, 0xff2a2013,
      0xff6e5f42, 0xffbfa877, 0xff7c6a3a, 0xff186808 },
} };

// Paired by position with sharedColours; reordering one without the other would swap colours.
constexpr std::array<int, 5> sharedIndices { Palette::accent, Palette::accent2, Palette::green, Palette::red, Palette::knobRing };
constexpr std::array<juce::uint32, 5> sharedColours { 0xffffb41f, 0xffff6b35, 0xff33dd77, 0xffff3b3b, 0xff74cc3e };

Colours live = initialColours;
Colours custom {};
// False while custom still holds zeros; setCustomColour, serialiseCustom and applyTheme test it
// and seed the array before using it.
bool customInitialised = false;
int theme = 0;

bool isIndex (int index) noexcept { return index >= 0 && index < Palette::numColours; }

// `column` must be 0 to 5, as it indexes the table unchecked; applyTheme maps other numbers to 0
// first. The zeros in columns 0 to 4 are placeholders that the shared loop has to overwrite.
void applyFixedTheme (int column)
{
    live = themeColours[static_cast<size_t> (column)];
    if (column == creamWhiteTheme)
        return;
    for (size_t i = 0; i < sharedIndices.size(); ++i)
        live[static_cast<size_t> (sharedIndices[i])] = sharedColours[i];
}

// One "name:hex" entry; skipped when it names no colour or is not two parts.
void parseEntry (const juce::String& entry)
{
    juce::StringArray parts;
    parts.addTokens (entry, ":", {});
    if (parts.size() != 2)
        return;
    for (int i = 0; i < Palette::numColours; ++i)
        if (parts[0] == names[static_cast<size_t> (i)])
        {
            // The hex digits are taken as full ARGB, so "bg:ff102030" stores 0xff102030 at index
            // 0, while six digits would leave alpha at 0.
            custom[static_cast<size_t> (i)] = static_cast<juce::uint32> (parts[1].getHexValue32());
            return;
        }
}
}   // namespace

bool knobRingAmber = false;
bool waveformMono = false;
juce::uint32 waveformMonoColour = 0xffe08040;

namespace Palette
{
juce::String colourName (int index) { return isIndex (index) ? names[static_cast<size_t> (index)] : ""; }

juce::uint32* slot (int index) { return isIndex (index) ? &live[static_cast<size_t> (index)] : nullptr; }

juce::uint32 getColour (int index) { return isIndex (index) ? live[static_cast<size_t> (index)] : 0xff000000; }

void initCustom()
{
    // Takes whatever is on screen now, so a second call discards earlier custom edits.
    custom = live;
    customInitialised = true;
}

void setCustomColour (int index, juce::uint32 argb)
{
    if (! isIndex (index))
        return;
    // Seeding first gives the other twelve colours usable values when only one has been set.
    if (! customInitialised)
        initCustom();
    custom[static_cast<size_t> (index)] = argb;
    if (theme == customTheme)
        live[static_cast<size_t> (index)] = argb;
}

juce::uint32 getCustomColour (int index) { return isIndex (index) ? custom[static_cast<size_t> (index)] : 0xff000000; }

void parseCustom (const juce::String& text)
{
    // Reseeding means a colour missing from the text takes its live value, not one left by an
    // earlier custom palette.
    initCustom();
    juce::StringArray entries;
    entries.addTokens (text, ";", {});
    for (const auto& entry : entries)
        parseEntry (entry);
}

juce::String serialiseCustom()
{
    if (! customInitialised)
        initCustom();
    juce::String result;
    // Widening the unsigned value keeps it positive, so 0xff111111 is written as "ff111111", which
    // parseEntry reads back unchanged.
    for (size_t i = 0; i < names.size(); ++i)
        result << names[i] << ":" << juce::String::toHexString (static_cast<juce::int64> (custom[i])) << ";";
    return result;
}

int currentTheme() { return theme; }

juce::uint64 appearanceStamp()
{
    // FNV-1a over every value a painter reads here.
    juce::uint64 stamp = 14695981039346656037ull;
    // Multiplying after each xor makes the result depend on order, so two colours trading places
    // also change the stamp.
    auto mix = [&stamp] (juce::uint64 value) {
        stamp ^= value;
        stamp *= 1099511628211ull;
    };
    for (const auto c : live)
        mix (c);
    mix (knobRingAmber ? 1u : 0u);
    mix (waveformMono ? 1u : 0u);
    mix (waveformMonoColour);
    return stamp;
}

void restoreInitialState()
{
    // Touches only the values here; the look-and-feel's colour table stays as it was until
    // applyThemeColours runs.
    live = initialColours;
    custom = {};
    customInitialised = false;
    theme = 0;
    knobRingAmber = false;
    waveformMono = false;
    waveformMonoColour = 0xffe08040;
}
}   // namespace Palette

void applyTheme (int newTheme)
{
    theme = newTheme;
    if (newTheme == customTheme)
    {
        // The first switch to Custom starts from the palette being left: coming from theme 5, it
        // begins as a copy of the cream colours.
        if (! customInitialised)
            Palette::initCustom();
        // Changes written to the live array through slot are not in custom, so this replaces them.
        live = custom;
    }
    else
    {
        applyFixedTheme (newTheme >= 1 && newTheme <= creamWhiteTheme ? newTheme : 0);
    }

    // Must follow the writes to live, since applyThemeColours reads the palette. The cast gives
    // null for any other look, which is then left alone.
    if (auto* ours = dynamic_cast<RudovEzezareLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        ours->applyThemeColours();
}
