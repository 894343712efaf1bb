/*
 * Picks colours and yes-or-no traits for buttons from their text and component ID alone, keeping
 * no state. colourForButtonText() walks an ordered rule table by text; the siren functions share
 * one table keyed by ID; lensFaceColour() and isLensButton() test ID and text in code. Comparisons
 * are case-sensitive except where a rule ignores case, so renaming a button or changing its ID can
 * change how it is classed. Each colour function has a fallback, so a button nobody listed still
 * gets a colour.
 */
#include "ui/look/ButtonSelectors.h"

#include "ui/look/Palette.h"

#include <initializer_list>

namespace
{
// Whole-string, case-sensitive match: "LOAD" does not match "LOAD 1", nor "Play" "PLAY".
bool isOneOf (const juce::String& text, std::initializer_list<const char*> words)
{
    for (auto* w : words)
        if (text == w)
            return true;
    return false;
}

// One row of the text table. The lambdas capture nothing, so they convert to plain function
// pointers; a rule can depend on the text only.
struct TextRule
{
    bool (*matches) (const juce::String&);
    juce::uint32 argb;   // used when paletteIndex < 0
    // `fixed`, or an index looked up in the palette at each call, so the table holds no copy of a
    // palette colour. `argb` is then ignored and written as 0.
    int paletteIndex;
};

// The lookup compares with exactly this value; any other negative number would be handed to the
// palette as an index.
constexpr int fixed = -1;

// First match wins; the order matters ("RADIO ON" must be green before "ON" is grey,
// "KILL" red before "KILL 2" takes the softer red).
const TextRule textRules[] = {
    { [] (const juce::String& t) { return t == "Bluetooth MIDI" || t.startsWith ("Show advanced") || t.startsWith ("Hide advanced"); }, 0xffaaaaaa, fixed },
    { [] (const juce::String& t) {
         // Numbered labels are listed one by one: "LOAD 2" takes the text colour here, while "LOAD
         // 3" would match no rule and get the fallback orange.
         return isOneOf (t, { "TIME", "VOLUME", "FEEDBACK", "DELAY", "ADD FILES", "CLEAR", "SAVE", "LOAD",
                              "AUDIO SETTINGS", "INF", "HPF", "GATE", "FB KILL", "SETTINGS", "FILE v", "AUTO",
                              "LOAD 1", "LOAD 2", "NEXT TUNE" });
     },
      0, Palette::text },
    { [] (const juce::String& t) { return t == "KILL"; }, 0xffcc2020, fixed },
    { [] (const juce::String& t) { return t == "SOLO"; }, 0xffffb41f, fixed },
    { [] (const juce::String& t) { return t.containsIgnoreCase ("RADIO"); }, 0, Palette::green },
    { [] (const juce::String& t) { return t.containsIgnoreCase ("REC"); }, 0xffff4040, fixed },
    { [] (const juce::String& t) { return t == "LOOP"; }, 0, Palette::green },
    { [] (const juce::String& t) { return t == "MUTE"; }, 0xffff4040, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "PLAY", "PAUSE", "STOP" }); }, 0, Palette::green },
    { [] (const juce::String& t) { return isOneOf (t, { "RESTART", "REWIND" }); }, 0xffe08040, fixed },
    { [] (const juce::String& t) { return t == "NEXT"; }, 0xffaaaaaa, fixed },
    { [] (const juce::String& t) { return t == "CUE"; }, 0xff3c7fb8, fixed },
    { [] (const juce::String& t) { return t == "CUE STOP"; }, 0xffff9800, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "DUB", "DUB IT" }); }, 0xffbb1010, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "DROP", "THROW" }); }, 0, Palette::green },
    { [] (const juce::String& t) { return t == "SPIN"; }, 0xffe08040, fixed },
    { [] (const juce::String& t) { return t == "SIREN"; }, 0xff9a5fd8, fixed },
    { [] (const juce::String& t) { return t.startsWith ("KILL"); }, 0xffcc3838, fixed },
    { [] (const juce::String& t) { return t == "CROSSOVER & PADS"; }, 0xff999aaa, fixed },
    { [] (const juce::String& t) { return t == "STEP"; }, 0, Palette::green },
    { [] (const juce::String& t) {
         // Whole words again, so "MIC ON" and "LINE ON" pass by "ON" and reach their own rules
         // below.
         return isOneOf (t, { "ON", "LOW", "MID", "HIGH", "TAP", "SYNC", "TAPE CHARACTER", "PARAMETRIC", "GRAPHIC" });
     },
      0xffaaaaaa, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "PHASER", "PHASE" }); }, 0xffff9800, fixed },
    { [] (const juce::String& t) { return t == "MIC ON"; }, 0, Palette::green },
    { [] (const juce::String& t) { return isOneOf (t, { "MIC SET", "MIC", "LINE SET", "LINE" }); }, 0xff44aacc, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "LINE ON", "LINE 2 ON" }); }, 0xffb4a788, fixed },
    { [] (const juce::String& t) { return t.containsIgnoreCase ("PLAYLIST"); }, 0, Palette::green },
    { [] (const juce::String& t) { return t.containsIgnoreCase ("SESSION") || t.containsIgnoreCase ("DECK"); }, 0xffff9800, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "Srn1", "Srn2", "S1", "S2", "S3", "S4" }); }, 0xff888888, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "L", "M", "H" }); }, 0xffcfa235, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "A", "B", "C", "D", "E", "F", "G", "LIST" }); }, 0, Palette::green },
    { [] (const juce::String& t) { return isOneOf (t, { "LP", "HP" }); }, 0xffff9800, fixed },
    { [] (const juce::String& t) { return t == "TRIGGER"; }, 0xffcf4418, fixed },
    { [] (const juce::String& t) { return t == "HOLD"; }, 0xffcc3333, fixed },
    { [] (const juce::String& t) { return t == "MAN"; }, 0xff3a9aaa, fixed },
    { [] (const juce::String& t) { return t == "BEND"; }, 0xff9a5fd8, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "+", "-" }); }, 0xff888888, fixed },
    { [] (const juce::String& t) { return isOneOf (t, { "SOFT", "MEDIUM", "HARD" }); }, 0xffbb8820, fixed },
    { [] (const juce::String& t) { return t == "RESET"; }, 0xffddddd0, fixed },
    { [] (const juce::String& t) { return t == "OFF"; }, 0, Palette::green },
    { [] (const juce::String& t) { return t == "Test"; }, 0, Palette::text },
};

// The same orange as several rules use, so the colour alone does not show that a word is missing
// from the table.
constexpr juce::uint32 unknownWordColour = 0xffff9800;

// `id` is the button's component ID, matched exactly; `lamp` and `key` are read by
// sirenLampColour() and sirenKeyColour().
struct SirenColours
{
    const char* id;
    juce::uint32 lamp, key;
};

// Also the list of what counts as a siren pad: a row added here makes isSirenPadButton() and
// isSirenSlotButton() true for that ID as well.
const SirenColours sirenColours[] = {
    { "siren_trigger", 0xffff4040, 0xffcf4418 },
    { "siren_hold", 0xffe08040, 0xffcc3333 },
    { "siren_retrig", 0xfff0f0f0, 0xffffd060 },
    { "siren_manual", 0xff3a9aaa, 0xff3a9aaa },
    { "siren_bend", 0xff9a5fd8, 0xff9a5fd8 },
};

// Points into the static table, so the result stays valid and is not the caller's to delete; null
// when the ID is not listed.
const SirenColours* findSiren (const juce::Button& button)
{
    for (const auto& s : sirenColours)
        if (button.getComponentID() == s.id)
            return &s;
    return nullptr;
}
}   // namespace

// Looks at the text only. "KILL 2" fails the exact "KILL" rule, then meets the startsWith one and
// gets 0xffcc3838.
juce::Colour colourForButtonText (const juce::String& text)
{
    for (const auto& rule : textRules)
        if (rule.matches (text))
            return rule.paletteIndex == fixed ? juce::Colour (rule.argb) : Palette::colour (rule.paletteIndex);
    return juce::Colour (unknownWordColour);
}

// The order decides when ID and text both match: the crossover kill and solo IDs beat the text,
// and the text beats the remaining IDs. "xover_solo_low" reading "THROW" is amber, but "lim_soft"
// reading "THROW" takes the palette green of the text.
juce::Colour lensFaceColour (const juce::Button& button)
{
    const auto id = button.getComponentID();
    const auto text = button.getButtonText();
    if (id.startsWith ("xover_kill_")) return Palette::colour (Palette::red);
    if (id.startsWith ("xover_solo_")) return juce::Colour (0xffffb41fu);
    if (text == "DUB IT" || text == "DUB") return Palette::colour (Palette::red);
    if (text == "PHASE") return Palette::colour (Palette::accent);
    if (text == "THROW") return Palette::colour (Palette::green);
    if (text == "SPIN") return juce::Colour (0xffe08040u);
    if (id == "dubSiren") return juce::Colour (0xffcf4418u);
    if (id == "cp_drawer_tab") return juce::Colour (0xffa06e16u);
    if (id == "lim_soft") return Palette::colour (Palette::green);
    if (id == "lim_medium") return juce::Colour (0xffffb41fu);
    if (id == "lim_hard") return juce::Colour (0xffff4040u);
    if (id == "lim_enable") return Palette::colour (Palette::green);
    if (id == "xover_dlg_solo") return juce::Colour (0xffffb41fu);
    if (id == "xover_dlg_link") return Palette::colour (Palette::green);
    if (id == "xover_dlg_fir") return juce::Colour (0xff3a9aaau);
    if (id == "xover_dlg_iir") return juce::Colour (0xffaaaaaau);
    // Has to stay below the four full "xover_dlg_" IDs: it matches them too, and placed above them
    // it would turn "xover_dlg_iir" green instead of grey.
    if (id.startsWith ("xover_dlg")) return Palette::colour (Palette::green);
    // Reached only by buttons that isLensButton() refuses, as long as the two functions cover the
    // same cases.
    return juce::Colour (0xffe08040u);
}

juce::Colour sirenLampColour (const juce::Button& button)
{
    const auto* s = findSiren (button);
    // Buttons outside the table, such as those with a "siren_slot" ID, get a neutral grey;
    // sirenKeyColour() does the same with a darker one.
    return juce::Colour (s != nullptr ? s->lamp : 0xffaaaaaau);
}

juce::Colour sirenKeyColour (const juce::Button& button)
{
    const auto* s = findSiren (button);
    return juce::Colour (s != nullptr ? s->key : 0xff888888u);
}

bool isSirenPadButton (const juce::Button& button) { return findSiren (button) != nullptr; }

// Wider than isSirenPadButton(): it adds IDs starting with "siren_slot" and texts starting with
// "SET S", so "SET S1" counts whatever its ID.
bool isSirenSlotButton (const juce::Button& button)
{
    return isSirenPadButton (button) || button.getComponentID().startsWith ("siren_slot")
           || button.getButtonText().startsWith ("SET S");
}

// Covers the same IDs and texts as lensFaceColour(), so change both together: a button added only
// here would get that function's fallback orange.
bool isLensButton (const juce::Button& button)
{
    const auto id = button.getComponentID();
    return id.startsWith ("xover_kill_") || id.startsWith ("xover_solo_") || id.startsWith ("xover_dlg")
           || isOneOf (id, { "lim_soft", "lim_medium", "lim_hard", "lim_enable", "dubSiren", "cp_drawer_tab" })
           || isOneOf (button.getButtonText(), { "DUB IT", "DUB", "PHASE", "THROW", "SPIN" });
}

// "CUE STOP" counts but "CUE" does not, and "LOAD" does but "LOAD 1" does not.
bool isTransportWord (const juce::String& text)
{
    return isOneOf (text, { "PLAY", "PAUSE", "STOP", "RESTART", "REWIND", "LOAD", "CUE STOP", "NEXT", "SPIN" });
}

// Separate from isTransportWord() but not exclusive of it: "REWIND" and "SPIN" are in both lists,
// so a caller asking both must expect two yeses.
bool isPressLitWord (const juce::String& text)
{
    return isOneOf (text, { "REWIND", "THROW", "PHASE", "SPIN", "Srn1", "Srn2", "S1", "S2", "S3", "S4", "TRIGGER",
                            "BEND", "MIC SET", "LINE SET", "MIC", "LINE", "AUDIO SETUP", "MIDI LEARN", "KEY ASSIGN",
                            "THEME", "FULL CONTROL", "DROP" });
}
