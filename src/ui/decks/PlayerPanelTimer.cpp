// The deck timer: every 33 ms the panel follows what others change without
// telling it (the player's transport and file, the engine's sends, microphone
// and pads, the echo time, stale drag highlights, the siren slot flash). Each
// step compares before it sets or repaints, so an idle deck costs next to nothing.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "controls/PadController.h"
#include "ui/look/LearnGlowPictures.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
constexpr juce::uint32 staleDragMs = 1500;
constexpr double redBelowSeconds = 1.5;
constexpr juce::uint32 endingTitleColour = 0xffff3b3b;
// Differences below this are the knob's own rounding (half a step), not a change.
constexpr float phaserKnobFollowsAboveHz = 0.005f;
void setToggleIfChanged (juce::Button& button, bool on)
{
    if (button.getToggleState() == on)
        return;
    button.setToggleState (on, juce::dontSendNotification);
    button.repaint();
}

// The name without its extension: before the last dot, empty for ".wav".
juce::String nameWithoutExtension (const juce::String& name)
{
    const auto dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (0, dot) : name;
}
}   // namespace

juce::String PlayerPanel::formatDeckTime (double seconds)
{
    const auto whole = (int) seconds;
    const auto tenths = (int) ((seconds - whole) * 10.0);
    return juce::String::formatted ("%02d:%02d.%01d", whole / 60, whole % 60, tenths);
}

void PlayerPanel::tick()
{
    endStaleDropHighlight();
    const auto showClear = transport.loaded() && ! radioMode;
    if (clearButton.isVisible() != showClear)
        clearButton.setVisible (showClear);
    for (auto* label : { &remainingTimeLabel, &elapsedTimeLabel })
        if (label->isVisible() == radioMode)
            label->setVisible (! radioMode);
    {
        // The clocks, the title and the meter lie beside and beneath the
        // deck's buttons and faders.
        const LearnGlowKeeper::ScopedRepaintBesideControls beside;
        if (! radioMode)
            showTitleAndTimes();
        updateMeter();
    }
    setToggleIfChanged (playButton, isDeckPlaying());
    followPlayerFile();
    followEngineSends();
    followMicAndPads();
    followEngineKnobs();
    keepSirenFlashPainted();
}

void PlayerPanel::endStaleDropHighlight()
{
    if (! fileDragActive && ! isDropHighlightActive())
        return;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        if (container->isDragAndDropActive())
            return;
    if (panelClock() - dragStartMs <= staleDragMs)
        return;
    fileDragActive = fileDragOverPads = false;
    for (auto& pad : padButtons)
        pad.fileDragOver = false;
    repaint();
}

void PlayerPanel::showTitleAndTimes()
{
    juce::String remaining { "--:--.---" }, elapsed { "--:--.---" };
    const auto loaded = transport.loaded();
    if (loaded)
    {
        const auto left = juce::jmax (player.getLengthSeconds() - player.getPositionSeconds(), 0.0);
        remaining = "-" + formatDeckTime (left);
        elapsed = formatDeckTime (player.getPositionSeconds());
        const auto ending = isDeckPlaying() && left > 0.0 && left <= redBelowSeconds;
        const auto colour = juce::Colour (ending ? endingTitleColour : Palette::getColour (Palette::text));
        if (fileNameLabel.findColour (juce::Label::textColourId) != colour)
            fileNameLabel.setColour (juce::Label::textColourId, colour);
    }
    const auto name = nameWithoutExtension (loadedFileName.isEmpty() ? juce::String ("No file loaded") : loadedFileName);
    const auto title = loaded ? deckId + "   |   " + name + "   |   " + remaining : deckId + "   |   No file loaded";
    if (fileNameLabel.getText() != title)
        fileNameLabel.setText (title, juce::dontSendNotification);
    remainingTimeLabel.setText (remaining, juce::dontSendNotification);
    elapsedTimeLabel.setText (elapsed, juce::dontSendNotification);
}

void PlayerPanel::updateMeter()
{
    if (radioMode && radioLevel > 0.0f)
        vuMeter.setLevels (radioLevel, radioLevel);
    else if (levelSourceL && levelSourceR)
        vuMeter.setLevels (levelSourceL(), levelSourceR());
    else
        vuMeter.setLevels (player.peakLeft.load(), player.peakRight.load());
}

// The thumbnail follows the player whichever route loaded or cleared its file.
void PlayerPanel::followPlayerFile()
{
    const auto path = player.getCurrentPath();
    if (path == thumbnailPath)
        return;
    thumbnailPath = path;
    thumbnail.showPlayerFile();
}

void PlayerPanel::followMicAndPads()
{
    if (isMicEnabled)
        setToggleIfChanged (micOnButton, isMicEnabled());
    if (isMicMuted)
        setToggleIfChanged (muteButton, isMicMuted());
    if (pads == nullptr)
        return;
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        auto& pad = padButtons[i];
        const auto playing = pads->playing ((int) i);
        // The level is the pads': one set on the other deck's pad, by MIDI or
        // by a session shows here too.
        const auto volume = pads->volume ((int) i);
        // A playing pad repaints at every tick: it animates.
        if (pad.padPlaying != playing || playing || pad.padVolume != volume)
        {
            pad.padPlaying = playing;
            pad.padVolume = volume;
            pad.repaint();
        }
    }
}

void PlayerPanel::followEngineKnobs()
{
    followDelayKnob();
    if (phaserKnob != nullptr && phaserRateSource)
        phaserKnob->showOutsideValue (phaserRateSource(), phaserKnobFollowsAboveHz);
}

// The knob shows the echo's time in TIME mode and its feedback otherwise; a
// time below the knob's 20 ms shows as 20 and is never written back.
void PlayerPanel::followDelayKnob()
{
    if (delayKnob == nullptr)
        return;
    if (delayKnobTimeMode)
        delayKnob->showOutsideValue (echo.timeMs(), KnobComponent::followsAboveMs);
    else
        delayKnob->showOutsideValue (echo.feedback(), KnobComponent::followsAboveShare);
}
