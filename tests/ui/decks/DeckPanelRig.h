#pragma once

#include "controls/DeckLoadController.h"
#include "controls/RadioController.h"
#include "engine/AudioEngine.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/look/LookProbe.h"

#include <memory>
#include <vector>

// What a deck panel is built on beside its player and its deck's controls, on
// `engine`: the main echo's controls and, for each panel, the deck's transport
// (no stations, no radio playing, no VINYL STOP MODE).
namespace test
{
struct DeckPanelObjects
{
    explicit DeckPanelObjects (AudioEngine& e) : engine (e) {}

    // Deck 0 or 1 (as `title` names it) on `player`, shown by a panel; the
    // transport made for it outlives every panel made here.
    std::unique_ptr<PlayerPanel> makePanel (AudioFilePlayer& player, const juce::String& title, DeckControls& controls)
    {
        madeTransports.push_back (std::make_unique<DeckTransport> (controls.deck(), player, loads, vinylStopMode));
        transport = madeTransports.back().get();
        return std::make_unique<PlayerPanel> (player, title, controls, echo, *transport);
    }

    AudioEngine& engine;
    StationTable stations;
    std::function<double()> clockMs { [] { return juce::Time::getMillisecondCounterHiRes(); } };
    RadioController radio { engine, stations, clockMs };
    DeckLoadController loads { engine, radio };
    bool vinylStopMode = false;
    DelayControls echo { engine.delay, engine.tapTempo };
    // The transport of the panel made last.
    DeckTransport* transport = nullptr;

private:
    std::vector<std::unique_ptr<DeckTransport>> madeTransports;
};

// Deck panels on an engine of their own (no device), drawn by our
// look-and-feel from theme 0, as the main component builds them: each shows
// that engine's deck 1 blocks.
struct DeckBlocks
{
    AudioEngine engine;
    AudioFilePlayer& player = engine.deck1Player;
    TapeDelay& delay = engine.delay;
    SpringReverb& reverb = engine.reverb;
    DeckFilter& filter = engine.deck1Filter;
    Phaser& phaser = engine.deck1Phaser;
    DeckPanelObjects objects { engine };
    DelayControls& echo = objects.echo;
    // The controls of the panel made last, one a panel, for the deck its title
    // names; they outlive every panel made here.
    DeckControls* controls = nullptr;

    std::unique_ptr<PlayerPanel> makePanel (const juce::String& title)
    {
        madeControls.push_back (
            std::make_unique<DeckControls> (title.contains ("1") ? 0 : 1, player, filter, phaser, delay, reverb));
        controls = madeControls.back().get();
        return objects.makePanel (player, title, *controls);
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
