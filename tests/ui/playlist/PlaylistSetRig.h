#pragma once

#include "support/MessageLoop.h"
#include "ui/playlist/PlaylistRig.h"

#include <functional>

// A set run offline: the playlist panel on two real deck players, rendered in
// 100 ms steps of audio with one timer tick after each (the test drives the
// ticks; the panel's own timer is off). The siren's gate is modelled by the
// two siren callbacks.
namespace test
{
struct SetRig : PlaylistRig
{
    static constexpr double rate = 8000.0;
    static constexpr int framesPerTick = 4800;   // 100 ms at the players' 48 kHz

    int sirenOpens = 0, sirenCloses = 0;
    bool gateOpen = false;
    int ticks = 0;

    SetRig()
    {
        panel.stopTimer();
        panel.onSirenBetweenTracks = [this] {
            ++sirenOpens;
            gateOpen = true;
        };
        panel.onSirenBetweenTracksEnd = [this] {
            ++sirenCloses;
            gateOpen = false;
        };
    }

    // A tone of `seconds` at 8 kHz in HOME.
    static juce::File track (const juce::String& name, double seconds)
    {
        return writeWavFile (name, toneFile (300.0, seconds, 0.5f, rate), rate);
    }

    void listFiles (const std::vector<juce::File>& files)
    {
        std::vector<Track> tracks;
        for (const auto& f : files)
            tracks.push_back ({ f.getFullPathName(), 0.0f, 0, 0.0 });
        setTracks (tracks);
    }

    AudioFilePlayer& player (int deck) { return deck == 1 ? deck2.player : deck1.player; }

    // Entry `index` loaded through the panel onto `deck` and started.
    bool startEntry (int index, int deck)
    {
        panel.decks.loadEntryToDeck (index, deck, true);
        return runMessageLoopUntil ([&] { return player (deck).isPlaying(); });
    }

    // 100 ms of both decks, then one tick; pending load completions arrive first.
    void tick()
    {
        juce::AudioBuffer<float> out (2, framesPerTick);
        for (auto* d : { &deck1, &deck2 })
            if (d->player.loaded.load())
                d->renderInto (out);
        runMessageLoopFor (1);
        panel.timerCallback();
        ++ticks;
    }

    void tickFor (int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }

    // Ticks until `done` (true) or `most` ticks (false). A deck that waits for
    // its load renders nothing, so extra ticks while it loads change nothing.
    bool tickUntil (const std::function<bool()>& done, int most = 3000)
    {
        for (int i = 0; i < most; ++i)
        {
            if (done())
                return true;
            tick();
        }
        return done();
    }

    double remaining (int deck) { return player (deck).getLengthSeconds() - player (deck).getPositionSeconds(); }
};
}   // namespace test
