// The waveform display's detail view: an opaque child over the detail area, so a
// frame of a playing deck repaints that area alone and not the panels behind the
// display. Each frame blits the scrolled cache on each side of the playhead.

#include "ui/look/WaveformDisplay.h"

WaveformDisplay::DetailView::DetailView (WaveformDisplay& owner) : display (owner)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void WaveformDisplay::DetailView::paint (juce::Graphics& g) { display.paintDetail (g); }

void WaveformDisplay::paintDetail (juce::Graphics& g)
{
    const auto detail = detailArea();
    g.setOrigin (-detail.getPosition().toInt());
    paintDetailLayers (g, detail, viewWindow(), isNearEnd() && blinkOn);
}
