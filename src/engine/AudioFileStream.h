#pragma once

#include "platform/FoundAudioEnd.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <memory>

// Streams one opened audio file from disk into a ring that runs ahead of the play
// position, so the audio thread reads the file without touching the disk, taking a
// lock or waiting. Frames are counted at the file's own rate; a jump (seek) starts a
// new "epoch", and data read for an older epoch is never handed out.
// A file found shorter while it is read (truncated on disk as it plays: the
// reader says so, FoundAudioEnd) is as long as the audio it holds from then on:
// the stream ends there, or loops there, rather than playing silence.
//
// Message thread: constructor (registers with the read-ahead thread), destructor
//   (unregisters, waiting for a read in progress), setPositionFrames(), setLooping().
// Read-ahead thread: useTimeSlice().
// Audio thread: getCursor(), peek(), advance(), hasFinished(); lock- and wait-free.
// Any thread: getSampleRate(), getLengthFrames(), getPositionFrames(), isLooping(),
//   isReadAhead().
class AudioFileStream final : private juce::TimeSliceClient
{
public:
    // How far the ring reaches ahead of the play position.
    static constexpr int readAheadFrames = 32768;

    AudioFileStream (std::unique_ptr<juce::AudioFormatReader> reader, juce::TimeSliceThread& readAheadThread);
    ~AudioFileStream() override;

    // Unique for every stream made in this process, so a new stream is never
    // mistaken for an old one at the same address.
    std::uint64_t getSerial() const noexcept { return serial; }

    double getSampleRate() const noexcept { return sampleRate; }
    // What the file holds: the reader's length, less once a read has found less.
    juce::int64 getLengthFrames() const noexcept { return lengthFrames.load(); }

    // The play position in frames of the file (0..length).
    juce::int64 getPositionFrames() const noexcept;

    // Jumps to a frame of the file (clamped to 0..length); the audio thread hears the
    // new place as soon as the read-ahead thread has filled it.
    void setPositionFrames (juce::int64 frame);

    // Looping turned off past the first lap plays on to the end of the lap under way,
    // with no jump, so the deck never falls silent while the read-ahead catches up.
    bool isLooping() const noexcept { return looping.load(); }
    void setLooping (bool shouldLoop);

    // Where the audio thread stands: the epoch of the last jump and the frame, counted
    // on from the start through every lap of a loop.
    struct Cursor
    {
        std::uint32_t epoch = 0;
        juce::int64 frame = 0;
    };

    Cursor getCursor() const noexcept;

    // Copies numFrames frames from the cursor into two channels (a mono file fills
    // both), zeros past the end of a file that does not loop. False when the
    // read-ahead has not reached that far yet, or a jump made the cursor stale.
    bool peek (Cursor from, float* const* destination, int numFrames) const noexcept;

    // Moves the play position on by numFrames from `from`; false (and no move) when
    // a jump arrived meanwhile.
    bool advance (Cursor from, int numFrames) noexcept;

    // True when the next numFrames frames from the play position (or all up to the
    // end of a file that does not loop) are read ahead.
    bool isReadAhead (int numFrames) const noexcept;

    // True when the cursor is at or past the end of a file that does not loop.
    bool hasFinished (Cursor at) const noexcept;

private:
    int useTimeSlice() override;
    int fillNextChunk (Cursor consumer);
    void copyIntoRing (juce::int64 firstFrame, int numFrames);
    void takeFoundEnd (juce::int64 lapStart, juce::int64 chunkStart);

    static std::uint64_t pack (Cursor c) noexcept;
    static Cursor unpack (std::uint64_t word) noexcept;

    const std::uint64_t serial;
    std::unique_ptr<juce::AudioFormatReader> reader;
    FoundAudioEnd* const endFinder;   // the reader, when it can tell; null otherwise
    juce::TimeSliceThread& thread;
    const double sampleRate;
    // A lap's frames: the reader's length, shortened (only) when a read finds
    // the file holds less.
    std::atomic<juce::int64> lengthFrames;
    // Where the laps of that length start, counted as the cursor counts: 0, or
    // the start of the lap in which the length was shortened.
    std::atomic<juce::int64> lapOrigin { 0 };
    std::atomic<bool> looping { false };
    // Where the stream ends when it does not loop, counted as the cursor counts: the
    // end of the lap in which looping was last turned off (the length before that).
    // The lap origin and a whole number of lengths; it only grows, so a cursor taken
    // before a change never reads as finished early, but where the file turned out
    // to hold less.
    std::atomic<juce::int64> endFrame;
    // Held by whoever changes the length, origin and end together (the message
    // thread's jumps and loop changes, the read-ahead finding a shorter file);
    // never by the audio thread, which reads the end alone.
    juce::SpinLock shapeLock;

    juce::AudioBuffer<float> ring;
    float* ringChannels[2] {};        // taken once, so neither thread touches the buffer object
    juce::AudioBuffer<float> chunk;   // read-ahead thread only
    Cursor lastLook { ~0u, -1 };      // read-ahead thread only: the play position at its last look

    // Written by the audio thread (and by jumps): where playback stands.
    std::atomic<std::uint64_t> consumerState { 0 };
    // Written by the read-ahead thread: the ring holds valid frames up to here
    // for this epoch.
    std::atomic<std::uint64_t> producerState { 0 };

    // Read-ahead thread only.
    std::uint32_t fillEpoch = 0;
    juce::int64 fillFrame = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFileStream)
};
