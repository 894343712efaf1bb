#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// One kind of audio file behind the checks every open in the program passes, so
// a damaged or hostile file is refused with a reason, or plays (silence where
// it is damaged), and never crashes the program or stalls an open:
// - WAV and AIFF: the chunks are walked first (PcmFileLayout) and the
//   framework's reader is given only the format and sound chunks, so no metadata
//   chunk is ever parsed, however large it claims to be.
// - FLAC: the header is checked against the first frame (FlacHeader) and the
//   audio decoded by FFmpeg, opened at the first read; the framework's reader
//   trusts the header's channel count and reads past its buffers when the
//   frames hold fewer.
// - Ogg Vorbis: the framework's reader reads the header; FFmpeg decodes, since
//   the framework's reader assumes every chained stream has the first one's
//   channels.
// - MP3: the start of the file must hold a run of frames (Mp3Header), and
//   FFmpeg decodes; the framework's decoder is not built at all, since it
//   writes past its buffers on some intensity-stereo frames.
// - .m4a, .wma and their kin: FFmpegAudioFormat.
// Every reader then has to declare 1..64 channels, a rate of 1..768 kHz and a
// length no larger than its file can hold.
// Any thread: a format holds no state; each reader it makes is used by one
// thread at a time, like every reader.
class SafeAudioFormat final : public juce::AudioFormat
{
public:
    enum class Kind
    {
        wav,
        aiff,
        flac,
        oggVorbis,
        mp3,
        ffmpeg
    };

    explicit SafeAudioFormat (Kind kind);
    ~SafeAudioFormat() override;

    // A reader of the stream, or null and why it cannot be played (a clause such
    // as "it declares 0 channels"). On success the reader owns the stream and
    // `stream` is left empty; on failure it is left as it was.
    std::unique_ptr<juce::AudioFormatReader> open (std::unique_ptr<juce::InputStream>& stream, juce::String& whyNot);

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    juce::Array<int> getPossibleSampleRates() override { return inner->getPossibleSampleRates(); }
    juce::Array<int> getPossibleBitDepths() override { return inner->getPossibleBitDepths(); }
    bool canDoStereo() override { return inner->canDoStereo(); }
    bool canDoMono() override { return inner->canDoMono(); }
    bool isCompressed() override { return inner->isCompressed(); }
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double rate, unsigned int channels, int bits,
                                              const juce::StringPairArray& metadata, int quality) override
    {
        return inner->createWriterFor (stream, rate, channels, bits, metadata, quality);
    }
    using juce::AudioFormat::createWriterFor;

private:
    SafeAudioFormat (Kind kind, std::unique_ptr<juce::AudioFormat> innerFormat);

    std::unique_ptr<juce::AudioFormatReader> openPcm (juce::InputStream& stream, juce::String& whyNot);
    std::unique_ptr<juce::AudioFormatReader> openFlac (juce::InputStream& stream, juce::String& whyNot);
    std::unique_ptr<juce::AudioFormatReader> openOggVorbis (juce::InputStream& stream, juce::String& whyNot);
    std::unique_ptr<juce::AudioFormatReader> openMp3 (juce::InputStream& stream, juce::String& whyNot);
    std::unique_ptr<juce::AudioFormatReader> openWithInner (juce::InputStream& stream, juce::String& whyNot);

    const Kind kind;
    const std::unique_ptr<juce::AudioFormat> inner;   // the framework's or FFmpeg's format for this kind
};

// Why a reader cannot be played, or an empty string: too few or too many
// channels, an impossible rate, no frames. With fileBytes above 0, first caps a
// compressed file's length at what that many bytes can hold. Used for every
// reader the program opens.
juce::String checkOpenedReader (juce::AudioFormatReader& reader, juce::int64 fileBytes);
