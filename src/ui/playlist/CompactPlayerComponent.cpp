#include "ui/playlist/CompactPlayerComponent.h"

#include "engine/AudioEngine.h"
#include "ui/look/BinaryResources.h"
#include "ui/look/Palette.h"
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
      trackEnd (e.deck1Player)
{
    setOpaque (true);
    logo = juce::ImageCache::getFromMemory (BinaryResources::logoPng, BinaryResources::logoPngSize);
    headerLogo = LogoOnGround (logo);
    createControls();
    loadBackgroundColour();
    rebuildEqPresetList();
    controls.master.addListener (this);
    controls.gestures.addListener (this);
    controls.deck.addListener (this);
    controls.siren.addListener (this);
    controls.equaliser.addListener (this);
    controls.crossover.addListener (this);
    controls.pads.addListener (this);
    // The equaliser may have a preset already (applied on the full face).
    followEqPreset();
    showGestures();
    showKills();
    showPads();
    startTimer (timerIntervalMs);
}

CompactPlayerComponent::~CompactPlayerComponent()
{
    stopTimer();
    controls.pads.removeListener (this);
    controls.crossover.removeListener (this);
    controls.equaliser.removeListener (this);
    controls.siren.removeListener (this);
    controls.deck.removeListener (this);
    controls.gestures.removeListener (this);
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
    showGestures();
    showKills();
    showPads();
}

void CompactPlayerComponent::masterChanged (const MasterControls&)
{
    repaint (volumeLabelArea);
    repaint (volumeArea.expanded (3));
}

void CompactPlayerComponent::dubItChanged (int deck)
{
    if (deck == controls.deck.deck())
        showGestures();
}

void CompactPlayerComponent::throwChanged (int deck)
{
    if (deck == controls.deck.deck())
        showGestures();
}

// Each button shows what its object holds, whoever engaged it: this face, the
// full-control face, a controller or a key.
void CompactPlayerComponent::showGestures()
{
    const auto deck = controls.deck.deck();
    const std::pair<juce::Button*, bool> shown[] = {
        { &dubItButton, controls.gestures.dubItOn (deck) },
        { &throwButton, controls.gestures.throwHeldOn (deck) },
        { &phaseButton, controls.deck.phaseHeld() },
        { &rewindButton, controls.deck.rewindHeld() },
        { &sirenButton, controls.siren.gateOpen() },
    };
    for (auto [button, on] : shown)
        if (button->getToggleState() != on)
            button->setToggleState (on, juce::dontSendNotification);
}

void CompactPlayerComponent::showKills()
{
    for (int band = 0; band < killButtons.size(); ++band)
        killButtons[band]->setToggleState (controls.crossover.killed (band), juce::dontSendNotification);
}

// A loaded pad is green; whether it plays the timer shows.
void CompactPlayerComponent::showPads()
{
    const auto empty = juce::Colour (Palette::getColour (Palette::panel));
    for (int pad = 0; pad < padButtons.size(); ++pad)
    {
        const auto colour = controls.pads.loaded (pad) ? juce::Colour (0xff1a5a2a) : empty;
        if (padButtons[pad]->findColour (juce::TextButton::buttonColourId) != colour)
            padButtons[pad]->setColour (juce::TextButton::buttonColourId, colour);
    }
}

bool CompactPlayerComponent::deckPlays() const noexcept { return controls.transport.isPlaying(); }
