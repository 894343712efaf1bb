#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "engine/TrackAnalyserFixture.h"
#include "platform/ByteNames.h"

#include "support/MessageLoop.h"
#include "support/Signals.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr double queueRate = 44100.0;

// Kicks at the tempo over a chord progression repeated to fill the length, mono.
juce::AudioBuffer<float> song (double bpm, std::initializer_list<test::Chord> chords, double seconds)
{
    const auto kicks = test::kickTrack (bpm, seconds, queueRate);
    const auto progression = test::chordTrack (chords, queueRate);
    juce::AudioBuffer<float> mono (1, kicks.getNumSamples());
    mono.copyFrom (0, 0, kicks, 0, 0, kicks.getNumSamples());
    for (int i = 0; i < mono.getNumSamples(); ++i)
        mono.addSample (0, i, progression.getSample (0, i % progression.getNumSamples()));
    return mono;
}

struct Formats
{
    juce::AudioFormatManager manager;
    Formats() { registerAudioFormats (manager); }
};

// Runs the message loop until `done`, a pass over its messages at a time, and
// notes the message thread's own CPU time in its longest pass. Counted per pass
// the loop makes, not between a timer's ticks: a machine busy with other work
// can hold the framework's timer thread back for seconds, and the loop's idle
// polling alone then adds up to more CPU time between two ticks than any pass
// takes.
struct PassWatch
{
    double longestPassCpuMs = 0.0;
    int passes = 0;

    bool runUntil (const std::function<bool()>& done, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (test::safetyNetMs (timeoutMs));
        while (! done() && juce::Time::getMillisecondCounter() < deadline)
        {
            const auto before = test::threadCpuMs();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            longestPassCpuMs = juce::jmax (longestPassCpuMs, test::threadCpuMs() - before);
            ++passes;
        }
        return done();
    }
};

// WAV, noting whether a reader was ever opened on the message thread.
struct WatchedWavFormat final : juce::WavAudioFormat
{
    std::atomic<bool>& openedOnMessageThread;

    explicit WatchedWavFormat (std::atomic<bool>& flag) : openedOnMessageThread (flag) {}

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            openedOnMessageThread = true;
        return juce::WavAudioFormat::createReaderFor (stream, deleteStreamIfOpeningFails);
    }
};

bool sameAnalysis (const TrackAnalyser::Result& a, const TrackAnalyser::Result& b)
{
    return a.analysed == b.analysed && a.bpm == b.bpm && a.bpmText == b.bpmText && a.keyText == b.keyText
           && a.keyIndex == b.keyIndex;
}
}   // namespace

TEST (TrackAnalyserQueue, TwentyQueuedMinuteLongFilesNeverHoldUpTheMessageThread)
{
    const test::Chord c { { 48, 60, 64, 67 } }, f { { 53, 65, 69, 72 } }, g { { 55, 67, 71, 74 } };
    const test::Chord am { { 57, 69, 72, 76 } }, dm { { 50, 62, 65, 69 } }, e { { 52, 64, 68, 71 } };
    const juce::AudioBuffer<float> songs[] = { song (90.0, { c, f, g, c }, 60.0), song (128.0, { am, dm, e, am }, 60.0),
                                               song (140.0, { c, f, g, c }, 60.0), song (100.0, { am, dm, e, am }, 60.0) };
    std::vector<juce::File> files;
    for (int i = 0; i < 20; ++i)
        files.push_back (test::writeWavFile ("song-" + juce::String (i) + ".wav", songs[i % 4], queueRate));

    std::atomic<bool> openedOnMessageThread { false };
    juce::AudioFormatManager watchedFormats;
    watchedFormats.registerFormat (new WatchedWavFormat (openedOnMessageThread), true);
    TrackAnalyser analyser;
    std::map<int, TrackAnalyser::Result> results;
    PassWatch watch;

    for (int i = 0; i < 20; ++i)
        analyser.analyseAsync (files[(size_t) i].getFullPathName(), watchedFormats, i + 1,
                               [&results, i] (const TrackAnalyser::Result& r) {
                                   if (r.isLast)
                                       results[i] = r;
                               });
    EXPECT_TRUE (analyser.isBusy());
    EXPECT_TRUE (watch.runUntil ([&] { return results.size() == 20; }, 120000));

    EXPECT_FALSE (analyser.isBusy());
    EXPECT_FALSE (openedOnMessageThread.load());
    // Analysing one of these files takes a few hundred milliseconds of CPU in a
    // plain build, so a message thread that did any of it would show a pass far
    // over this; handing results over takes well under a millisecond a pass.
    // The limit grows with the build's slowdown.
    EXPECT_GT (watch.passes, 20);
    EXPECT_LT (watch.longestPassCpuMs, test::allowanceMs (50));
    for (const auto& [i, result] : results)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (result.analysed);
        EXPECT_TRUE (sameAnalysis (result, test::analyseFile (files[(size_t) i])));
    }
}

// A result is heard only while its request is current: a later request for the
// same path replaces it, and cancelled ones stay unheard. Paths are exact: a
// name differing in letter case is another file.
TEST (TrackAnalyserQueue, OnlyCurrentRequestsAreDelivered)
{
    std::vector<juce::String> paths;
    for (const auto* name : { "a.wav", "b.wav", "c.wav", "d.wav", "e.wav" })
        paths.push_back (test::writeWavFile (name, test::kickTrack (120.0, 5.0, queueRate), queueRate).getFullPathName());

    Formats formats;
    TrackAnalyser analyser;
    std::vector<int> heard;
    const auto queue = [&] (const juce::String& path, int number) {
        analyser.analyseAsync (path, formats.manager, number, [&heard, number] (const TrackAnalyser::Result& r) {
            if (r.isLast)
                heard.push_back (number);
        });
    };

    queue (paths[0], 1);
    queue (paths[0], 2);   // the entry was analysed again
    queue (paths[1], 3);
    analyser.cancel (paths[1]);   // the entry was removed
    queue (paths[2], 4);
    queue (paths[3], 5);
    queue (paths[4].toUpperCase(), 6);   // no such file: heard, unread
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! analyser.isBusy(); }, 30000));
    test::runMessageLoopFor (200);
    std::sort (heard.begin(), heard.end());
    EXPECT_EQ (heard, (std::vector<int> { 2, 4, 5, 6 }));

    heard.clear();
    queue (paths[3], 7);
    queue (paths[4], 8);
    analyser.cancelAll();   // the list was cleared
    EXPECT_FALSE (analyser.isBusy());
    test::runMessageLoopFor (500);
    EXPECT_TRUE (heard.empty());
}

// Files whose names are no UTF-8, queued together, are each read and heard:
// the framework's string comparison took "\xff\xfe.wav" and "caf\xe9.wav" in
// one folder for one path, and the first request was dropped unread.
TEST (TrackAnalyserQueue, EveryNameIsItsOwnRequestWhateverItsBytes)
{
    const auto kicks = test::writeWavFile ("kicks.wav", test::kickTrack (120.0, 2.0, queueRate), queueRate);
    juce::MemoryBlock content;
    ASSERT_TRUE (kicks.loadFileAsData (content));
    const auto folder = test::pathIn (kicks.getParentDirectory(), "fran\347aise \340 Paris");
    ASSERT_EQ (::mkdir (folder.toRawUTF8(), 0755), 0);

    std::vector<TrackAnalyser::Request> requests;
    auto names = test::byteNames();
    names.push_back ({ "two bytes that start no character", "\377\376.wav", false });
    for (const auto& name : names)
    {
        const auto path = test::pathIn (fileAtPath (folder), name.bytes);
        ASSERT_TRUE (test::writeByteNamedFile (path, content)) << name.what;
        requests.push_back ({ path, static_cast<int> (requests.size()) + 1, TrackAnalyser::Want::lengthOnly });
    }

    Formats formats;
    TrackAnalyser analyser;
    std::map<std::string, int> heard;   // the path's bytes -> lengths read
    analyser.analyseAsync (requests, formats.manager, [&] (const juce::String& path, const TrackAnalyser::Result& r) {
        if (r.isLast && r.readerOpened && r.lengthSeconds == 2.0)
            ++heard[path.toRawUTF8()];
    });
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! analyser.isBusy(); }, 30000));
    test::runMessageLoopFor (200);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (heard[requests[i].path.toRawUTF8()], 1) << names[i].what;
}

TEST (TrackAnalyserQueue, AFileGoneBeforeItsTurnReadsAsUnknown)
{
    const auto file = test::writeWavFile ("deleted.wav", test::kickTrack (120.0, 5.0, queueRate), queueRate);
    ASSERT_TRUE (file.deleteFile());

    Formats formats;
    TrackAnalyser analyser;
    std::vector<TrackAnalyser::Result> results;
    for (const auto& path : { file.getFullPathName(), juce::String ("relative.wav"), juce::String() })
        analyser.analyseAsync (path, formats.manager, 1, [&] (const TrackAnalyser::Result& r) { results.push_back (r); });

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return results.size() == 3; }, 30000));
    for (const auto& result : results)
    {
        EXPECT_FALSE (result.readerOpened);
        EXPECT_TRUE (result.isLast);
        EXPECT_FALSE (result.analysed);
        EXPECT_EQ (result.bpmText, "--");
        EXPECT_EQ (result.keyText, "--");
    }
}

TEST (TrackAnalyserQueue, DestroyingTheAnalyserDropsItsJobsAndResults)
{
    std::vector<juce::String> paths;
    for (int i = 0; i < 5; ++i)
        paths.push_back (test::writeWavFile ("long-" + juce::String (i) + ".wav", song (120.0, { { { 48, 60, 64, 67 } } }, 40.0), queueRate)
                             .getFullPathName());

    Formats formats;
    int heard = 0;
    {
        TrackAnalyser analyser;
        for (int i = 0; i < 5; ++i)
            analyser.analyseAsync (paths[(size_t) i], formats.manager, i, [&heard] (const TrackAnalyser::Result&) { ++heard; });
        // Without a turn of the message loop nothing is delivered: meanwhile the
        // worker posts its first results and is inside the next file.
        juce::Thread::sleep (300);
    }
    test::runMessageLoopFor (500);
    EXPECT_EQ (heard, 0);
}

// A batch is queued at once: every file's length is heard before the first
// tempo, a file known already is only measured, and an unreadable one ends at
// its length.
TEST (TrackAnalyserQueue, ABatchHearsEveryLengthBeforeAnyTempo)
{
    std::vector<TrackAnalyser::Request> requests;
    for (int i = 0; i < 4; ++i)
        requests.push_back ({ test::writeWavFile ("batch-" + juce::String (i) + ".wav", test::kickTrack (120.0, 3.0 + i, queueRate), queueRate)
                                  .getFullPathName(),
                              i + 1, i == 2 ? TrackAnalyser::Want::lengthOnly : TrackAnalyser::Want::lengthAndAnalysis });
    const auto text = test::homeFile ("notes.wav");
    text.replaceWithText ("not audio");
    requests.push_back ({ text.getFullPathName(), 9 });

    Formats formats;
    TrackAnalyser analyser;
    std::vector<juce::String> heard;
    analyser.analyseAsync (requests, formats.manager, [&] (const juce::String& path, const TrackAnalyser::Result& r) {
        const auto name = juce::File (path).getFileNameWithoutExtension();
        heard.push_back (name + (r.analysed ? " tempo" : (r.readerOpened ? " length " + juce::String (r.lengthSeconds, 1) : " unread"))
                         + (r.isLast ? "" : "..."));
    });
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! analyser.isBusy(); }, 60000));
    EXPECT_EQ (heard, (std::vector<juce::String> { "batch-0 length 3.0...", "batch-1 length 4.0...", "batch-2 length 5.0",
                                                   "batch-3 length 6.0...", "notes unread", "batch-0 tempo",
                                                   "batch-1 tempo", "batch-3 tempo" }));
}

// A burst of answers (a long list's header reads, none of these files there)
// reaches the completion a bounded part a turn, each answer once; held, the
// answers wait for the release however many turns pass.
TEST (TrackAnalyserQueue, ABurstOfAnswersArrivesABoundedPartATurn)
{
    constexpr int perTurn = TrackAnalyser::answersPerTurn;
    constexpr int count = 3 * perTurn + 17;
    const auto folder = test::homeFile ("not-there");
    std::vector<TrackAnalyser::Request> requests;
    for (int i = 0; i < count; ++i)
        requests.push_back ({ folder.getChildFile ("t" + juce::String (i) + ".wav").getFullPathName(), i + 1 });

    Formats formats;
    TrackAnalyser analyser;
    std::map<int, int> heardInTurn;   // turn -> answers heard in it
    std::map<juce::String, int> heardFor;
    analyser.analyseAsync (requests, formats.manager, [&] (const juce::String& path, const TrackAnalyser::Result& r) {
        ++heardInTurn[analyser.deliveryTurnsTaken()];
        ++heardFor[path];
        EXPECT_FALSE (r.readerOpened);
    });
    analyser.holdAnswers (true);
    // The worker answers them all without the message loop: the burst waits whole.
    for (int waits = 0; analyser.answersWaiting() < count && waits < test::safetyNetMs (30000); ++waits)
        juce::Thread::sleep (1);
    ASSERT_EQ (analyser.answersWaiting(), count);
    test::runMessageLoopFor (50);
    EXPECT_TRUE (heardFor.empty());   // held

    analyser.holdAnswers (false);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! analyser.isBusy(); }, 30000));
    EXPECT_EQ (analyser.answersWaiting(), 0);
    EXPECT_EQ (heardFor.size(), static_cast<size_t> (count));
    for (const auto& [path, times] : heardFor)
        EXPECT_EQ (times, 1) << path;
    EXPECT_GE (heardInTurn.size(), static_cast<size_t> ((count + perTurn - 1) / perTurn));
    for (const auto& [turn, heard] : heardInTurn)
        EXPECT_LE (heard, perTurn) << "turn " << turn;

    // Taken by hand, a part at a time, the oldest first.
    heardFor.clear();
    heardInTurn.clear();
    std::vector<TrackAnalyser::Request> again (requests.begin(), requests.begin() + perTurn + 3);
    for (auto& request : again)
        request.requestNumber += count;
    analyser.holdAnswers (true);
    analyser.analyseAsync (again, formats.manager, [&] (const juce::String& path, const TrackAnalyser::Result&) {
        ++heardFor[path];
    });
    for (int waits = 0; analyser.answersWaiting() < perTurn + 3 && waits < test::safetyNetMs (30000); ++waits)
        juce::Thread::sleep (1);
    analyser.holdAnswers (false);
    EXPECT_TRUE (analyser.deliverWaitingAnswers());   // more wait
    EXPECT_EQ (heardFor.size(), static_cast<size_t> (perTurn));
    EXPECT_EQ (heardFor.count (again.front().path), 1u);
    EXPECT_FALSE (analyser.deliverWaitingAnswers());
    EXPECT_EQ (heardFor.size(), static_cast<size_t> (perTurn + 3));
    EXPECT_FALSE (analyser.isBusy());
}
