// Every control target on a core whose window is never built: the registry the
// program documents, in its order, and each target acting on the core's control
// objects (a value or a state changes as they show it); those that only a
// window has something for (its view and its playlist) do nothing and read off.

#include "app/HubCore.h"
#include "engine/PlayerRig.h"
#include "support/Signals.h"
#include "support/MessageLoop.h"
#include "ui/midi/RegistryTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// What a window gives the targets: its layout (view_*) and the playlist's
// list (pl_*). Without one they have nothing to act on.
bool needsAWindow (const juce::String& id) { return id.startsWith ("view_") || id.startsWith ("pl_"); }

// Toggles that select one of several (the siren's waveforms): off on the
// selected one leaves it selected.
bool selectsOneOfSeveral (const juce::String& id) { return id.startsWith ("siren_wave_") || id.startsWith ("siren_lfo_"); }

// MIC ON opens the capture device first; with none (as here) the microphone stays off.
bool needsACaptureDevice (const juce::String& id) { return id == "mic_on"; }

float read (const MidiTarget& target) { return target.getter(); }

struct CoreWithoutWindow
{
    // Both decks hold a track, so PLAY, LOOP and REWIND have something to act on.
    CoreWithoutWindow()
    {
        core.engine.prepareToPlay (test::defaultBlock, 48000.0);
        const auto track = test::writeWavFile ("track.wav", test::toneFile (300.0, 4.0));
        EXPECT_TRUE (core.engine.deck1Player.loadFile (track));
        EXPECT_TRUE (core.engine.deck2Player.loadFile (track));
    }
    ~CoreWithoutWindow() { core.engine.releaseResources(); }

    // A few blocks of the engine's sound, as the audio thread asks for them:
    // true when each sample is a number.
    bool render (int blocks = 2)
    {
        juce::AudioBuffer<float> out (2, test::defaultBlock);
        bool finite = true;
        for (int b = 0; b < blocks; ++b)
        {
            core.engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    finite = finite && std::isfinite (out.getSample (ch, i));
        }
        return finite;
    }

    HubCore core;
};
}   // namespace

TEST (CoreTargets, ACoreAloneRegistersTheDocumentedRegistryInItsOrder)
{
    HubCore core;
    const auto table = test::registryTable();
    const auto& order = core.midiMapper.registrationOrder;
    ASSERT_EQ (order.size(), table.size());
    EXPECT_EQ (core.midiMapper.targets.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (table[i].id.toStdString());
        EXPECT_EQ (order[i], table[i].id);
        const auto* target = core.midiMapper.findTarget (table[i].id);
        ASSERT_NE (target, nullptr);
        EXPECT_EQ (target->displayName, table[i].label);
        EXPECT_EQ (target->isToggle, table[i].kind == 'T');
        EXPECT_EQ (target->isMomentary, table[i].kind == 'M');
        EXPECT_TRUE (target->setter && target->getter);
    }
}

// Each target once, in the registry's order, on one core: a knob moves to the
// other half of its range, a switch flips, a momentary target holds while it is
// down and lets go, an action runs; the engine still sounds afterwards.
TEST (CoreTargets, EveryTargetActsOnTheCoreWithNoWindowEverBuilt)
{
    CoreWithoutWindow rig;
    auto& mapper = rig.core.midiMapper;
    const auto table = test::registryTable();
    std::set<juce::String> actions;
    for (const auto& row : table)
        if (row.constantGetter)
            actions.insert (row.id);

    const auto ids = mapper.registrationOrder;
    ASSERT_EQ (ids.size(), table.size());
    for (const auto& id : ids)
    {
        SCOPED_TRACE (id.toStdString());
        const auto* target = mapper.findTarget (id);
        ASSERT_NE (target, nullptr);
        const auto before = read (*target);
        if (needsAWindow (id))
        {
            target->setter (1.0f);
            target->setter (0.0f);
            if (actions.count (id) == 0)
            {
                EXPECT_EQ (read (*target), 0.0f) << "reads off with no window";
            }
            continue;
        }
        if (actions.count (id))
        {
            target->setter (1.0f);
            target->setter (0.0f);
            EXPECT_EQ (read (*target), 0.0f);
            continue;
        }
        if (needsACaptureDevice (id))
        {
            target->setter (1.0f);
            EXPECT_EQ (read (*target), 0.0f);
            continue;
        }
        if (target->isMomentary)
        {
            target->setter (1.0f);
            rig.render();
            EXPECT_EQ (read (*target), 1.0f) << "held";
            target->setter (0.0f);
            EXPECT_TRUE (test::runMessageLoopUntil ([&] {
                rig.render (1);
                return read (*target) == 0.0f;
            })) << "let go";
            continue;
        }
        if (target->isToggle)
        {
            const bool wasOn = before > 0.5f;
            if (wasOn && selectsOneOfSeveral (id))
            {
                target->setter (0.0f);
                EXPECT_EQ (read (*target), 1.0f) << "stays selected";
                continue;
            }
            target->setter (wasOn ? 0.0f : 1.0f);
            EXPECT_EQ (read (*target) > 0.5f, ! wasOn) << "flips";
            continue;
        }
        const auto aim = before < 0.5f ? 0.8f : 0.2f;
        target->setter (aim);
        EXPECT_GT (std::abs (read (*target) - before), 0.05f) << "moves from " << before;
    }
    EXPECT_TRUE (rig.render (8));
}
