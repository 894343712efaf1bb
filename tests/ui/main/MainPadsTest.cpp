// The pads from the main component's side: the decks' pad chooser, drops,
// clears and triggers, the pad panel's changes, and the pad file written after
// each of them, with files decoded away from the message thread.
#include "ui/main/MainDeckRig.h"

#include "controls/SamplePadsFile.h"
#include "engine/AudioFormats.h"
#include "engine/PadRig.h"
#include "support/Measure.h"
#include "support/MainUnderTest.h"
#include "support/TimeAllowance.h"
#include "ui/effects/SirenPanel.h"

namespace
{
// A load finishes away from the message thread, so a test starts it through a deck callback or the
// panel, calls settle(), and only then compares the engine, the three views and the pad file.
class MainPads : public test::MainDeckTest
{
protected:
    // Runs the message loop until the loader is idle, so that finished loads can reach the views
    // and the file. False means that it never became idle, so callers assert the result.
    bool settle()
    {
        return test::runMessageLoopUntil ([this] { return ! main->core.pads.loader.isBusy(); });
    }
    // 9600 samples last 0.2 s at 48 kHz, short enough for a triggered pad to end within the blocks
    // a test renders.
    static juce::File padFile (const juce::String& name, float level = 0.5f)
    {
        return test::writePadFile (name, test::levels ({ level, level }, 9600));
    }
    // Every view's name for the pad: deck 1, deck 2, the pad panel.
    juce::StringArray namesOf (int pad) const
    {
        return { main->deck1Panel->padButtons[(size_t) pad].padName, main->deck2Panel->padButtons[(size_t) pad].padName,
                 main->samplePadPanel->padButtons[(size_t) pad].padName };
    }
    static juce::StringArray all (const juce::String& name) { return { name, name, name }; }
    static SamplePadFiles savedPads() { return findSamplePadFiles (getSamplePadsFile()); }
    // Returns the loudest magnitude over the rendered blocks. Rendering also moves the engine
    // forward, so a call whose result is ignored serves to play a sample out.
    float peakAfterBlocks (int blocks)
    {
        juce::AudioBuffer<float> out (2, block);
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            engine().getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
            peak = juce::jmax (peak, out.getMagnitude (0, block));
        }
        return peak;
    }
};
}   // namespace

TEST_F (MainPads, DeckChooserLoadsThePadIntoEveryViewAndSavesThePadFile)
{
    // Two dots in the name: only the last extension goes, so the pad shows "air.horn".
    const auto sound = padFile ("air.horn.wav");
    deck (0).onPadLoadRequested (2);
    ASSERT_EQ (dialogs->openChoosers.size(), 1u);
    EXPECT_EQ (dialogs->openChoosers[0].title, "Load sample for pad C");
    EXPECT_EQ (dialogs->openChoosers[0].patterns, "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg");
    EXPECT_FALSE (dialogs->openChoosers[0].multiple);
    // An empty choice is a cancelled chooser: nothing loads and no pad file is created.
    dialogs->chooseToOpen ({});
    ASSERT_TRUE (settle());
    EXPECT_FALSE (getSamplePadsFile().exists());

    // Asked from the other deck this time: the pads are shared, so the name must appear on both
    // decks and the panel whichever deck loaded it.
    deck (1).onPadLoadRequested (2);
    dialogs->chooseToOpen ({ sound });
    ASSERT_TRUE (settle());
    EXPECT_TRUE (engine().samplePads.pads[2].loaded.load());
    EXPECT_EQ (namesOf (2), all ("air.horn"));
    EXPECT_EQ (savedPads()[2], sound);

    // Numbers outside 0..7 open nothing.
    for (const auto pad : { -1, 8 })
        deck (0).onPadLoadRequested (pad);
    // Still the two choosers opened by the valid requests above.
    EXPECT_EQ (dialogs->openChoosers.size(), 2u);
}

TEST_F (MainPads, DropsOfFoldersMissingAndBadFilesLeaveThePadsAsTheyWere)
{
    test::homeFile ("folder.wav").createDirectory();
    test::homeFile ("words.wav").replaceWithText ("no audio\n");
    for (const auto& f : { test::homeFile ("folder.wav"), test::homeFile ("missing.wav"), juce::File() })
    {
        deck (0).onPadFileDropped (3, f);
        // Idle straight after the drop: these files are refused before a load is queued, which is
        // why no settle() is needed.
        EXPECT_FALSE (main->core.pads.loader.isBusy());
    }
    EXPECT_FALSE (getSamplePadsFile().exists());

    // A file that exists but does not decode: the views refresh and the file is written all the same.
    deck (1).onPadFileDropped (3, test::homeFile ("words.wav"));
    ASSERT_TRUE (settle());
    EXPECT_FALSE (engine().samplePads.pads[3].loaded.load());
    EXPECT_EQ (namesOf (3), all ("---"));
    EXPECT_TRUE (getSamplePadsFile().existsAsFile());

    for (const auto pad : { -1, 8 })
        deck (0).onPadFileDropped (pad, padFile ("x.wav"));
    EXPECT_FALSE (main->core.pads.loader.isBusy());
}

// The decode is held: the handler has returned, messages still flow, and
// nothing shows or is saved until the sample is in.
TEST_F (MainPads, HeldReadKeepsTheWindowFreeAndTheViewsAndFileFollowTheInstall)
{
    const auto sound = padFile ("slow.wav");
    // A manual-reset event: once signalled it stays open, so a later read would not block. The
    // reader's wait has a time limit, so a failing test cannot hang for good.
    juce::WaitableEvent gate (true);
    std::atomic<int> reads { 0 };
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    // The reader borrows the gate, the counter and the formats by reference, so they must outlive
    // any read.
    main->core.pads.loader.setReader ([&] (const juce::File& f, SamplePadBank::PadSample& into, juce::String& reason) {
        ++reads;
        gate.wait (test::safetyNetMs (20000));
        return SamplePadBank::readPadSample (formats, f, into, reason);
    });

    deck (0).onPadFileDropped (6, sound);
    ASSERT_TRUE (test::runPostedMessages());
    // Waits until the read has really begun. Without this, the empty views below could merely mean
    // that the load had not started.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return reads.load() == 1; }));
    EXPECT_EQ (namesOf (6), all ("---"));
    EXPECT_FALSE (getSamplePadsFile().exists());

    gate.signal();
    ASSERT_TRUE (settle());
    EXPECT_EQ (namesOf (6), all ("slow"));
    EXPECT_EQ (savedPads()[6], sound);
}

TEST_F (MainPads, DeckClearEmptiesThePadEverywhereAndSaves)
{
    const auto a = padFile ("a.wav"), b = padFile ("b.wav");
    deck (0).onPadFileDropped (1, a);
    deck (0).onPadFileDropped (4, b);
    ASSERT_TRUE (settle());
    // Cleared from the deck that did not load it. There is no settle() here: the engine, the views
    // and the file must have changed by the time the call returns, and pad 4's entry must survive
    // the rewrite.
    deck (1).onPadCleared (1);
    EXPECT_FALSE (engine().samplePads.pads[1].loaded.load());
    EXPECT_EQ (namesOf (1), all ("---"));
    EXPECT_EQ (savedPads()[1], juce::File());
    EXPECT_EQ (savedPads()[4], b);
    deck (1).onPadCleared (9);   // no such pad
    EXPECT_EQ (savedPads()[4], b);
}

TEST_F (MainPads, TriggeredPadsSoundOnlyWhenLoaded)
{
    // The first and last pads go straight into the engine's bank, past the loader, so
    // padsChanged() has to tell the wiring about them.
    for (const auto pad : { 0, 7 })
        ASSERT_TRUE (engine().samplePads.loadPad (pad, padFile ("p" + juce::String (pad) + ".wav")));
    main->padWiring.padsChanged();
    EXPECT_LT (peakAfterBlocks (4), 1.0e-6f);

    // Pad 3 is valid but empty, while -1 and 8 lie just outside 0..7; none of them may start a
    // voice.
    for (const auto pad : { -1, 3, 8 })
        deck (0).onPadTriggered (pad);
    EXPECT_FALSE (engine().samplePads.isAnyPadPlaying());
    EXPECT_LT (peakAfterBlocks (4), 1.0e-6f);

    for (const auto pad : { 0, 7 })
    {
        SCOPED_TRACE (pad);
        // Pad 0 is fired from deck 2 and pad 7 from deck 1, so both decks' trigger callbacks are
        // covered.
        deck (pad == 0 ? 1 : 0).onPadTriggered (pad);
        EXPECT_GT (peakAfterBlocks (2), 0.05f);
        peakAfterBlocks (40);   // a one-shot of 0.2 s ends
        EXPECT_FALSE (engine().samplePads.isAnyPadPlaying());
    }
}

// The pad panel's own load or clear shows on the decks and is saved.
TEST_F (MainPads, PadPanelChangesReachTheDecksAndThePadFile)
{
    const auto sound = padFile ("snare.wav");
    main->samplePadPanel->loadFileIntoPad (5, sound);
    ASSERT_TRUE (settle());
    EXPECT_EQ (namesOf (5), all ("snare"));
    EXPECT_EQ (savedPads()[5], sound);

    // Unlike the load, clearing is complete on return, so the names and the file are checked at
    // once.
    main->samplePadPanel->clearAll();
    EXPECT_EQ (namesOf (5), all ("---"));
    EXPECT_EQ (savedPads()[5], juce::File());
}

TEST_F (MainPads, PadPanelOpensAndFoldsWithTheSiren)
{
    auto& panel = *main->samplePadPanel;
    // The callback carries no argument, so the flag has to be set before it is called. Opening the
    // panel opens the siren too, yet the panel itself gets empty bounds.
    panel.expanded = true;
    panel.onExpandToggled();
    EXPECT_TRUE (main->column.sections.siren);
    EXPECT_TRUE (main->sirenPanel->expanded);
    EXPECT_TRUE (panel.getBounds().isEmpty());   // the layout gives it no room
    // The same link in the other direction: folding the siren must reset the panel's flag, or the
    // two would disagree about being open.
    main->sirenPanel->expanded = false;
    main->sirenPanel->onExpandToggled();
    EXPECT_FALSE (panel.expanded);
}
