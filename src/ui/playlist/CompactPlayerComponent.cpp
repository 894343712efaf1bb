/*
 * Puts the compact player together from its sections, joins their callbacks to the player's own,
 * and hosts the shared playlist panel. Construction creates the child controls and then starts the
 * timer. Height follows from two flags, crossoverPadsShown and playlistShown, so a flag has to
 * change before the new height is reported.
 */
#include "ui/playlist/CompactPlayerComponent.h"

#include "engine/AudioEngine.h"
#include "ui/look/BinaryResources.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
std::function<double()> orHighResolutionClock (std::function<double()> clock)
{
    if (clock)
        return clock;
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
}   // namespace

CompactPlayerComponent::CompactPlayerComponent (AudioEngine& e, Controls controlObjects, std::function<double()> millisecondClock)
    : clockMs (orHighResolutionClock (std::move (millisecondClock))),
      engine (e),
      controls (controlObjects),
      display (e.deck1Player, controlObjects.transport, e.radio, e.radioLevel, *this),
      sirenTrace (e.siren, controlObjects.siren),
      volume (controlObjects.master, e.masterGain, *this),
      gestures (controlObjects.gestures, controlObjects.deck, controlObjects.siren),
      section (controlObjects.crossover, controlObjects.pads),
      eqPresets (controlObjects.equaliser, *this, [this] { if (onEqChanged) onEqChanged(); }),
      menus (e.radioMode, e.radio, controlObjects.pads, *this),
      background (compactBackgroundColour, *this, clockMs),
      trackEnd (e.deck1Player)
{
    // An opaque component has to paint its whole area, since nothing behind it is drawn.
    setOpaque (true);
    logo = juce::ImageCache::getFromMemory (BinaryResources::logoPng, BinaryResources::logoPngSize);
    headerLogo = LogoOnGround (logo);
    // These lambdas test the player's callbacks when they run, because the callbacks are still
    // empty during construction.
    menus.onStationChosen = [this] (int station) { if (onRadioStationChosen) onRadioStationChosen (station); };
    menus.onStopRadio = [this] { if (onRadioButton) onRadioButton(); };
    section.onPadMenu = [this] (int pad) { menus.showPadMenu (pad, *section.padButtons[pad]); };
    createControls();
    startTimer (timerIntervalMs);
}

// Stopped before the sections are destroyed, as the timer callback uses them.
CompactPlayerComponent::~CompactPlayerComponent() { stopTimer(); }

int CompactPlayerComponent::getCompactHeight() const noexcept
{
    return baseHeight + (crossoverPadsShown ? padsSectionHeight : 0) + (playlistShown ? playlistHeight : 0);
}

void CompactPlayerComponent::setPlaylistPanel (PlaylistPanel* panel)
{
    // The outgoing panel is only restyled and detached, never deleted: the player does not own it.
    // Passing the same panel again skips this.
    if (playlistPanel != nullptr && playlistPanel != panel)
    {
        playlistPanel->setCompactStyle (false);
        removeChildComponent (playlistPanel);
    }
    playlistPanel = panel;
    if (panel != nullptr)
    {
        panel->setCompactStyle (true);
        addAndMakeVisible (panel);
    }
    playlistShown = panel != nullptr;
    listButton.setToggleState (playlistShown, juce::dontSendNotification);
    // The height is reported first, so that resized() lays out within whatever bounds the callback
    // has set.
    if (onHeightChanged)
        onHeightChanged (getCompactHeight());
    resized();
}

void CompactPlayerComponent::refreshControls()
{
    section.setShown (crossoverPadsShown);
    eqPresets.show();
    gestures.show();
    section.show();
}

bool CompactPlayerComponent::deckPlays() const noexcept { return controls.transport.isPlaying(); }
