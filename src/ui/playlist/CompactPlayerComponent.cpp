#include "ui/playlist/CompactPlayerComponent.h"

#include "app/EqControls.h"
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

CompactPlayerComponent::CompactPlayerComponent (AudioEngine& e, Controls controlObjects, PlayerPanel* deck1Panel,
                                                std::function<double()> millisecondClock)
    : clockMs (orHighResolutionClock (std::move (millisecondClock))),
      engine (e),
      controls (controlObjects),
      deckPanel (deck1Panel),
      trackEnd (e.deck1Player)
{
    setOpaque (true);
    logo = juce::ImageCache::getFromMemory (BinaryResources::logoPng, BinaryResources::logoPngSize);
    headerLogo = LogoOnGround (logo);
    createControls();
    loadBackgroundColour();
    rebuildEqPresetList();
    controls.master.addListener (this);
    startTimer (timerIntervalMs);
}

CompactPlayerComponent::~CompactPlayerComponent()
{
    stopTimer();
    controls.master.removeListener (this);
    if (colourSelector != nullptr)
        colourSelector->removeChangeListener (this);
    // A colour still waiting for its quiet moment is stored now.
    if (backgroundSaveDueMs > 0.0)
        saveBackgroundColour();
}

int CompactPlayerComponent::getCompactHeight() const noexcept
{
    return baseHeight + (crossoverPadsShown ? padsSectionHeight : 0) + (playlistShown ? playlistHeight : 0);
}

void CompactPlayerComponent::setPlaylistPanel (PlaylistPanel* panel)
{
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
    if (onHeightChanged)
        onHeightChanged (getCompactHeight());
    resized();
}

void CompactPlayerComponent::refreshControls()
{
    for (auto* kill : killButtons)
        kill->setVisible (crossoverPadsShown);
    for (auto* pad : padButtons)
        pad->setVisible (crossoverPadsShown);
    linkSwitch.setVisible (crossoverPadsShown);
    presetPrevArrow.setVisible (true);
    presetNextArrow.setVisible (true);
    eqButton.setVisible (true);
    eqButton.setToggleState (controls.equaliser.enabled(), juce::dontSendNotification);
}

void CompactPlayerComponent::masterChanged (const MasterControls&)
{
    repaint (volumeLabelArea);
    repaint (volumeArea.expanded (3));
}

bool CompactPlayerComponent::deckPlays() const noexcept
{
    return engine.deck1Player.isPlaying();
}
