#include "ui/effects/FoldedStripRepaint.h"

void FoldedStripRepaint::update (juce::Component& panel, bool expanded, const Face& now, juce::Rectangle<int> levelBar,
                                 juce::Rectangle<int> summary)
{
    const auto before = shown;
    shown = now;
    if (! shownOnce || before.stripeLit != now.stripeLit)
    {
        shownOnce = true;
        panel.repaint();
        return;
    }
    if (expanded)
        return;
    if (before.summaryValues != now.summaryValues)
        panel.repaint (summary);
    // Lit segments pulse: the bar is drawn again at every tick while any is lit.
    if (before.litSegments > 0 || now.litSegments > 0)
        panel.repaint (levelBar);
}
