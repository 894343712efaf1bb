// Damaged and hostile audio files through every path that opens one: the safe
// open itself, a deck load, a pad load, the playlist's analysis and the deck's
// waveform. Each file is refused with a reason or plays; the process survives;
// what an open costs is counted, not timed: the heap bytes every thread asks
// for, and the bytes read from the file.

#include "engine/AudioFormats.h"
#include "engine/HostileAudioFiles.h"
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/TrackAnalyser.h"
#include "ui/look/DeckThumbnail.h"

#include "support/AllocationGuard.h"
#include "support/FileReadMeter.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using Expect = test::HostileFile::Expect;
constexpr std::size_t maxHeapBytes = 64u << 20;
constexpr int secondsRead = 10;

struct FileOutcome
{
    bool opened = true;   // false: refused, with `why`
    juce::String why;
    bool finite = true;   // every sample heard was a number
};

using test::allFinite;

// Through the formats every manager of the program holds (a reader needs its
// manager only while it opens).
std::unique_ptr<juce::AudioFormatReader> openAsTheProgramDoes (const juce::File& file, FileOutcome& outcome)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    auto reader = openAudioFileReader (formats, file, outcome.why);
    outcome.opened = reader != nullptr;
    return reader;
}

// Reads up to ten seconds in 4096-frame reads, then jumps back to the middle,
// as a deck's read-ahead does.
FileOutcome openAndRead (const juce::File& file)
{
    FileOutcome outcome;
    const auto reader = openAsTheProgramDoes (file, outcome);
    if (reader == nullptr)
        return outcome;
    juce::AudioBuffer<float> block (static_cast<int> (reader->numChannels), 4096);
    const auto frames = juce::jmin (reader->lengthInSamples, static_cast<juce::int64> (secondsRead * reader->sampleRate));
    for (juce::int64 at = 0; at < frames; at += block.getNumSamples())
    {
        reader->read (&block, 0, block.getNumSamples(), at, true, true);
        outcome.finite = outcome.finite && allFinite (block);
    }
    reader->read (&block, 0, block.getNumSamples(), frames / 2, true, true);
    outcome.finite = outcome.finite && allFinite (block);
    return outcome;
}

FileOutcome deckLoad (const juce::File& file)
{
    test::Deck deck;
    FileOutcome outcome;
    outcome.opened = deck.player.loadFile (file);
    outcome.why = deck.player.getLoadProblem();
    if (outcome.opened)
    {
        deck.player.play();
        outcome.finite = allFinite (deck.render (2 * test::defaultRate));
    }
    return outcome;
}

FileOutcome padLoad (const juce::File& file)
{
    SamplePadBank bank;
    bank.setSampleRate (test::defaultRate);
    FileOutcome outcome;
    outcome.opened = bank.loadPad (0, file, outcome.why);
    if (outcome.opened)
    {
        bank.trigger (0);
        outcome.finite = allFinite (test::renderPads (bank, static_cast<int> (test::defaultRate)));
    }
    return outcome;
}

// As the playlist's worker does: its own reader, then tempo and key.
FileOutcome playlistAnalysis (const juce::File& file)
{
    FileOutcome outcome;
    const auto reader = openAsTheProgramDoes (file, outcome);
    outcome.finite = std::isfinite (TrackAnalyser::analyse (reader.get()).bpm);
    return outcome;
}

// The deck's waveform of a file the deck plays: only the thumbnail's reading is
// counted, so the deck's read-ahead has filled up before it starts. A header
// that lies about the length gives minutes of silence; the first minute drawn
// is enough to judge.
struct Waveform
{
    AudioFilePlayer player;
    bool loaded = false;

    explicit Waveform (const juce::File& file)
    {
        player.prepareToPlay (test::defaultBlock, test::defaultRate);
        loaded = player.loadFile (file) && player.waitForReadAhead (5000);
    }

    FileOutcome draw()
    {
        DeckThumbnail thumbnail (player);
        thumbnail.showPlayerFile();
        auto& drawn = thumbnail.get();
        const auto enough = juce::jmin (static_cast<juce::int64> (60.0 * player.getFileSampleRate()),
                                        static_cast<juce::int64> (player.getLengthSeconds() * player.getFileSampleRate()));
        const auto until = juce::Time::getMillisecondCounterHiRes() + 60000.0;   // a safety net, not a measure
        while (! drawn.isFullyLoaded() && drawn.getNumSamplesFinished() < enough
               && juce::Time::getMillisecondCounterHiRes() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        FileOutcome outcome;
        outcome.opened = drawn.isFullyLoaded() || drawn.getNumSamplesFinished() >= enough;
        outcome.finite = std::isfinite (drawn.getApproximatePeak());
        return outcome;
    }
};

struct Measured
{
    FileOutcome outcome;
    std::size_t heapBytes = 0;
    std::int64_t bytesRead = 0;
};

Measured measure (const juce::File& file, const std::function<FileOutcome (const juce::File&)>& path)
{
    Measured result;
    const test::HeapBytesMeter heap;
    const test::FileReadMeter reads (file);
    result.outcome = path (file);
    result.heapBytes = heap.peakBytes();
    result.bytesRead = reads.bytes();
    return result;
}

juce::File writeToHome (const test::HostileFile& hostile)
{
    const auto file = test::homeFile (hostile.fileName);
    file.deleteFile();
    EXPECT_TRUE (file.create());   // an empty file too
    EXPECT_TRUE (file.appendData (hostile.bytes.getData(), hostile.bytes.getSize()));
    return file;
}

void expectBounded (const Measured& m, const juce::File& file)
{
    EXPECT_LT (m.heapBytes, maxHeapBytes);
    EXPECT_LE (m.bytesRead, 2 * file.getSize());
}

// The expectation a path can see: whether it opened and what it heard. A pad
// may also refuse a file whose header claims more than a pad holds.
void expectOutcome (const test::HostileFile& hostile, const FileOutcome& outcome, bool padPath = false)
{
    EXPECT_TRUE (outcome.finite);
    EXPECT_TRUE (outcome.opened || outcome.why.isNotEmpty());
    EXPECT_TRUE (hostile.expect != Expect::refused || ! outcome.opened);
    EXPECT_TRUE (hostile.expect != Expect::plays || outcome.opened || (padPath && outcome.why.contains ("too long")))
        << outcome.why;
}

void runTable (const std::function<FileOutcome (const juce::File&)>& path, bool padPath = false)
{
    for (const auto& hostile : test::hostileAudioFiles())
    {
        SCOPED_TRACE (hostile.what);
        const auto file = writeToHome (hostile);
        const auto m = measure (file, path);
        expectOutcome (hostile, m.outcome, padPath);
        expectBounded (m, file);
    }
}
}   // namespace

TEST (HostileAudioFiles, SafeOpenRefusesWithAReasonOrReads)
{
    runTable (openAndRead);
}

TEST (HostileAudioFiles, DeckLoadRefusesOrPlays)
{
    runTable (deckLoad);
}

TEST (HostileAudioFiles, PadLoadRefusesOrPlays)
{
    runTable (padLoad, true);
}

TEST (HostileAudioFiles, PlaylistAnalysisSurvivesEveryFile)
{
    runTable (playlistAnalysis);
}

TEST (HostileAudioFiles, WaveformOfEveryFileADeckPlays)
{
    for (const auto& hostile : test::hostileAudioFiles())
    {
        SCOPED_TRACE (hostile.what);
        const auto file = writeToHome (hostile);
        Waveform waveform (file);
        if (! waveform.loaded)
            continue;   // the deck refused it: no waveform is ever drawn
        const auto m = measure (file, [&] (const juce::File&) { return waveform.draw(); });
        EXPECT_TRUE (m.outcome.opened && m.outcome.finite);
        expectBounded (m, file);
    }
}

// What the deck or the pad shows: the file's name and why it cannot be played.
TEST (HostileAudioFiles, RefusalsSayWhatIsWrong)
{
    struct Case
    {
        const char* what;
        const char* reason;
    };
    const Case cases[] = {
        { "FLAC: the header says 7 channels, the frames hold 1", "its first audio frame holds 1 channel where its header says 7" },
        { "WAV: a bext chunk claims 1.5 GB before the sound", "its \"bext\" chunk claims 1.4 GB, more than the file holds" },
        { "WAV: 0 channels", "it declares 0 channels" },
        { "AIFF: rate 2^31", "it declares a sample rate of 2147483648 Hz" },
        { "WAV: no sound bytes", "it holds no audio" },
        { "Ogg: empty", "it is empty" },
        { "MP3: 64 KB of random bytes", "it is damaged or is not an MP3 file" },
    };
    const auto table = test::hostileAudioFiles();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto hostile = std::find_if (table.begin(), table.end(), [&] (const auto& h) { return h.what == c.what; });
        ASSERT_NE (hostile, table.end());
        const auto file = writeToHome (*hostile);
        const auto deck = deckLoad (file);
        EXPECT_EQ (deck.why, c.reason);
        const auto pad = padLoad (file);
        EXPECT_EQ (pad.why, "\"" + file.getFileName() + "\" cannot be played: " + c.reason + ".");
    }
}
