#pragma once

#include "ui/effects/SirenDisplayValues.h"
#include "ui/effects/SirenScope.h"
#include "ui/look/KeptPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The siren panel's scope screen: the histories it samples every tick, the
// view the badge's menu chooses, and what goes over the still grid (the
// traces, the legend, the kept glass and the SCOPE badge). The panel gives it
// its area, ticks it, paints it within its own paint and shows the badge's
// menu.
//
// Message thread only.
class SirenScopeScreen
{
public:
    // One tick of the panel's timer: the animation phase and the histories.
    void tick (const SirenDisplayValues& d);

    // The open face's screen: the view, the legend, the glass and the badge
    // (whose area it notes for the badge's press).
    void paint (juce::Graphics& g, const SirenDisplayValues& d);
    // The kept glass alone, for painting the open face ahead.
    void paintGlassAhead (juce::Graphics& g);
    // The folded face's picture inside `box`.
    void paintMini (juce::Graphics& g, juce::Rectangle<int> box, const SirenDisplayValues& d) const;

    // The badge's menu, and what a chosen id does: true when it chose a view.
    juce::PopupMenu buildMenu() const;
    bool chooseFromMenu (int id);

    float phase = 0.0f;
    SirenScope::History pitchHistory {}, levelHistory {};
    bool lastGate = false;
    int mode = SirenScope::splitWavePitch;
    // Where the screen and its badge stand; empty while not shown.
    juce::Rectangle<int> area, badgeArea;

private:
    // Drawn again only at another size or after a theme change.
    KeptLayer glass;

    void paintLegend (juce::Graphics& g);
    void paintGlass (juce::Graphics& g);
    void paintBadge (juce::Graphics& g);
};
