// The pads without a window: loads, clears and triggers as the decks ask for
// them, the views told, and the pad file written after each change, also while
// the start-up pads are still being read.
#include "controls/PadController.h"

#include "controls/SamplePadsFile.h"
#include "engine/AudioFormats.h"
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
struct PadsRun final : PadController::Listener
{
    PadsRun() { pads.addListener (this); }
    ~PadsRun() override { pads.removeListener (this); }

    void padsChanged() override { ++told; }
    bool settle()
    {
        return test::runMessageLoopUntil ([this] { return ! pads.loader.isBusy(); });
    }
    static juce::File padFile (const juce::String& name, float level = 0.5f)
    {
        return test::writePadFile (name, test::levels ({ level, level }, 9600));
    }
    static SamplePadFiles savedPads() { return findSamplePadFiles (getSamplePadsFile()); }
    float peakOf (int frames) { return test::renderPads (bank, frames).getMagnitude (0, frames); }

    SamplePadBank bank;
    PadController pads { bank };
    int told = 0;
};
}   // namespace

TEST (PadController, LoadsTriggersAndClearsReachTheBankTheViewsAndThePadFile)
{
    PadsRun r;
    const auto horn = r.padFile ("air.horn.wav");
    r.pads.loadFile (2, horn);
    ASSERT_TRUE (r.settle());
    EXPECT_TRUE (r.bank.pads[2].loaded.load());
    EXPECT_EQ (r.told, 1);
    EXPECT_EQ (r.savedPads()[2], horn);

    EXPECT_LT (r.peakOf (2048), 1.0e-6f);
    for (const auto pad : { -1, 3, 8 })
        r.pads.trigger (pad);
    EXPECT_LT (r.peakOf (2048), 1.0e-6f) << "an empty pad or no pad at all is silent";
    r.pads.trigger (2);
    EXPECT_GT (r.peakOf (2048), 0.05f);

    r.pads.clear (2);
    EXPECT_FALSE (r.bank.pads[2].loaded.load());
    EXPECT_EQ (r.told, 2);
    EXPECT_EQ (r.savedPads()[2], juce::File());
}

// Every source of a pad's level, CLEAR ALL and what the views read go through
// the pads' controls: each change is told to every view once, and a level is
// heard at once.
TEST (PadController, LevelsAndClearAllReachEveryViewAndTheSound)
{
    PadsRun r;
    struct SecondView final : PadController::Listener
    {
        void padsChanged() override { ++told; }
        int told = 0;
    } second;
    r.pads.addListener (&second);
    ASSERT_TRUE (r.bank.loadPad (1, r.padFile ("kick.wav")));
    ASSERT_TRUE (r.bank.loadPad (6, r.padFile ("snare.wav")));
    EXPECT_TRUE (r.pads.loaded (1));
    EXPECT_EQ (r.pads.name (1), "kick");
    EXPECT_EQ (r.pads.path (1), r.padFile ("kick.wav").getFullPathName());
    EXPECT_EQ (r.pads.name (2), "---");

    r.pads.trigger (1);
    const auto full = r.peakOf (2048);
    r.pads.setVolume (1, 0.25f);
    EXPECT_FLOAT_EQ (r.pads.volume (1), 0.25f);
    r.pads.trigger (1);
    EXPECT_NEAR (r.peakOf (2048), full * 0.25f / SamplePadBank::defaultVolume, 0.02f);
    for (const auto bad : { std::nanf (""), std::numeric_limits<float>::infinity() })
        r.pads.setVolume (1, bad);
    for (const auto pad : { -1, 8 })
        r.pads.setVolume (pad, 0.5f);
    EXPECT_FLOAT_EQ (r.pads.volume (1), 0.25f);
    r.pads.setVolume (6, 7.0f);
    EXPECT_FLOAT_EQ (r.pads.volume (6), 1.0f);
    EXPECT_EQ (r.told, 2);
    EXPECT_EQ (second.told, 2);

    r.pads.clearAll();
    EXPECT_FALSE (r.pads.loaded (1) || r.pads.loaded (6));
    EXPECT_EQ (r.told, 3) << "CLEAR ALL tells once";
    EXPECT_EQ (second.told, 3);
    EXPECT_EQ (r.savedPads()[1], juce::File());
    r.pads.removeListener (&second);
}

// A folder, a path naming nothing or a pad outside 0..7 starts nothing; a file
// that exists but does not decode leaves the pad empty and is still told and saved.
TEST (PadController, BadLoadsLeaveThePadsAsTheyWere)
{
    PadsRun r;
    test::homeFile ("folder.wav").createDirectory();
    for (const auto& f : { test::homeFile ("folder.wav"), test::homeFile ("missing.wav"), juce::File() })
    {
        r.pads.loadFile (3, f);
        EXPECT_FALSE (r.pads.loader.isBusy()) << f.getFullPathName();
    }
    for (const auto pad : { -1, 8 })
    {
        r.pads.loadFile (pad, r.padFile ("x.wav"));
        EXPECT_FALSE (r.pads.loader.isBusy()) << pad;
    }
    EXPECT_EQ (r.told, 0);
    EXPECT_FALSE (getSamplePadsFile().exists());

    test::homeFile ("words.wav").replaceWithText ("no audio\n");
    r.pads.loadFile (3, test::homeFile ("words.wav"));
    ASSERT_TRUE (r.settle());
    EXPECT_FALSE (r.bank.pads[3].loaded.load());
    EXPECT_EQ (r.told, 1);
    EXPECT_TRUE (getSamplePadsFile().existsAsFile());
}

// The start-up read is held on the loader's thread: a clear made meanwhile
// must not write a pad file without the pad still being read.
TEST (PadController, ASaveWhileStartUpPadsAreReadKeepsThem)
{
    const auto kept = PadsRun::padFile ("kept.wav");
    {
        SamplePadBank bank;
        ASSERT_TRUE (bank.loadPad (2, kept));
        ASSERT_TRUE (writeSamplePadsFile (bank));
    }
    PadsRun r;
    juce::WaitableEvent gate (true);
    std::atomic<int> reads { 0 };
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    r.pads.loader.setReader ([&] (const juce::File& f, SamplePadBank::PadSample& into, juce::String& reason) {
        ++reads;
        gate.wait (test::safetyNetMs (20000));
        return SamplePadBank::readPadSample (formats, f, into, reason);
    });

    r.pads.loadAtStart();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return reads.load() == 1; }));
    r.pads.clear (5);
    EXPECT_EQ (r.savedPads()[2], kept) << "the file still names the pad being read";

    gate.signal();
    ASSERT_TRUE (r.settle());
    EXPECT_TRUE (r.bank.pads[2].loaded.load());
    EXPECT_EQ (r.told, 2);
    EXPECT_EQ (r.savedPads()[2], kept) << "the waiting save came after the read";
}
