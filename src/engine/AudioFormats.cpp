#include "engine/AudioFormats.h"

#include "platform/RegularFile.h"

namespace
{
// Beyond this range a header is damaged rather than unusual.
constexpr double minFileRateHz = 1000.0;
constexpr double maxFileRateHz = 768000.0;
// More channels than any music file carries. The framework's WAV and AIFF readers
// read through a fixed slice of 5760 bytes and never return when one frame is
// larger than that, which would hang the read-ahead thread and, through it, the
// next load on the message thread. 64 channels of 32 bits fit.
constexpr unsigned int maxFileChannels = 64;

// WAV and AIFF store every frame in the same number of bytes.
bool storesFixedSizeFrames (const juce::AudioFormatReader& reader)
{
    const auto name = reader.getFormatName();
    return name == "WAV file" || name == "AIFF file";
}

// The sample sizes those readers decode. A header claiming another (the AIFF
// reader takes any) makes frames of zero bytes, on which they divide by zero,
// or frames too large for their read slice.
bool hasReadableSampleSize (const juce::AudioFormatReader& reader)
{
    const auto bits = reader.bitsPerSample;
    return ! storesFixedSizeFrames (reader) || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Where the frames of a WAV or AIFF file begin, found by walking its chunks;
// -1 when there is no sound chunk.
juce::int64 findFirstFrameByte (const juce::File& file, bool bigEndian)
{
    juce::FileInputStream in (file);
    constexpr int fileHeaderBytes = 12;   // RIFF/FORM, size, WAVE/AIFF
    constexpr int chunkHeaderBytes = 8;   // id, size
    if (! in.openedOk() || ! in.setPosition (fileHeaderBytes))
        return -1;

    const auto soundChunk = bigEndian ? juce::String ("SSND") : juce::String ("data");
    while (in.getNumBytesRemaining() >= chunkHeaderBytes)
    {
        char id[5] = {};
        in.read (id, 4);
        const auto size = static_cast<juce::int64> (static_cast<juce::uint32> (bigEndian ? in.readIntBigEndian()
                                                                                          : in.readInt()));
        const auto body = in.getPosition();
        if (soundChunk == id)
            return bigEndian ? body + chunkHeaderBytes + static_cast<juce::uint32> (in.readIntBigEndian()) : body;
        if (! in.setPosition (body + size + (size & 1)))
            return -1;
    }
    return -1;
}

// A PCM header may claim frames that were never written (a cut copy, a crashed
// recorder, a hostile file); reading those would play silence for hours.
void limitLengthToFileSize (juce::AudioFormatReader& reader, const juce::File& file)
{
    if (! storesFixedSizeFrames (reader))
        return;

    const auto firstFrameByte = findFirstFrameByte (file, reader.getFormatName() == "AIFF file");
    const auto bytesPerFrame = static_cast<juce::int64> (reader.bitsPerSample / 8) * reader.numChannels;
    if (bytesPerFrame <= 0)
        return;
    if (firstFrameByte < 0)
    {
        reader.lengthInSamples = 0;   // no sound chunk where the header says one is
        return;
    }

    const auto framesInFile = juce::jmax (juce::int64 { 0 }, (file.getSize() - firstFrameByte) / bytesPerFrame);
    reader.lengthInSamples = juce::jmin (reader.lengthInSamples, framesInFile);
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager,
                                                              const juce::File& file)
{
    // Only regular files: a pipe named x.wav would hold the reading thread for good.
    if (! isRegularFile (file.getFullPathName()))
        return {};

    std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));
    if (reader == nullptr)
        return {};

    if (! hasReadableSampleSize (*reader))
        return {};
    limitLengthToFileSize (*reader, file);

    const auto rate = reader->sampleRate;
    if (reader->numChannels == 0 || reader->numChannels > maxFileChannels || ! std::isfinite (rate)
        || rate < minFileRateHz || rate > maxFileRateHz || reader->lengthInSamples <= 0)
        return {};

    return reader;
}
