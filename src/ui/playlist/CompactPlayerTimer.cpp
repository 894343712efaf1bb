#include "ui/playlist/CompactPlayerComponent.h"

#include "engine/AudioEngine.h"
#include "ui/look/Palette.h"

// The 41 ms refresh: it reads what only the engine knows (deck 1's place and
// file, the levels, the radio, the siren's trace, which pads sound), keeps the
// texts and the siren history current and repaints only what shows them; the
// control objects tell the buttons what they hold. Its waits are deadlines on
// clockMs, so they end with the player.

void CompactPlayerComponent::timerCallback()
{
    const double now = clockMs();
    display.endStaleDrag (now);
    background.saveIfDue (now);

    const bool radio = engine.radioMode.load();
    display.radioShown = radio;
    refreshToggleStates();
    refreshPlayButton();
    sirenTrace.refresh (*this, isVisible());
    static const juce::String noNotice;
    display.refresh (radio, noticeShows() ? switchingNotice : noNotice);
    refreshTooltips();
    // Whether a pad plays only the bank knows; the colours follow the theme too.
    section.showPlaying();
    refreshEndOfTrack();

    if (! isVisible())
        return;   // shown again, it paints whole
    display.repaintChanged();
}

bool CompactPlayerComponent::noticeShows() const
{
    return switchingNotice.isNotEmpty() && switchingNoticeUntil > clockMs();
}

void CompactPlayerComponent::refreshToggleStates()
{
    radioButton.setToggleState (display.radioShown, juce::dontSendNotification);
    listButton.setToggleState (playlistShown, juce::dontSendNotification);
    crossoverPadsButton.setToggleState (crossoverPadsShown, juce::dontSendNotification);
}

void CompactPlayerComponent::refreshPlayButton()
{
    const bool running = deckPlays();
    playButton.setGlyph (running ? 2 : 1);
    const auto colour = running ? juce::Colour (Palette::getColour (Palette::green)) : juce::Colour (0xff558855);
    if (playButton.getGlyphColour() != colour)
        playButton.setGlyphColour (colour);
}

void CompactPlayerComponent::refreshTooltips()
{
    const bool radio = display.radioShown;
    if (radio == lastRadioState)
        return;
    lastRadioState = radio;
    previousButton.setTooltip (radio ? "Previous radio station" : "Previous / restart");
    nextButton.setTooltip (radio ? "Next radio station" : "Next track");
}

// A track that played on to its end (deck 1's player counts those ends) steps
// to the next track 200 ms later, while this player is the face on screen and
// neither the radio plays nor the playlist's own auto-advance moves on. A deck
// stopped by hand, by a vinyl stop or by a load is not an end, however close
// to it it stood.
void CompactPlayerComponent::refreshEndOfTrack()
{
    const bool radio = display.radioShown;
    const CompactTrackEnd::Face face { isVisible(), radio, playlistAdvancesItself && playlistAdvancesItself() };
    if (trackEnd.tick (clockMs(), face) && onNext)
        onNext();
    if (! radio)
        wasPlaying = deckPlays();
}
