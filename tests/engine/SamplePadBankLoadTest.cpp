// Loading pads: labels, files that cannot be played or are too long, a load that
// the audio thread does not let through, and the message thread loading,
// clearing and firing pads while another thread renders.

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/SamplePadBank.h"

#include "support/Measure.h"
#include "support/Signals.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
constexpr float bothDefaults = 0.8f * 0.8f;

// The level pad 0 plays at, read in the middle of its first block.
float padLevelOf (SamplePadBank& bank)
{
    bank.trigger (0);
    return test::renderPads (bank, 512).getSample (0, 256);
}
}   // namespace

// The label is the file's name without its extension, whatever dots the name
// or its folders hold.
TEST (SamplePadBank, PadIsLabelledWithTheFileNameWithoutItsExtension)
{
    struct Case
    {
        const char* path;
        const char* label;
    };
    for (const auto c : { Case { "air.horn.wav", "air.horn" }, Case { ".wav", ".wav" }, Case { "a.b/horn.wav", "horn" } })
    {
        SCOPED_TRACE (c.path);
        const auto file = test::writePadFile (c.path, test::levels ({ 0.5f }, 100));
        SamplePadBank bank;
        ASSERT_TRUE (bank.loadPad (3, file));
        EXPECT_EQ (bank.pads[3].name, c.label);
        EXPECT_EQ (bank.pads[3].path, file.getFullPathName());
        bank.clearPad (3);
        EXPECT_EQ (bank.pads[3].name, "---");
        EXPECT_TRUE (bank.pads[3].path.isEmpty());
    }
    // A file without any extension, in a folder whose name has a dot.
    EXPECT_EQ (SamplePadBank::labelFor (juce::File ("/sounds/a.b/horn")), "horn");
}

// A file the pad cannot play is refused with a reason naming it, and the pad
// goes on playing what it had.
TEST (SamplePadBank, UnplayableFilesLeaveAPlayingPadAsItWas)
{
    const auto good = test::writePadFile ("good.wav", test::levels ({ 0.5f }, 48000));
    test::homeFile ("text.wav").replaceWithText ("not audio, only words\n");
    test::homeFile ("empty.wav").create();
    test::homeFile ("folder.wav").createDirectory();
    SamplePadBank bank;
    ASSERT_TRUE (bank.loadPad (0, good));
    bank.trigger (0);

    for (const auto* name : { "missing.wav", "text.wav", "empty.wav", "folder.wav" })
    {
        SCOPED_TRACE (name);
        juce::String reason;
        EXPECT_FALSE (bank.loadPad (0, test::homeFile (name), reason));
        EXPECT_TRUE (reason.contains (name)) << reason;
        EXPECT_TRUE (bank.pads[0].playing.load());
        EXPECT_EQ (bank.pads[0].name, "good");
    }
    EXPECT_NEAR (test::renderPads (bank, 512).getSample (1, 300), 0.5f * bothDefaults, 1.0e-6f);
}

// A read leaves every pad alone, even the one it is for: a playing pad goes on
// sounding its old sample until the install, which swaps in the new one.
TEST (SamplePadBank, ReadTouchesNoPadAndTheInstallSwapsTheSampleIn)
{
    const auto oldFile = test::writePadFile ("old.wav", test::levels ({ 0.25f }, 48000));
    const auto newFile = test::writePadFile ("new.sound.wav", test::levels ({ 0.75f, 0.5f }, 4800));
    SamplePadBank bank;
    bank.setSampleRate (48000.0);
    ASSERT_TRUE (bank.loadPad (0, oldFile));
    bank.trigger (0);

    SamplePadBank::PadSample fresh;
    juce::String reason;
    ASSERT_TRUE (SamplePadBank::readPadSample (bank.getFormatManager(), newFile, fresh, reason)) << reason;
    EXPECT_EQ (fresh.audio.getNumChannels(), 2);
    EXPECT_EQ (fresh.audio.getNumSamples(), 4800);
    EXPECT_TRUE (bank.pads[0].playing.load());
    EXPECT_NEAR (test::renderPads (bank, 512).getSample (0, 100), 0.25f * bothDefaults, 1.0e-6f);

    ASSERT_TRUE (bank.installPadSample (0, std::move (fresh), reason));
    EXPECT_EQ (bank.pads[0].name, "new.sound");
    EXPECT_EQ (bank.pads[0].path, newFile.getFullPathName());
    EXPECT_FALSE (bank.pads[0].playing.load());   // the install stops the old sound
    EXPECT_NEAR (padLevelOf (bank), 0.75f * bothDefaults, 1.0e-6f);

    for (const auto pad : { -1, 8 })
    {
        SamplePadBank::PadSample other;
        ASSERT_TRUE (SamplePadBank::readPadSample (bank.getFormatManager(), oldFile, other, reason));
        EXPECT_FALSE (bank.installPadSample (pad, std::move (other), reason));
        EXPECT_TRUE (reason.contains ("no pad")) << reason;
    }
}

// A pad holds at most 16,777,216 samples: 3 min 10 s of 48 kHz stereo is refused
// with the file and the limit named, 2 min of stereo and 3 min 10 s of mono fit.
TEST (SamplePadBank, FilesBeyondTheSampleLimitAreRefusedWithTheLimitNamed)
{
    struct Case
    {
        const char* name;
        double seconds;
        int channels;
        bool fits;
    };
    for (const auto c : { Case { "long-stereo.wav", 190.0, 2, false }, Case { "two-minutes.wav", 120.0, 2, true },
                          Case { "long-mono.wav", 190.0, 1, true } })
    {
        SCOPED_TRACE (c.name);
        const auto file = test::writeLongSilentWav (c.name, c.seconds, c.channels);
        SamplePadBank bank;
        juce::String reason;
        EXPECT_EQ (bank.loadPad (0, file, reason), c.fits);
        EXPECT_EQ (bank.pads[0].loaded.load(), c.fits);
        if (c.fits)
            EXPECT_EQ (bank.pads[0].sample.getNumSamples(), static_cast<int> (c.seconds * 48000.0));
        else
            EXPECT_TRUE (reason.contains (c.name) && reason.contains ("16777216")) << reason;
    }
}

// While the audio thread sits inside a pad, a load gives up after about half a
// second, and the pad keeps its old sample, loaded and playable.
TEST (SamplePadBank, LoadGivesUpWhenTheRenderDoesNotLeaveAndKeepsTheOldSample)
{
    const auto oldFile = test::writePadFile ("old.wav", test::levels ({ 0.25f }, 4800));
    const auto newFile = test::writePadFile ("new.wav", test::levels ({ 0.75f }, 4800));
    SamplePadBank bank;
    bank.setSampleRate (48000.0);
    ASSERT_TRUE (bank.loadPad (0, oldFile));

    bank.pads[0].rendering = true;   // as if the audio thread were stuck inside the pad
    juce::String reason;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    bool loaded = true;
    // The upper limit counts only the time the load slept, not the time a busy
    // machine kept it from a core.
    const auto blockedMs = test::blockedMsDuring ([&] { loaded = bank.loadPad (0, newFile, reason); });
    const auto waitedMs = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_FALSE (loaded);
    EXPECT_GE (waitedMs, 490.0);
    EXPECT_LT (blockedMs, 1500.0);
    EXPECT_TRUE (reason.contains ("new.wav")) << reason;
    EXPECT_TRUE (bank.pads[0].loaded.load());
    EXPECT_EQ (bank.pads[0].name, "old");

    bank.pads[0].rendering = false;
    EXPECT_NEAR (padLevelOf (bank), 0.25f * bothDefaults, 1.0e-6f);
    ASSERT_TRUE (bank.loadPad (0, newFile));
    EXPECT_NEAR (padLevelOf (bank), 0.75f * bothDefaults, 1.0e-6f);
}

// The device thread renders while the message thread loads, clears, fires and
// stops pads: no sample is freed or torn under the render.
TEST (SamplePadBank, MessageThreadLoadsClearsAndFiresWhileAnotherThreadRenders)
{
    const auto quiet = test::writePadFile ("quiet.wav", test::toneFile (500.0, 0.3, 0.25f, 44100.0), 44100.0);
    const auto loud = test::writePadFile ("loud.wav", test::levels ({ 0.5f, -0.5f }, 20000));
    SamplePadBank bank;
    bank.setSampleRate (48000.0);

    std::atomic<bool> finished { false };
    std::atomic<int> blocksRendered { 0 };
    float loudest = 0.0f;
    bool finite = true;
    std::thread device ([&] {
        juce::AudioBuffer<float> out (2, test::defaultBlock);
        while (! finished.load())
        {
            out.clear();
            bank.render (juce::dsp::AudioBlock<float> (out));
            finite = finite && test::allFinite (out);
            loudest = std::max (loudest, out.getMagnitude (0, test::defaultBlock));
            ++blocksRendered;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    for (int i = 0; i < 400; ++i)
    {
        const auto pad = i % SamplePadBank::numPads;
        switch (i % 5)
        {
            case 0: bank.loadPad (pad, i % 10 == 0 ? quiet : loud); break;
            case 1:
                bank.trigger (pad);
                bank.trigger ((pad + 3) % SamplePadBank::numPads);
                break;
            case 2:
                bank.setPadLoop (pad, i % 4 == 2);
                bank.setPadRate (pad, 0.25f + static_cast<float> (i % 15) * 0.25f);
                break;
            case 3: bank.pads[static_cast<size_t> (pad)].playing = false; break;
            default:
                if (i % 15 == 4)
                    bank.clearPad (pad);
                else
                    bank.trigger (pad);
                break;
        }
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }
    finished.store (true);
    device.join();

    EXPECT_TRUE (finite);
    EXPECT_LE (loudest, 8 * 0.5f * bothDefaults + 1.0e-5f);
    EXPECT_GT (blocksRendered.load(), 100);
}
