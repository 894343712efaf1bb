#pragma once

#include "app/HubCore.h"
#include "engine/AudioEngine.h"
#include "ui/playlist/CompactPlayerComponent.h"

#include <memory>
#include <vector>

// A compact player on the program's core (a real engine, 48 kHz, rendered
// offline, and its control objects) with a test clock: ticks advance the clock
// by the timer's period and run the timer, so every wait the player has is
// counted in ticks, never in wall time.
namespace test
{
// The control objects a compact player on `core` sets, as the window gives them.
CompactPlayerComponent::Controls compactControlsOf (HubCore& core);

struct CompactPlayerRig
{
    double nowMs = 1000.0;
    std::unique_ptr<HubCore> core = std::make_unique<HubCore> (StationTable(), [this] { return nowMs; });
    AudioEngine* const engine = &core->engine;
    std::unique_ptr<CompactPlayerComponent> player;

    // What the callbacks were called with, in order.
    std::vector<juce::String> calls;
    std::vector<int> heights;

    CompactPlayerRig();
    ~CompactPlayerRig();

    // One timer period (41 ms) on the clock, then the timer's tick.
    void tick (int count = 1);
    // Renders `numBlocks` engine blocks, each after the decks' read-ahead, and
    // returns what the engine put out.
    juce::AudioBuffer<float> render (int numBlocks);

    // A 48 kHz stereo tone of `seconds` as a WAV in HOME, loaded on deck 1.
    juce::File loadDeck1 (const juce::String& name, double seconds);
    bool deck1Plays() const;
};

// A mouse event at `position` on `component`, for calling its handlers directly.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods = {});
// A click as the button's own mouse handling makes it: the toggle flips first.
void click (juce::Button& button);
}   // namespace test
