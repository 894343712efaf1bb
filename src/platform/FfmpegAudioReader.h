#pragma once

#include "platform/FfmpegHandles.h"
#include "platform/FfmpegLog.h"
#include "platform/FoundAudioEnd.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>
#include <memory>
#include <vector>

// One opened audio file: FFmpeg reads it through an AVIOContext over the JUCE
// input stream and decodes its best audio stream to float.
// Seeking is sample-accurate: a read that does not continue the last one seeks a
// little before its start and decodes forward, dropping what comes before it.
// Damage, frames that contradict the header (another rate; missing channels) and
// everything past the last decodable frame read as zeros; once a read has met
// the end of the file before the length, audioEndFound() says where it was.
// Any one thread at a time (the player's read-ahead or a loader thread).
class FfmpegAudioReader final : public juce::AudioFormatReader, public FoundAudioEnd
{
public:
    // A reader that owns the stream, or null (the stream then stays the caller's)
    // when it holds no container this reader knows, no audio stream, no decoder,
    // no channels or a rate outside 8000..768000 Hz.
    static std::unique_ptr<FfmpegAudioReader> open (juce::InputStream* source);

    // What the caller has read from the file's own header.
    struct Facts
    {
        double sampleRate = 0.0;
        unsigned int numChannels = 0;
        juce::int64 lengthInSamples = 0;
    };

    // A reader for a stream whose container (an FFmpeg demuxer name: "flac",
    // "ogg") and facts the caller has read from its header. FFmpeg opens the
    // stream at the first read, so this open costs nothing; the reader reports
    // the facts as given, and reads zeros when FFmpeg cannot open the stream.
    // Takes the stream.
    static std::unique_ptr<FfmpegAudioReader> openDeferred (juce::InputStream* source, const char* container,
                                                            const Facts& facts, const juce::String& name);

    // An MPEG audio stream (.mp3) the caller has found frames in, opened now.
    // Its length is what the decoder gives: the frames its tag counts, less the
    // encoder's delay at the start (FFmpeg's start time) and `trailingPadding`
    // samples at the end (from a LAME tag); in a file without such a tag, the
    // caller's `countedSamples` of its frames. Takes the stream on success; null
    // (the stream still the caller's) when FFmpeg finds no audio in it.
    static std::unique_ptr<FfmpegAudioReader> openMpegAudio (juce::InputStream* source, juce::int64 countedSamples,
                                                             juce::int64 trailingPadding, const juce::String& name);

    ~FfmpegAudioReader() override;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    juce::int64 audioEndFound() const noexcept override { return soundEnd < lengthInSamples ? soundEnd : -1; }

private:
    FfmpegAudioReader (juce::InputStream* source, const juce::String& name);

    bool openContainer (const AVInputFormat* container);
    bool openDecoder();
    bool openAudioStream();
    bool openAtFirstRead();
    juce::int64 findLength() const;
    juce::int64 findMpegAudioLength (juce::int64 trailingPadding) const;

    bool decodeNextFrame();
    bool receiveFrame();
    bool convertFrame();
    void seekTo (juce::int64 sample);
    juce::int64 toSamples (juce::int64 timestamp) const;
    void copyDecoded (int* const* destChannels, int numDestChannels, int destOffset, juce::int64 start, int count);

    ffmpeg::LogBudget logBudget;   // one line on the terminal for this file, however damaged
    ffmpeg::Io io;
    ffmpeg::Format format;
    ffmpeg::Codec codec;
    ffmpeg::Resampler converter;
    ffmpeg::Packet packet;
    ffmpeg::Frame frame;
    int streamIndex = -1;
    AVSampleFormat converterFormat = AV_SAMPLE_FMT_NONE;
    int converterChannels = 0;
    const AVInputFormat* deferredContainer = nullptr;   // opened at the first read
    bool decodable = true;                              // false: every read gives zeros

    juce::AudioBuffer<float> decoded;   // the last decoded frame, planar
    std::vector<uint8_t*> planes;       // decoded's channels, as the converter wants them
    juce::int64 decodedStart = 0;
    int decodedCount = 0;
    bool continuing = false;   // the next frame follows the decoded one
    bool drained = false;      // no more frames until the next seek
    bool inputEnded = false;   // the demuxer reached the end of the file since the last seek
    // Where the decodable audio ends, once decoding has reached the end of the file.
    juce::int64 soundEnd = std::numeric_limits<juce::int64>::max();

    JUCE_DECLARE_NON_COPYABLE (FfmpegAudioReader)
};
