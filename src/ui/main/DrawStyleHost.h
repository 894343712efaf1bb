#pragma once

#include "ui/windows/DrawStylePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The draw-style colour editor over the middle of the face, and the recolouring
// every theme change needs: the "dots" sliders keep their ring colour as a
// colour id, and the panels take their palette colours on a look-and-feel
// change. Works on `face`, which outlives it; the editor is its child while open.
// Message thread only; the editor's posted close does nothing once this object
// or that editor is gone.
class DrawStyleHost final
{
public:
    explicit DrawStyleHost (juce::Component& face);
    ~DrawStyleHost();

    // Opens the editor over the middle of the face, or closes it without saving
    // when it is open.
    void toggleDrawStylePanel();
    // After every colour change of the editor: "dots" sliders take the new ring
    // colour, every panel takes its palette colours again (a look-and-feel
    // change) and the whole window repaints.
    void refreshThemeColours();
    // DONE: stores the Custom theme when it is current, then closes the editor
    // with a posted call (the call comes from the editor's own button).
    void saveCustomTheme();
    // After a theme or appearance choice: as refreshThemeColours, for the face's tree.
    void repaintAppearance();
    // Every slider named "dots" under `root` (itself included) takes the palette's knobRing.
    static void recolourDotsSliders (juce::Component& root);

    // The editor while it is open.
    std::unique_ptr<DrawStylePanel> panel;

private:
    juce::Component& face;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DrawStyleHost)
    JUCE_DECLARE_NON_COPYABLE (DrawStyleHost)
};
