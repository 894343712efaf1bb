// Pad loads in the background: the message thread goes on while a file is
// read, the newest request for a pad wins, and bad input changes nothing.
#include "controls/PadLoader.h"

#include "engine/AudioFormats.h"
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// A reader that waits, per file, until the test releases that file.
struct HeldReads
{
    std::map<juce::String, std::unique_ptr<juce::WaitableEvent>> gates;
    std::atomic<int> started { 0 };
    juce::AudioFormatManager formats;

    explicit HeldReads (const juce::StringArray& names)
    {
        for (const auto& n : names)
            gates[n] = std::make_unique<juce::WaitableEvent> (true);
        registerAudioFormats (formats);
    }
    void release (const juce::String& name) { gates.at (name)->signal(); }

    PadLoader::Reader reader()
    {
        return [this] (const juce::File& file, SamplePadBank::PadSample& into, juce::String& reason) {
            ++started;
            // The safety net only; the test releases every gate it holds.
            gates.at (file.getFileName())->wait (20000);
            return SamplePadBank::readPadSample (formats, file, into, reason);
        };
    }
};

struct Outcomes
{
    std::vector<PadLoader::Outcome> seen;
    PadLoader::Done record()
    {
        return [this] (PadLoader::Outcome o) { seen.push_back (o); };
    }
};
}   // namespace

TEST (PadLoader, MessageLoopRunsWhileAReadIsHeldAndTheSampleArrivesAfterIt)
{
    const auto file = test::writePadFile ("kick.wav", test::levels ({ 0.5f }, 4800));
    SamplePadBank bank;
    HeldReads held ({ "kick.wav" });
    PadLoader loader (bank, held.reader());
    Outcomes outcomes;

    loader.load (2, file, outcomes.record());
    // The call returned at once; the message loop keeps running around the read.
    ASSERT_TRUE (test::runPostedMessages());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return held.started.load() == 1; }));
    EXPECT_FALSE (bank.pads[2].loaded.load());
    EXPECT_TRUE (loader.isBusy());
    EXPECT_TRUE (outcomes.seen.empty());

    held.release ("kick.wav");
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! loader.isBusy(); }));
    EXPECT_EQ (outcomes.seen, std::vector<PadLoader::Outcome> { PadLoader::Outcome::installed });
    EXPECT_TRUE (bank.pads[2].loaded.load());
    EXPECT_EQ (bank.pads[2].name, "kick");
    EXPECT_EQ (bank.pads[2].sample.getNumSamples(), 4800);
}

// The first request's read ends after the second was made: the second file stays.
TEST (PadLoader, NewerRequestForAPadWinsOverAnOlderOneThatEndsLater)
{
    const auto first = test::writePadFile ("first.wav", test::levels ({ 0.25f }, 480));
    const auto second = test::writePadFile ("second.wav", test::levels ({ 0.5f }, 960));
    SamplePadBank bank;
    HeldReads held ({ "first.wav", "second.wav" });
    PadLoader loader (bank, held.reader());
    Outcomes a, b;

    loader.load (2, first, a.record());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return held.started.load() == 1; }));
    loader.load (2, second, b.record());
    held.release ("second.wav");
    held.release ("first.wav");
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! loader.isBusy(); }));

    EXPECT_EQ (a.seen, std::vector<PadLoader::Outcome> { PadLoader::Outcome::superseded });
    EXPECT_EQ (b.seen, std::vector<PadLoader::Outcome> { PadLoader::Outcome::installed });
    EXPECT_EQ (bank.pads[2].name, "second");
    EXPECT_EQ (bank.pads[2].sample.getNumSamples(), 960);
}

TEST (PadLoader, TwentyQuickLoadsOnOnePadEndWithTheLast)
{
    std::vector<juce::File> files;
    for (int i = 0; i < 20; ++i)
        files.push_back (test::writePadFile ("take" + juce::String (i) + ".wav", test::levels ({ 0.5f }, 100 + i)));
    SamplePadBank bank;
    PadLoader loader (bank);
    int installed = 0;
    for (const auto& f : files)
        loader.load (5, f, [&] (PadLoader::Outcome o) { installed += o == PadLoader::Outcome::installed ? 1 : 0; });
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! loader.isBusy(); }));
    EXPECT_EQ (installed, 1);
    EXPECT_EQ (bank.pads[5].name, "take19");
    EXPECT_EQ (bank.pads[5].sample.getNumSamples(), 119);
}

// Nothing that cannot be played replaces a loaded pad; numbers outside 0..7
// fail before the call returns.
TEST (PadLoader, BadFilesAndPadNumbersChangeNothing)
{
    const auto good = test::writePadFile ("good.wav", test::levels ({ 0.5f }, 480));
    test::homeFile ("words.wav").replaceWithText ("not audio\n");
    test::homeFile ("folder.wav").createDirectory();
    {
        juce::MemoryBlock bytes;
        good.loadFileAsData (bytes);
        test::homeFile ("cut.wav").replaceWithData (bytes.getData(), 30);
    }
    const auto tooLong = test::writeLongSilentWav ("long.wav", 200.0, 2);

    SamplePadBank bank;
    ASSERT_TRUE (bank.loadPad (1, good));
    PadLoader loader (bank);
    for (const auto* name : { "words.wav", "folder.wav", "cut.wav", "missing.wav", "long.wav" })
    {
        SCOPED_TRACE (name);
        Outcomes outcomes;
        loader.load (1, juce::String (name) == "long.wav" ? tooLong : test::homeFile (name), outcomes.record());
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! loader.isBusy(); }));
        EXPECT_EQ (outcomes.seen, std::vector<PadLoader::Outcome> { PadLoader::Outcome::failed });
        EXPECT_TRUE (bank.pads[1].loaded.load());
        EXPECT_EQ (bank.pads[1].name, "good");
    }
    for (const auto pad : { -1, 8 })
    {
        Outcomes outcomes;
        loader.load (pad, good, outcomes.record());
        EXPECT_EQ (outcomes.seen, std::vector<PadLoader::Outcome> { PadLoader::Outcome::failed });
        EXPECT_FALSE (loader.isBusy());
    }
}

// A loader that goes while a read is in hand waits for it, and its result is
// never installed nor reported.
TEST (PadLoader, ResultArrivingAfterTheLoaderWentDoesNothing)
{
    const auto file = test::writePadFile ("late.wav", test::levels ({ 0.5f }, 480));
    SamplePadBank bank;
    HeldReads held ({ "late.wav" });
    Outcomes outcomes;
    {
        PadLoader loader (bank, held.reader());
        loader.load (0, file, outcomes.record());
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return held.started.load() == 1; }));
        held.release ("late.wav");
    }
    test::runMessageLoopFor (100);
    EXPECT_TRUE (outcomes.seen.empty());
    EXPECT_FALSE (bank.pads[0].loaded.load());
}
