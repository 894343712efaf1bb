/*
 * Builds a compact player on a real engine and lets a test move its time and sound by hand. The
 * constructor stops the player's timer and turns its callbacks into entries in two lists, one of
 * names and one of heights. After that tick moves the clock and the face, while render pulls audio
 * from the engine; neither triggers the other, so a scene that needs both has to alternate them.
 * The free functions at the end imitate mouse input without a window.
 */
#include "ui/playlist/CompactPlayerRig.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

namespace test
{
CompactPlayerComponent::Controls compactControlsOf (HubCore& core)
{
    // The parts are matched by position, so their order has to follow the fields of Controls.
    return { core.equaliser, core.master, core.pads, core.crossover, core.siren, core.gestures, core.deck1Controls, core.deck1Transport };
}

CompactPlayerRig::CompactPlayerRig()
{
    // The engine gets its block size and rate before the player is built, and render relies on the
    // same two values.
    engine->prepareToPlay (defaultBlock, defaultRate);
    player = std::make_unique<CompactPlayerComponent> (*engine, compactControlsOf (*core), [this] { return nowMs; });
    player->stopTimer();   // the test drives every tick
    auto& p = *player;
    // Makes a callback that records a fixed name. Only the pointer is kept, so the name has to be
    // a literal or something that lives as long as the player.
    const auto note = [this] (const char* name) { return [this, name] { calls.push_back (name); }; };
    p.onExpandToFullControl = note ("full");
    p.onRadioButton = note ("stopRadio");
    p.onEqChanged = note ("eq");
    p.onMinimise = note ("minimise");
    p.onPrevious = note ("previous");
    p.onNext = note ("next");
    p.onSirenMenu = note ("sirenMenu");
    // Callbacks with a value put it into the entry, so "list:on" and "list:off" can be told apart.
    p.onPlaylistToggled = [this] (bool show) { calls.push_back (show ? "list:on" : "list:off"); };
    p.onAlwaysOnTop = [this] (bool on) { calls.push_back (on ? "top:on" : "top:off"); };
    p.onRadioStationChosen = [this] (int s) { calls.push_back ("station:" + juce::String (s)); };
    // Wanted heights are recorded and not applied: a test that needs the new layout calls setSize
    // itself.
    p.onHeightChanged = [this] (int h) { heights.push_back (h); };
    p.onFilesDropped = [this] (juce::StringArray& files) { calls.push_back ("drop:" + files.joinIntoString ("|")); };
    p.setSize (CompactPlayerComponent::width, CompactPlayerComponent::baseHeight);
    p.setVisible (true);   // the face on screen, as the main component shows it
}

CompactPlayerRig::~CompactPlayerRig()
{
    // The player refers to the engine, so it goes before the engine releases its resources.
    player.reset();
    engine->releaseResources();
}

void CompactPlayerRig::tick (int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Time moves before the callback runs, so the callback sees the moment it is due. tick (3)
        // makes three calls, each one interval later than the last.
        nowMs += CompactPlayerComponent::timerIntervalMs;
        player->timerCallback();
    }
}

juce::AudioBuffer<float> CompactPlayerRig::render (int numBlocks)
{
    juce::AudioBuffer<float> out (2, numBlocks * defaultBlock);
    out.clear();
    for (int b = 0; b < numBlocks; ++b)
    {
        // Without these waits the sound would depend on how fast the disk is read, and a slow
        // machine could render silence.
        test::waitForReadAhead (engine->deck1Player);
        test::waitForReadAhead (engine->deck2Player);
        // Each block is written at its own place in the buffer: block 2 starts at 2 *
        // defaultBlock.
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, b * defaultBlock, defaultBlock));
        // Actions the block left pending are handled before the next one, so their effect is heard
        // within the same render.
        engine->processPendingDeckActions();
    }
    return out;
}

juce::File CompactPlayerRig::loadDeck1 (const juce::String& name, double seconds)
{
    const auto file = writeWavFile (name + ".wav", toneFile (440.0, seconds, minusSixDb, defaultRate), defaultRate);
    // A failed load marks the test as failed but still returns the file, so a caller that depends
    // on the deck playing has to check that itself.
    EXPECT_TRUE (engine->deck1Player.loadFile (file));
    return file;
}

bool CompactPlayerRig::deck1Plays() const { return engine->deck1Player.isPlaying(); }

// Builds an event without sending it. Press and current position and time are the same and the
// dragged flag is false, so it reads as a single click that has not moved.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    const auto at = position.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false);
}

void click (juce::Button& button)
{
    // A toggling button changes its state before onClick, as in a real click, so the callback
    // reads the new state. The change itself sends nothing, or onClick would run twice. A disabled
    // button is clicked all the same.
    if (button.getClickingTogglesState())
        button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
    if (button.onClick)
        button.onClick();
}
}   // namespace test
