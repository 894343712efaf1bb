#pragma once

#include "ui/look/KeptPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The deck panel's still face beneath its controls: the rounded ground, the
// transport dividers, the section frames and titles, the slots behind the
// readouts, the pad section and the meter box. It changes only with the
// layout and the theme, while repaints fall on it many times a second
// (meters, clocks, a learn mode's glowing controls), so it is kept as a
// picture and copied. The areas (laid out by the panel's resized) and the
// readout labels belong to the deck panel, which outlives this object.
// Message thread only.
class PlayerPanelFace
{
public:
    struct Areas
    {
        const juce::Rectangle<int>&transportRow, &sends, &filter, &siren, &pads, &meter;
        const std::array<int, 3>& dividerX;
    };
    // The readouts with a recessed slot behind them: the cutoff, Q and pitch.
    using Readouts = std::array<const juce::Label*, 3>;

    PlayerPanelFace (Areas areas, Readouts readouts);

    // The face over `bounds` (the panel's local bounds), drawn again only when
    // the areas or the readouts moved (the kept layer itself follows the size
    // and the theme).
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds);

    // What the opaque ground covers whole within `bounds` (empty when it is
    // too small or the theme's panel colour is see-through).
    static juce::RectangleList<int> groundCover (juce::Rectangle<int> bounds);
    // A title's ink on a section's fill: lit or dim, and in every theme readable there.
    static juce::Colour inkOnSectionFill (bool lit);

private:
    // Where the face's parts lie, to tell when it must be drawn again.
    struct Shown
    {
        juce::Rectangle<int> transportRow, sends, filter, siren, pads, meter;
        std::array<int, 3> dividerX {};
        std::array<juce::Rectangle<int>, 3> slots {};   // the readouts' bounds, empty while hidden

        bool operator== (const Shown& other) const;
    };
    Shown shownNow() const;
    void paintFace (juce::Graphics& g, juce::Rectangle<int> bounds) const;
    void paintPadSection (juce::Graphics& g) const;

    Areas areas;
    Readouts readouts;
    KeptLayer panelFace;
    Shown panelFaceDrawn;
};
