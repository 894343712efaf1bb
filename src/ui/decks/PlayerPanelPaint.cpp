// What the deck panel draws itself, in order: the still face (PlayerPanelFace),
// the drop highlight over the whole panel and the LIM lamp beneath the
// children; the pad section's drop highlight and the siren slot flash over them.
#include "ui/decks/PlayerPanel.h"

#include "ui/look/LearnGlowPictures.h"

juce::RectangleList<int> PlayerPanel::groundCover() const
{
    if (! isVisible() || getAlpha() < 1.0f || isTransformed())
        return {};
    return PlayerPanelFace::groundCover (getLocalBounds());
}

void PlayerPanel::paint (juce::Graphics& g)
{
    if (getWidth() <= 3 || getHeight() <= 3)
        return;
    face.paint (g, getLocalBounds());
    drops.paintPanelHighlight (g);
    limLamp.paint (g);
}

void PlayerPanel::paintOverChildren (juce::Graphics& g)
{
    drops.paintPadHighlight (g);
    sirenFlash.paint (g);
}

void PlayerPanel::showLimiter (bool lit, bool hot)
{
    if (! limLamp.show (lit, hot))
        return;
    // The lamp's halo reaches under the fader beside it.
    const LearnGlowKeeper::ScopedRepaintBesideControls beside;
    repaint (limLampArea());
}
