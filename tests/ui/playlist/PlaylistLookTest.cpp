#include "ui/look/LookProbe.h"
#include "ui/playlist/PlaylistRig.h"

#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace
{
// The panel on a black ground, as its hosts show it (its corners are round).
struct Ground final : juce::Component
{
    explicit Ground (juce::Component& content)
    {
        addAndMakeVisible (content);
    }
    void resized() override { getChildComponent (0)->setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// Six tracks on two real decks: "Zion Gate" plays on deck 1, "Dub Plate" waits
// on deck 2 (paused 1:00 in, or at its start), "awake" and "Subdub" were played
// before, and row 3 is selected.
struct Scene : test::PlaylistRig
{
    explicit Scene (bool deck2Paused)
    {
        const auto tone = test::toneFile (220.0, 2.0, 0.5f, 2000.0);
        const auto zion = test::writeWavFile ("Zion Gate.wav", tone, 2000.0);
        const auto dub = test::writeWavFile ("Dub Plate.wav", test::toneFile (220.0, 250.0, 0.5f, 2000.0), 2000.0);
        auto tracks = test::sixTracks();
        tracks[0].path = zion.getFullPathName();
        tracks[2].path = dub.getFullPathName();
        setTracks (tracks);
        panel.setPlayed (1);
        panel.setPlayed (3);
        EXPECT_TRUE (deck1.player.loadFile (zion));
        EXPECT_TRUE (deck2.player.loadFile (dub));
        deck1.player.play();
        if (deck2Paused)
            deck2.player.seek (60.0);
        selectRows ({ 3 });
        panel.timerCallback();
    }
};

juce::String playlistReference (const char* face, int theme)
{
    return "ui/playlist/references/playlist-" + juce::String (face) + "-theme" + juce::String (theme) + ".png";
}
}   // namespace

using PlaylistLook = test::LookTest;

TEST_F (PlaylistLook, FacesMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);   // before the panel: the table takes its colours when built
        const test::DisplayTurn turn;
        {
            Scene docked (true);
            Ground ground (docked.panel);
            ground.setSize (760, 260);
            EXPECT_TRUE (test::showsAsReference (ground, playlistReference ("docked", theme)));
        }
        {
            Scene drawer (false);
            Ground ground (drawer.panel);
            ground.setSize (760, 400);
            drawer.panel.setDrawerMode (true);
            drawer.panel.timerCallback();
            EXPECT_TRUE (test::showsAsReference (ground, playlistReference ("drawer", theme)));
            drawer.panel.setFortyPlusMode (true);
            EXPECT_TRUE (test::showsAsReference (ground, playlistReference ("drawer-big", theme)));
        }
        {
            Scene compact (true);
            Ground ground (compact.panel);
            ground.setSize (462, 232);
            compact.panel.setCompactStyle (true);
            EXPECT_TRUE (test::showsAsReference (ground, playlistReference ("compact", theme)));
        }
        {
            Scene collapsed (true);
            Ground ground (collapsed.panel);
            collapsed.panel.expanded = false;
            ground.setSize (760, 32);
            EXPECT_TRUE (test::showsAsReference (ground, playlistReference ("collapsed", theme)));
        }
    }
}

// The drop zone of an empty list, full and (under 150 pixels high) as words
// only; and the overlay while three of eight added tracks are analysed.
TEST_F (PlaylistLook, DropZoneAndAnalysisOverlayMatchTheReferences)
{
    TWH_REQUIRE_DISPLAY();
    const auto pending = test::writeShortWavs ("pending", 8);
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const test::DisplayTurn turn;
        for (const auto height : { 200, 100 })
        {
            PlaylistDropZone zone;
            Ground ground (zone);
            ground.setSize (300, height);
            EXPECT_TRUE (test::showsAsReference (ground, playlistReference (height == 200 ? "dropzone" : "dropzone-low", theme)));
        }

        test::PlaylistRig r;
        juce::StringArray paths;
        for (const auto& f : pending)
            paths.add (f.getFullPathName());
        r.panel.addFiles (paths);
        r.panel.measurements.analyser.cancelAll();   // the worker's own results stay unheard: the count is the test's
        TrackAnalyser::Result done;
        done.readerOpened = done.analysed = true;
        done.lengthSeconds = 0.2;
        done.bpm = 120.0f;
        done.bpmText = "120";
        done.keyText = "Am";
        done.keyIndex = 21;
        for (int i = 0; i < 3; ++i)
            r.panel.measurementArrived (paths[i], done);
        EXPECT_EQ (r.panel.measurements.progressText(), "ANALYZING... 3 / 8");
        Ground ground (r.panel);
        ground.setSize (760, 260);
        EXPECT_TRUE (test::showsAsReference (ground, playlistReference ("analysing", theme)));
    }
}
