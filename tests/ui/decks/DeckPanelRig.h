#pragma once

#include "engine/AudioFilePlayer.h"
#include "engine/DeckFilter.h"
#include "engine/DeckRewind.h"
#include "engine/Phaser.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"
#include "engine/TapeStop.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/LookProbe.h"

#include <memory>
#include <vector>

// Deck panels on engine blocks of their own (no device), drawn by our
// look-and-feel from theme 0, as the main component builds them.
namespace test
{
struct DeckBlocks
{
    AudioFilePlayer player;
    TapeDelay delay;
    SpringReverb reverb;
    TapeStop tapeStop;
    DeckRewind rewind;
    DeckFilter filter;
    Phaser phaser;
    // The controls of the panel made last, one a panel, for the deck its title
    // names; they outlive every panel made here.
    DeckControls* controls = nullptr;

    std::unique_ptr<PlayerPanel> makePanel (const juce::String& title)
    {
        madeControls.push_back (
            std::make_unique<DeckControls> (title.contains ("1") ? 0 : 1, player, filter, phaser, delay, reverb));
        controls = madeControls.back().get();
        return std::make_unique<PlayerPanel> (player, title, delay, reverb, tapeStop, rewind, *controls);
    }

private:
    std::vector<std::unique_ptr<DeckControls>> madeControls;
};

using DeckPanelTest = LookTest;

// A knob whose ring is drawn dimmed (its section is off).
inline bool ringDimmed (KnobComponent& knob) { return (bool) knob.getSlider().getProperties()["ringDimmed"]; }

// Flips a button as code does, without a click; its listeners hear at once.
inline void clickFromCode (juce::Button& button) { button.setToggleState (! button.getToggleState(), juce::sendNotificationSync); }

// A panel of `title` at `width` x `height`.
struct SizedDeck
{
    SizedDeck (const juce::String& title, int width, int height, bool twoDeckLayout = true)
        : panel (blocks.makePanel (title))
    {
        panel->twoDeckLayout = twoDeckLayout;
        panel->setSize (width, height);
    }

    DeckBlocks blocks;
    std::unique_ptr<PlayerPanel> panel;
};

// A deck or the deck container on a black window: rounded corners show what
// lies under them.
struct Backdrop final : juce::Component
{
    explicit Backdrop (juce::Component& content)
    {
        setSize (content.getWidth(), content.getHeight());
        addAndMakeVisible (content);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};
}   // namespace test
