#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The playlist panel's own paint, under and over its children: the frame
// (green while AUTO is on), the title, the drawer's dividers, the bar under
// the table's header, the summary strip and the collapse glyph; over the
// children, the veil with "ANALYZING... k / n" while tracks are analysed.
// The panel lays out, fills in what it shows and calls these from paint.
//
// Message thread only.
class PlaylistPanelFrame
{
public:
    PlaylistPanelFrame();

    // What the layout placed: the drawer's dividers and the summary strip (empty: none).
    std::vector<juce::Line<float>> separatorLines;
    juce::Rectangle<int> summaryArea;

    struct Look
    {
        juce::Rectangle<int> bounds;
        bool autoPlay = false;
        bool titleShows = true;   // no button covers the title
        bool dividers = false;    // the drawer's
        bool expanded = true;
        juce::Rectangle<int> table;
        int headerHeight = 0;
        int entries = 0, played = 0;
        double seconds = 0.0;
    };
    void paint (juce::Graphics& g, const Look& look) const;

    // The band across the table where the count stands, on its plate.
    static juce::Rectangle<int> countStrip (juce::Rectangle<int> table);
    static void paintAnalysisVeil (juce::Graphics& g, juce::Rectangle<int> table, const juce::String& count);

private:
    juce::Font titleFont, summaryFont, glyphFont;

    void paintSummary (juce::Graphics& g, const Look& look) const;
    void paintCollapseGlyph (juce::Graphics& g, const Look& look) const;

    JUCE_DECLARE_NON_COPYABLE (PlaylistPanelFrame)
};
