// The recorder on its own: every pushed frame reaches the file once and in
// order, in one file or in parts; names; hostile input.

#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"
#include "engine/SessionRecorder.h"
#include "platform/ByteNames.h"
#include "platform/PathBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>

using namespace test::recording;

namespace
{
// The folder is created when missing and otherwise returned with whatever it already holds;
// nothing in it is cleared, so a test that lists files depends on what was there before it.
juce::File freshFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Recordings");
    folder.createDirectory();
    return folder;
}

// A count of frames, not of seconds: 20 s at 48000 Hz is 960000 frames, which makes 5760000 bytes
// at 6 bytes a frame.
constexpr std::int64_t twentySeconds = static_cast<std::int64_t> (20 * rate);
}   // namespace

TEST (SessionRecorder, EveryPushedFrameReachesTheFileOnceInOrder)
{
    for (const auto blockSize : { 1, 7, 511, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        const auto file = freshFolder().getChildFile ("take" + juce::String (blockSize) + ".wav");
        SessionRecorder recorder;
        ASSERT_TRUE (recorder.start (file, rate, 0));
        pushRamp (recorder, 0, twentySeconds, blockSize);
        recorder.stop();

        EXPECT_EQ (recorder.totalFrames.load(), twentySeconds);
        EXPECT_EQ (recorder.getDroppedFrames(), 0);
        EXPECT_EQ (recorder.getStatus().state, RecorderState::ok);
        const auto wav = parseWav (file);
        ASSERT_TRUE (wav.valid);
        EXPECT_EQ (wav.sampleRate, 48000u);
        // The length is compared apart from the content, since a file cut short could still hold a
        // correct ramp as far as it goes. The ASSERT also keeps a wrong length from being judged
        // further.
        ASSERT_EQ (static_cast<std::int64_t> (wav.left.size()), twentySeconds);
        EXPECT_TRUE (holdsRamp (wav.left, wav.right));
        EXPECT_FALSE (recordingFiles::partFile (file, 1).exists());   // single file: never split
    }
}

TEST (SessionRecorder, SplitPartsJoinToTheRampAndEndAtTheFirstDrainPastTheSize)
{
    const auto chosen = freshFolder().getChildFile ("set.wav");
    SessionRecorder recorder;
    ASSERT_TRUE (recorder.start (chosen, rate, 1));
    pushRamp (recorder, 0, twentySeconds, 512);
    recorder.stop();
    EXPECT_FALSE (chosen.exists());

    // Carries the ramp position from one part to the next. Each part must continue exactly where
    // the one before it ended, so a frame lost or written twice at a split fails holdsRamp for the
    // next part.
    std::int64_t frame = 0;
    int part = 1;
    for (; recordingFiles::partFile (chosen, part).existsAsFile(); ++part)
    {
        SCOPED_TRACE (part);
        const auto wav = parseWav (recordingFiles::partFile (chosen, part));
        ASSERT_TRUE (wav.valid);
        EXPECT_TRUE (holdsRamp (wav.left, wav.right, frame));
        // Two channels of 3 bytes each make 6 bytes a frame; only sample data counts here, not the
        // file's header.
        const auto bytes = static_cast<std::int64_t> (wav.left.size()) * 6;
        frame += static_cast<std::int64_t> (wav.left.size());
        if (frame < twentySeconds)   // every part but the last ends with the drain that filled it
        {
            // A part is closed at the first drain that takes it to the size or beyond, so it is
            // not smaller than the limit and may overshoot by one drain. The test allows for less
            // than two seconds of audio, 2 * 48000 * 6 = 576000 bytes.
            EXPECT_GE (bytes, SessionRecorder::bytesPerMegabyte);
            EXPECT_LT (bytes, SessionRecorder::bytesPerMegabyte + static_cast<std::int64_t> (2 * rate) * 6);
        }
    }
    EXPECT_EQ (frame, twentySeconds);
    EXPECT_GE (part - 1, 5);   // 5.76 MB in 1 MB parts
    EXPECT_EQ (recorder.totalFrames.load(), twentySeconds);
}

TEST (SessionRecorder, NamesOfPartsAndStems)
{
    const juce::File folder ("/tmp/rec");
    struct Case
    {
        const char* chosen;
        const char* part2;
        const char* master;
    };
    // The part suffix goes in front of the last extension and keeps its spelling, as in
    // take_pt2.WAV, while a name without an extension gets none. Stems end in .wav whatever the
    // chosen name had. Only the last dot counts: my.set.wav becomes my.set_pt2.wav.
    for (const auto& c : { Case { "set.wav", "set_pt2.wav", "set_Master.wav" },
                           Case { "take.WAV", "take_pt2.WAV", "take_Master.wav" },
                           Case { "take", "take_pt2", "take_Master.wav" },
                           Case { "my.set.wav", "my.set_pt2.wav", "my.set_Master.wav" } })
    {
        SCOPED_TRACE (c.chosen);
        const auto chosen = folder.getChildFile (c.chosen);
        EXPECT_EQ (recordingFiles::partFile (chosen, 2), folder.getChildFile (c.part2));
        const auto stems = recordingFiles::stemFiles (chosen);
        EXPECT_EQ (stems[0], folder.getChildFile (c.master));
        const auto name = chosen.getFileNameWithoutExtension();
        EXPECT_EQ (stems[1], folder.getChildFile (name + "_Mic.wav"));
        EXPECT_EQ (stems[2], folder.getChildFile (name + "_LineIn.wav"));
    }
}

TEST (SessionRecorder, RefusesUnusableRatesAndMissingFoldersWithTheFileConcerned)
{
    const auto folder = freshFolder();
    struct Case
    {
        double rate;
        juce::File file;
        RecorderState state;
    };
    // The rates cover zero, negative, not a number, infinite and too high. The last case has a
    // usable rate but a parent folder that does not exist, and start must report that rather than
    // create the folder.
    const Case cases[] = {
        { 0.0, folder.getChildFile ("a.wav"), RecorderState::badSampleRate },
        { -48000.0, folder.getChildFile ("a.wav"), RecorderState::badSampleRate },
        { std::numeric_limits<double>::quiet_NaN(), folder.getChildFile ("a.wav"), RecorderState::badSampleRate },
        { std::numeric_limits<double>::infinity(), folder.getChildFile ("a.wav"), RecorderState::badSampleRate },
        { 768001.0, folder.getChildFile ("a.wav"), RecorderState::badSampleRate },
        { rate, folder.getChildFile ("gone").getChildFile ("a.wav"), RecorderState::openFailed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        SessionRecorder recorder;
        EXPECT_FALSE (recorder.start (c.file, c.rate, 0));
        EXPECT_FALSE (recorder.isRecording());
        const auto status = recorder.getStatus();
        EXPECT_EQ (status.state, c.state);
        EXPECT_EQ (status.file, c.file);
        const auto alert = recorderMessages::describeFailure (status);
        EXPECT_EQ (alert.title, "Recording could not start");
        EXPECT_TRUE (alert.message.contains (c.file.getFullPathName()));
        recorder.stop();   // idle: nothing happens
        EXPECT_FALSE (c.file.exists());
    }
}

TEST (SessionRecorder, HostileSamplesNegativeSplitAndSecondStart)
{
    const auto file = freshFolder().getChildFile ("odd.wav");
    SessionRecorder recorder;
    ASSERT_TRUE (recorder.start (file, rate, -3));   // a negative split size records one file
    EXPECT_FALSE (recorder.start (file, rate, 0));   // already recording: nothing changes
    EXPECT_TRUE (recorder.isRecording());

    constexpr auto inf = std::numeric_limits<float>::infinity();
    const float left[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 2.0f, 0.25f };
    const float* channels[] = { left, nullptr };   // a missing channel records silence
    recorder.push (channels, 5);
    // A null channel array still advances time: three silent frames are written, the 0, 0, 0 after
    // the first five values below. The calls with 0 and -4 frames add nothing, so the file holds 5
    // + 3 + 9 = 17 frames.
    recorder.push (nullptr, 3);
    recorder.push (channels, 0);
    recorder.push (channels, -4);
    // Both sides at once, long enough to be taken several frames at a time.
    const float hostileLeft[] = { inf, -0.5f, std::numeric_limits<float>::quiet_NaN(), -3.0f, 0.5f, 1.0f, -inf, 0.0f, 0.25f };
    const float hostileRight[] = { 0.25f, -inf, 1.5f, std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 4.0f, -0.25f, inf };
    const float* both[] = { hostileLeft, hostileRight };
    recorder.push (both, 9);
    recorder.stop();
    recorder.stop();

    const auto wav = parseWav (file);
    ASSERT_TRUE (wav.valid);
    // Samples are 24-bit: a value is multiplied by 8388608 and limited to -8388608..8388607, so
    // 0.25 gives 2097152, -0.5 gives -4194304, and 1.0, 2.0 and infinity all give 8388607.
    // Not-a-number becomes 0 without touching the other side: the third frame of the last push has
    // 0 on the left and 8388607 on the right, from 1.5.
    EXPECT_EQ (wav.left, (std::vector<int> { 0, 8388607, -8388608, 8388607, 2097152, 0, 0, 0,
                                             8388607, -4194304, 0, -8388608, 4194304, 8388607, -8388608, 0, 2097152 }));
    EXPECT_EQ (wav.right, (std::vector<int> { 0, 0, 0, 0, 0, 0, 0, 0,
                                              2097152, -8388608, 8388607, 0, -8388608, 0, 8388607, -2097152, 8388607 }));
    EXPECT_FALSE (recordingFiles::partFile (file, 1).exists());
}

TEST (SessionRecorder, AlertTexts)
{
    RecorderStatus status;
    EXPECT_TRUE (recorderMessages::describeFailure (status).title.isEmpty());

    status.file = juce::File ("/tmp/rec/set_pt3.wav");
    status.recordedRate = 48000.0;
    status.deviceRate = 44100.0;
    struct Case
    {
        RecorderState state;
        const char* title;
        const char* reason;
    };
    for (const auto& c : { Case { RecorderState::writeFailed, "Recording stopped", "could not be written" },
                           Case { RecorderState::nextPartFailed, "Recording stopped", "next part could not be created" },
                           Case { RecorderState::rateChanged, "Recording stopped", "(48000 \xe2\x86\x92 44100 Hz)" },
                           Case { RecorderState::openFailed, "Recording could not start", "could not be created" } })
    {
        status.state = c.state;
        const auto alert = recorderMessages::describeFailure (status);
        EXPECT_EQ (alert.title, c.title);
        EXPECT_TRUE (alert.message.contains (juce::String::fromUTF8 (c.reason))) << alert.message;
        EXPECT_TRUE (alert.message.endsWith ("/tmp/rec/set_pt3.wav"));
    }

    EXPECT_TRUE (recorderMessages::describeDroppedAudio (0, rate).isEmpty());
    // 52800 lost frames at 48000 Hz are 1.1 s. The text begins with two line breaks, so it can
    // follow directly on another message; with no frames lost it is empty, and appending it
    // changes nothing.
    EXPECT_EQ (recorderMessages::describeDroppedAudio (48000 + 4800, rate),
               "\n\n1.1 s of audio were lost: the disk could not keep up.");
}

TEST (SessionRecorder, ChosenNamesReportsAndFilesAboutToBeReplaced)
{
    const auto folder = freshFolder();
    EXPECT_EQ (recordingFiles::withWavExtension (folder.getChildFile ("take")), folder.getChildFile ("take.wav"));
    EXPECT_EQ (recordingFiles::withWavExtension (folder.getChildFile ("take.WAV")), folder.getChildFile ("take.WAV"));
    EXPECT_EQ (recordingFiles::withWavExtension (folder.getChildFile ("take.aif")), folder.getChildFile ("take.wav"));

    using recordingFiles::Layout;
    const auto chosen = folder.getChildFile ("set.wav");
    EXPECT_EQ (recordingFiles::savedReport (chosen, Layout::single), "Saved: set.wav");
    EXPECT_EQ (recordingFiles::savedReport (chosen, Layout::split), "Saved in parts: set_pt1.wav, set_pt2.wav, ...");
    EXPECT_EQ (recordingFiles::savedReport (chosen, Layout::stems),
               "Saved 3 stems: set_Master.wav, set_Mic.wav, set_LineIn.wav");

    // Three of these names must not be taken for parts of set.wav: set_ptx has no number,
    // set_pt3.aif has another extension, and sets_pt1 belongs to another take. The lists expected
    // below hold only if the folder had no other parts or stems of set.wav beforehand.
    for (const auto* name : { "set_Mic.wav", "set_pt2.wav", "set_pt17.wav", "set_ptx.wav", "set_pt3.aif", "sets_pt1.wav" })
        folder.getChildFile (name).replaceWithText ("an earlier take");
    struct Case
    {
        Layout layout;
        juce::StringArray expected;
    };
    for (const auto& c : { Case { Layout::single, {} }, Case { Layout::stems, { "set_Mic.wav" } },
                           Case { Layout::split, { "set_pt17.wav", "set_pt2.wav" } } })
    {
        juce::StringArray names;
        for (const auto& file : recordingFiles::existingFiles (chosen, c.layout))
            names.add (file.getFileName());
        // The names are sorted because the order of the listing is not under test here; by plain
        // character order set_pt17 comes before set_pt2.
        names.sort (false);
        EXPECT_EQ (names, c.expected);
    }
}

// A take saved under a name in Latin-1, in a folder named in Latin-1: its parts
// and stems lie beside it, the parts of an earlier take there are found, and
// the report reads.
TEST (SessionRecorder, ATakeNamedInLatin1KeepsItsPartsBesideIt)
{
    // Octal escapes end after three digits. A hex escape would read on into the following a, which
    // is also a hex digit. The bytes are Latin-1 letters and not valid UTF-8.
    const auto folder = test::pathIn (juce::File::getSpecialLocation (juce::File::userHomeDirectory), "fran\347aise \340 Paris");
    ASSERT_EQ (::mkdir (folder.toRawUTF8(), 0755), 0);
    const auto chosen = fileAtPath (test::pathIn (fileAtPath (folder), "caf\351.wav"));
    // shownBytes spells a byte that is not valid text as four visible characters, so the expected
    // names contain a literal backslash, x, e and 9.
    const auto inFolder = [&] (const char* name) { return juce::String (test::shownBytes (folder) + "/" + name); };
    const auto shown = [] (const juce::File& file) { return juce::String (test::shownBytes (file.getFullPathName())); };

    EXPECT_EQ (shown (recordingFiles::partFile (chosen, 2)), inFolder ("caf\\xe9_pt2.wav"));
    EXPECT_EQ (shown (recordingFiles::stemFiles (chosen)[2]), inFolder ("caf\\xe9_LineIn.wav"));
    const auto withoutExtension = fileAtPath (test::pathIn (fileAtPath (folder), "caf\351"));
    EXPECT_EQ (shown (recordingFiles::withWavExtension (withoutExtension)), inFolder ("caf\\xe9.wav"));

    // The first two are parts of the take. The third has no number, and the last has an extra byte
    // in front, so a search that compares names loosely would take it in as well.
    for (const auto* name : { "caf\351_pt1.wav", "caf\351_pt12.wav", "caf\351_ptx.wav", "\200caf\351_pt1.wav" })
        ASSERT_TRUE (test::writeByteNamedFile (test::pathIn (fileAtPath (folder), name), juce::MemoryBlock (1, true)));
    juce::StringArray found;
    for (const auto& file : recordingFiles::existingFiles (chosen, recordingFiles::Layout::split))
        found.add (shown (file));
    // found is compared unsorted, so part 1 must be listed before part 12.
    EXPECT_EQ (found.joinIntoString (" | "), inFolder ("caf\\xe9_pt1.wav") + " | " + inFolder ("caf\\xe9_pt12.wav"));

    EXPECT_EQ (recordingFiles::savedReport (chosen, recordingFiles::Layout::single), juce::String::fromUTF8 ("Saved: caf\xef\xbf\xbd.wav"));
}
