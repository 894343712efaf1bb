#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The estimated tempo of an audio file for the echo's tempo sync, in beats per
// minute folded into 70..170; 0 when the file cannot be read, is too short (under
// 8 frames of 512 samples, or too short for two lags to compare) or has no beat
// (a steady tone, noise, silence, held chords, a pad, speech: its rises are not
// struck, or do not repeat).
// Any thread: it opens, reads and closes its own reader and shares nothing, so
// the deck's tempo detection runs it in the background. The manager must not be
// changed meanwhile.
double estimateFileTempo (const juce::File& file, juce::AudioFormatManager& formatManager);

// Tempo and musical key of playlist tracks, for the BPM and KEY columns.
//
// Any thread: analyse(); it reads the first 30 s of the reader it is given and
//   writes only the entry it is given.
// Message thread: construction, destruction, analyseAsync(), reserveRequests(),
//   cancel(), cancelAll(), isBusy(), holdAnswers(), answersWaiting(),
//   deliverWaitingAnswers(), deliveryTurnsTaken(); completions are called there too.
// One worker thread of its own reads and analyses the queued files one after
//   another, so the window and MIDI control never wait for a decode: first the
//   length of every queued file (a header read), then tempo and key, one file at
//   a time. The worker never touches the audio thread's data.
// Its answers wait in one queue; the message thread takes them at the ticks of
//   the frame clock, at most answersPerTurn a tick (LaterTurn), so a long list's
//   burst of answers (a hundred thousand header reads) never holds the window
//   for more than a frame.
class TrackAnalyser final
{
public:
    // What analysis writes into an entry; the names are the playlist entry's.
    struct Result
    {
        float bpm = 0.0f;                // 70..170; 0 when the music has no beat
        juce::String bpmText { "--" };   // the tempo as a whole number, "--" when none
        juce::String keyText { "--" };   // "C" .. "B", minor with "m" ("Am"); "--" when none
        int keyIndex = 0;                // 0..11 major keys C..B, 12..23 minor keys C..B
        bool analysed = false;           // false: only the two "--" texts mean anything
                                         // (true with bpm 0 and "--": a key but no beat)

        // From the file's header: whether a reader opened at all (false: not
        // audio this program reads) and the length; 0 when unknown.
        bool readerOpened = false;
        double lengthSeconds = 0.0;
        // What this result tells: the length alone (its two texts still "--"),
        // or tempo and key as well.
        enum class Stage
        {
            length,
            tempoAndKey
        };
        Stage stage = Stage::tempoAndKey;
        // The request's last result. One that wants tempo and key hears twice:
        // its length first, then the analysis.
        bool isLast = true;

        // Stores the result in a playlist entry (any type with the four fields):
        // a file that could not be analysed gets "--" in both texts and keeps
        // its tempo and key numbers.
        template <typename Entry>
        void writeInto (Entry& entry) const
        {
            entry.bpmText = bpmText;
            entry.keyText = keyText;
            if (analysed)
            {
                entry.bpm = bpm;
                entry.keyIndex = keyIndex;
            }
        }
    };

    using Completion = std::function<void (const Result&)>;

    // What a request asks for: the length alone (a file whose tempo and key are
    // known already), or the length and then tempo and key.
    enum class Want
    {
        lengthOnly,
        lengthAndAnalysis
    };

    struct Request
    {
        juce::String path;
        int requestNumber = 0;
        Want want = Want::lengthAndAnalysis;
    };
    // Hears the results of a batch of requests, each with its request's path.
    using BatchCompletion = std::function<void (const juce::String& path, const Result&)>;

    TrackAnalyser();
    // Drops every queued job and every result not yet delivered; a file being
    // read is abandoned. Returns once the worker has let go of its reader.
    ~TrackAnalyser();

    TrackAnalyser (const TrackAnalyser&) = delete;
    TrackAnalyser& operator= (const TrackAnalyser&) = delete;

    // Tempo and key of the reader's file into the entry (the playlist's entry,
    // or a Result). With no usable reader, or 1023 frames or fewer, both texts
    // become "--" and the numbers stay. Music without a beat gets its key, tempo
    // 0 and "--". The caller keeps the reader, which may be null.
    template <typename Entry>
    static void analyse (Entry& entry, juce::AudioFormatReader* reader)
    {
        measure (reader).writeInto (entry);
    }

    // The same, as a fresh result.
    static Result analyse (juce::AudioFormatReader* reader) { return measure (reader); }

    // Queues the file for the worker, which opens its own readers through the
    // manager (the manager must outlive this analyser and stay unchanged). The
    // results reach `completion` on the message thread: the length, then, when
    // asked and a reader opened, tempo and key as analyse() would have written
    // them; a file that is gone or unreadable by then gives "--".
    // A request stops being current when a later one for the same path is
    // queued (paths compare by pathKey: exactly, at their bytes, on Linux), or
    // when it is cancelled; a result that is no longer current is
    // dropped unheard.
    void analyseAsync (const juce::String& path, juce::AudioFormatManager& formatManager, int requestNumber,
                       Completion completion, Want want = Want::lengthAndAnalysis);

    // The same for many files at once, queued together (every length is read
    // before the first of them is analysed); one completion hears them all.
    void analyseAsync (const std::vector<Request>& requests, juce::AudioFormatManager& formatManager,
                       BatchCompletion completion);

    // Room for this many current requests, made now: a long list asked for a
    // part at a time then never has the requests already there rehashed (a
    // hundred thousand took a frame and more) when a part makes them outgrow it.
    void reserveRequests (size_t count);

    // The entry with this path left the list: its pending result is dropped.
    void cancel (const juce::String& path);
    // The list was cleared: every pending result is dropped. What a long list
    // queued is let go of on the worker's thread, not the caller's.
    void cancelAll();

    // True until the last current request has delivered its result.
    bool isBusy() const;

    // The most answers one frame hands to completions.
    static constexpr int answersPerTurn = 256;
    // While held, answers wait in the queue (the worker goes on reading): for an
    // owner that cannot place them cheaply for now. Released, they are taken
    // in the turns that follow.
    void holdAnswers (bool hold);
    // Answers the worker has made that no turn has taken yet.
    int answersWaiting() const;
    // One turn's part, now: the oldest waiting answers, at most answersPerTurn,
    // go to their completions (the turns that would have come still take the
    // rest). True while more wait. The delivery turns call it; so may a test.
    bool deliverWaitingAnswers();
    // Turns that have taken answers so far, this one included while its
    // completions run: a completion can tell which turn it was called in.
    int deliveryTurnsTaken() const noexcept;

private:
    struct Answer;
    struct Job;
    struct Shared;
    class Worker;

    // abandon, when given, is polled between reads; a set flag ends the read
    // early and the result is meaningless.
    static Result measure (juce::AudioFormatReader* reader, const std::atomic<bool>* abandon = nullptr);
    // The header facts alone: whether it opened, and the length.
    static Result measureLength (const juce::AudioFormatReader* reader);

    std::shared_ptr<Shared> shared;   // posted results hold it weakly
    std::unique_ptr<Worker> worker;

    JUCE_LEAK_DETECTOR (TrackAnalyser)
};
