#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Legibility measured on the rendered picture: every run of glyphs a component
// and its children draw (a caption, a label, a button's legend, a "+" glyph),
// with the contrast ratio between its ink as it shows and what shows under it.
//
// The component is painted four times by the software renderer: as it is, with
// its glyphs left out (what lies under them), and with its glyphs in opaque
// white and in opaque black (which pixels each glyph covers, and how much). The
// ink a fully covered pixel shows follows from the four, whatever the glyph's
// colour, alpha or the transparency of the component holding it; glyphs hidden
// by something drawn over them cover nothing and are not reported, nor are
// glyphs drawn in a fully transparent colour.
// Pictures kept between paints are dropped first, so every glyph is drawn live.
// Message thread only.
namespace test
{
struct TextContrast
{
    juce::String text;           // the run's characters (spaces are not drawn, so not listed)
    juce::String where;          // the component under the run: its text, name or id, and its class
    juce::Rectangle<int> area;   // where the run's glyphs are, in the measured component's coordinates
    juce::Colour ink, ground;    // the worst glyph's ink and what lies under it, as they show
    double ratio = 0.0;          // of the worst glyph: (lighter + 0.05) / (darker + 0.05)
};

// One entry per visible run of glyphs.
std::vector<TextContrast> measureTextContrast (juce::Component& component);

// "'FEEDBACK' on DECK 1 / TextButton at (x, y w x h): 1.4 (ink #..., ground #...)".
juce::String describe (const TextContrast& run);
}   // namespace test
