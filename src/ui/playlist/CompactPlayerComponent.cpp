#include "ui/playlist/CompactPlayerComponent.h"

#include "ui/look/BinaryResources.h"
#include "engine/AudioEngine.h"
#include "app/PadLoader.h"
#include "ui/playlist/PlaylistPanel.h"

namespace
{
std::function<double()> orHighResolutionClock (std::function<double()> clock)
{
    if (clock)
        return clock;
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
} // namespace

CompactPlayerComponent::CompactPlayerComponent (AudioEngine& e, PlayerPanel* deck1Panel,
                                                std::function<double()> millisecondClock)
    : clockMs (orHighResolutionClock (std::move (millisecondClock))),
      engine (e),
      deckPanel (deck1Panel),
      trackEnd (e.deck1Player),
      padLoader (std::make_unique<PadLoader> (e.samplePads))
{
    setOpaque (true);
    logo = juce::ImageCache::getFromMemory (BinaryResources::logoPng, BinaryResources::logoPngSize);
    createControls();
    loadBackgroundColour();
    rebuildEqPresetList();
    startTimer (timerIntervalMs);
}

CompactPlayerComponent::~CompactPlayerComponent()
{
    stopTimer();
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
    eqButton.setToggleState (engine.masterEq.enabled.load(), juce::dontSendNotification);
}

bool CompactPlayerComponent::deckPlays() const noexcept
{
    return engine.deck1Player.isPlaying();
}
