#include "engine/SafeAudioFormat.h"

#include "engine/AudioFileLimits.h"
#include "engine/FlacHeader.h"
#include "engine/Mp3Header.h"
#include "engine/PcmFileLayout.h"
#include "engine/PcmFileReader.h"
#include "engine/SplicedInputStream.h"
#include "platform/FfmpegAudioFormat.h"
#include "platform/FfmpegAudioReader.h"

namespace
{
// More frames than any real file packs into a byte: ten minutes of digital
// silence take 2 frames a byte in MP3, 101 in AAC, 269 in FLAC, 369 in Vorbis,
// 1915 in mono FLAC with the largest blocks. A header claiming more is lying,
// and its length would size a pad's or a waveform's memory.
constexpr juce::int64 maxFramesPerFileByte = 2048;
// A file this small is read once, whole: the header checks and the decoder then
// read memory, and no probe, seek or second look reads the disk again.
constexpr juce::int64 wholeFileBytes = 1 << 20;

std::unique_ptr<juce::AudioFormat> makeInner (SafeAudioFormat::Kind kind)
{
    using Kind = SafeAudioFormat::Kind;
    switch (kind)
    {
        case Kind::wav: return std::make_unique<juce::WavAudioFormat>();
        case Kind::aiff: return std::make_unique<juce::AiffAudioFormat>();
        case Kind::flac: return std::make_unique<juce::FlacAudioFormat>();
        case Kind::oggVorbis: return std::make_unique<juce::OggVorbisAudioFormat>();
        case Kind::mp3: return std::make_unique<FfmpegAudioFormat> ("MP3 file", juce::StringArray { ".mp3" });
        case Kind::ffmpeg: break;
    }
    return std::make_unique<FfmpegAudioFormat>();
}

juce::String describeKind (SafeAudioFormat::Kind kind)
{
    using Kind = SafeAudioFormat::Kind;
    switch (kind)
    {
        case Kind::wav: return "a WAV file";
        case Kind::aiff: return "an AIFF file";
        case Kind::flac: return "a FLAC file";
        case Kind::oggVorbis: return "an Ogg Vorbis file";
        case Kind::mp3: return "an MP3 file";
        case Kind::ffmpeg: break;
    }
    return "an MPEG-4 or Windows Media audio file";
}

// What the header checks read through: the first few kilobytes in one read of the
// disk, and the length asked once, since a file's chunks or metadata blocks
// usually all lie there.
class HeaderReader final : public juce::BufferedInputStream
{
public:
    explicit HeaderReader (juce::InputStream& file)
        : juce::BufferedInputStream (file, headerReadBytes), length (file.getTotalLength())
    {
    }

    juce::int64 getTotalLength() override { return length; }

private:
    static constexpr int headerReadBytes = 4096;
    const juce::int64 length;
};

std::unique_ptr<juce::InputStream> readWhole (juce::InputStream& in)
{
    const auto total = in.getTotalLength();
    juce::MemoryBlock bytes;
    if (total < 0 || total > wholeFileBytes || ! in.setPosition (0)
        || static_cast<juce::int64> (in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (total))) != total)
        return {};
    return std::make_unique<juce::MemoryInputStream> (std::move (bytes));
}

// The checks every reader passes. The readers delete their stream; one refused
// after its open lets go of it first, so it stays the caller's.
std::unique_ptr<juce::AudioFormatReader> checked (std::unique_ptr<juce::AudioFormatReader> reader, juce::int64 fileBytes,
                                                  juce::String& whyNot)
{
    if ((whyNot = checkOpenedReader (*reader, fileBytes)).isEmpty())
        return reader;
    reader->input = nullptr;
    return {};
}
}   // namespace

juce::String checkOpenedReader (juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    if (const auto problem = audioFileLimits::checkChannelsAndRate (reader.numChannels, reader.sampleRate); problem.isNotEmpty())
        return problem;
    if (fileBytes > 0)
        reader.lengthInSamples = juce::jmin (reader.lengthInSamples, fileBytes * maxFramesPerFileByte);
    if (reader.lengthInSamples <= 0)
        return "it holds no audio";
    return {};
}

SafeAudioFormat::SafeAudioFormat (Kind k) : SafeAudioFormat (k, makeInner (k))
{
}

SafeAudioFormat::SafeAudioFormat (Kind k, std::unique_ptr<juce::AudioFormat> innerFormat)
    : juce::AudioFormat (innerFormat->getFormatName(), innerFormat->getFileExtensions()),
      kind (k),
      inner (std::move (innerFormat))
{
}

SafeAudioFormat::~SafeAudioFormat() = default;

std::unique_ptr<juce::AudioFormatReader> SafeAudioFormat::open (std::unique_ptr<juce::InputStream>& stream,
                                                                juce::String& whyNot)
{
    if (stream == nullptr)
    {
        whyNot = "it cannot be read";
        return {};
    }
    auto whole = readWhole (*stream);
    auto& source = whole != nullptr ? *whole : *stream;
    std::unique_ptr<juce::AudioFormatReader> reader;
    switch (kind)
    {
        case Kind::wav:
        case Kind::aiff: reader = openPcm (source, whyNot); break;
        case Kind::flac: reader = openFlac (source, whyNot); break;
        case Kind::oggVorbis: reader = openOggVorbis (source, whyNot); break;
        case Kind::mp3: reader = openMp3 (source, whyNot); break;
        case Kind::ffmpeg: reader = openWithInner (source, whyNot); break;
    }
    if (reader == nullptr)
        return {};
    if (whole != nullptr)
    {
        whole.release();   // the reader reads the copy; the file is closed
        stream.reset();
    }
    else
    {
        stream.release();   // the reader owns it now
    }
    return reader;
}

juce::AudioFormatReader* SafeAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    std::unique_ptr<juce::InputStream> stream (sourceStream);
    juce::String whyNot;
    auto reader = open (stream, whyNot);
    if (reader == nullptr && ! deleteStreamIfOpeningFails)
        stream.release();   // still the caller's
    return reader.release();
}

// The framework's reader sees the format chunk and the sound, spliced: its
// length is what the file holds, not what the header promised.
std::unique_ptr<juce::AudioFormatReader> SafeAudioFormat::openPcm (juce::InputStream& stream, juce::String& whyNot)
{
    HeaderReader headers (stream);
    const auto layout = pcmFileLayout::scan (headers, kind == Kind::wav ? pcmFileLayout::Kind::wav : pcmFileLayout::Kind::aiff,
                                             whyNot);
    if (! layout.has_value())
        return {};
    auto view = std::make_unique<SplicedInputStream> (layout->header, stream, layout->soundStart, layout->soundBytes);
    auto* spliced = view.get();
    std::unique_ptr<juce::AudioFormatReader> reader (inner->createReaderFor (spliced, false));
    if (reader == nullptr)
    {
        whyNot = "it is damaged";
        return {};
    }
    view.release();   // the reader owns the view; the view does not yet own the file
    reader->lengthInSamples = juce::jmin (reader->lengthInSamples, layout->soundBytes / layout->bytesPerFrame);
    if ((whyNot = checkOpenedReader (*reader, -1)).isNotEmpty())
        return {};
    spliced->adoptSource();
    return std::make_unique<PcmFileReader> (std::move (reader), *spliced, layout->bytesPerFrame);
}

std::unique_ptr<juce::AudioFormatReader> SafeAudioFormat::openFlac (juce::InputStream& stream, juce::String& whyNot)
{
    HeaderReader headers (stream);
    const auto header = flacHeader::scan (headers, whyNot);
    if (! header.has_value())
        return {};
    if (header->lengthInSamples <= 0)
    {
        whyNot = "its header does not say how long it is, and its frames do not show it either";
        return {};
    }
    return checked (FfmpegAudioReader::openDeferred (&stream, "flac",
                                                     { header->sampleRate, header->numChannels, header->lengthInSamples },
                                                     getFormatName()),
                    headers.getTotalLength(), whyNot);
}

std::unique_ptr<juce::AudioFormatReader> SafeAudioFormat::openOggVorbis (juce::InputStream& stream, juce::String& whyNot)
{
    std::unique_ptr<juce::AudioFormatReader> header (inner->createReaderFor (&stream, false));
    if (header == nullptr)
    {
        whyNot = "it is damaged or is not " + describeKind (kind);
        return {};
    }
    const FfmpegAudioReader::Facts facts { header->sampleRate, header->numChannels, header->lengthInSamples };
    header->input = nullptr;   // the framework's reader only read the header; FFmpeg takes the stream
    header.reset();
    return checked (FfmpegAudioReader::openDeferred (&stream, "ogg", facts, getFormatName()), stream.getTotalLength(), whyNot);
}

// FFmpeg decodes, once the start of the file has shown a run of MPEG audio
// frames: a stream it would have to hunt for in random bytes is refused.
std::unique_ptr<juce::AudioFormatReader> SafeAudioFormat::openMp3 (juce::InputStream& stream, juce::String& whyNot)
{
    const auto header = mp3Header::scan (stream, whyNot);
    if (! header.has_value())
        return {};
    auto reader = FfmpegAudioReader::openMpegAudio (&stream, header->countedSamples, header->trailingPadding, getFormatName());
    if (reader == nullptr)
    {
        whyNot = "it is damaged or is not " + describeKind (kind);
        return {};
    }
    return checked (std::move (reader), stream.getTotalLength(), whyNot);
}

std::unique_ptr<juce::AudioFormatReader> SafeAudioFormat::openWithInner (juce::InputStream& stream, juce::String& whyNot)
{
    std::unique_ptr<juce::AudioFormatReader> reader (inner->createReaderFor (&stream, false));
    if (reader == nullptr)
    {
        whyNot = "it is damaged or is not " + describeKind (kind);
        return {};
    }
    return checked (std::move (reader), stream.getTotalLength(), whyNot);
}
