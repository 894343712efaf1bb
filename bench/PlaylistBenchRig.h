#pragma once

// A playlist panel of many entries for the playlist benchmarks, driven by the
// benchmark itself (its timer stopped), in the program's look.

#include "engine/AudioFilePlayer.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/playlist/PlaylistPanel.h"
#include "ui/playlist/PlaylistTexts.h"

#include <memory>

namespace bench
{
// Names of a few words from a small vocabulary, so many share their start, as
// a music folder's do; tempi and keys spread, a tenth not yet analysed.
inline juce::Array<PlaylistEntry> makeEntries (int count)
{
    static const char* const words[] = { "Dub", "Plate", "Zion", "Roots", "Echo", "Rockers", "Steppers", "Version",
                                         "Skank", "Riddim", "Bass", "Chant", "Yard", "Sound", "System", "Mix" };
    juce::Random random (42);
    juce::Array<PlaylistEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        juce::String name;
        for (int w = 0; w < 3; ++w)
            name << (w > 0 ? " " : "") << words[random.nextInt (16)];
        name << " " << i;
        auto entry = PlaylistEntry::forPath ("/music/" + name + ".wav");
        if (i % 10 != 0)
        {
            entry.bpm = 70.0f + random.nextFloat() * 100.0f;
            entry.keyIndex = random.nextInt (24);
        }
        entry.seconds = 120.0 + random.nextDouble() * 300.0;
        entry.bpmText = juce::String (juce::roundToInt (entry.bpm));
        entry.keyText = "Am";
        entry.durationText = PlaylistTexts::formatDuration (entry.seconds);
        entry.played = i % 7 == 0;
        entries.add (entry);
    }
    return entries;
}

struct PlaylistPanelRig
{
    RudovEzezareLookAndFeel lookAndFeel;
    AudioFilePlayer deck1, deck2;
    std::unique_ptr<PlaylistPanel> panel;

    explicit PlaylistPanelRig (int count)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        panel = std::make_unique<PlaylistPanel> (&deck1, &deck2);
        panel->stopTimer();   // the benchmark drives it
        panel->setSize (1012, 700);
        panel->replaceEntries (makeEntries (count));
    }
    ~PlaylistPanelRig()
    {
        panel.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};
}   // namespace bench
