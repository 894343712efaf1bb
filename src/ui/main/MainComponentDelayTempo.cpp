// The delay panel's tempo request: the tempo of the deck that is playing (deck 1
// when both or neither play), estimated from its file off the message thread.

#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"
#include "ui/main/FileTempoDetection.h"

void MainComponent::connectDelayTempoRequest()
{
    delayPanel->onTempoRequest = [this] { requestDelayTempo(); };
}

void MainComponent::requestDelayTempo()
{
    auto& player = engine.deck1Player.isPlaying() || ! engine.deck2Player.isPlaying() ? engine.deck1Player
                                                                                        : engine.deck2Player;
    const auto path = player.getCurrentPath();
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (! file.existsAsFile())
    {
        if (delayPanel != nullptr)
            delayPanel->updateBpmDisplay();
        return;
    }
    const auto request = ++latestTempoRequest;
    FileTempoDetection::start (file, [safe = juce::Component::SafePointer<MainComponent> (this), request] (double bpm) {
        if (auto* main = safe.getComponent())
            main->applyDetectedTempo (bpm, request);
    });
}

// An older request answering after a newer one is dropped, so two quick
// requests never end on the first one's tempo; an estimate of 0 keeps the tempo.
void MainComponent::applyDetectedTempo (double bpm, int request)
{
    if (request != latestTempoRequest)
        return;
    if (std::isfinite (bpm) && bpm > 0.0)
        setEngineTempo (bpm);
    else if (delayPanel != nullptr)
        delayPanel->updateBpmDisplay();
}
