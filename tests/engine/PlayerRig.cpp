/*
 * Writes audio files with known content, runs the file player offline and measures what comes out.
 * The writers put sample buffers into the home folder in several formats and report a failed write
 * as a test failure, still returning the file. A deck then pulls the player block by block,
 * waiting for its read-ahead before each one, and the measuring functions look at channel 0 of the
 * result.
 */
#include "engine/PlayerRig.h"

#include "platform/FfmpegTestFiles.h"

#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test
{
namespace
{
bool writeWith (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio,
                double rate, int bits, int quality = 0)
{
    // JUCE opens an existing file for appending, so an old one has to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), rate, static_cast<unsigned int> (audio.getNumChannels()), bits, {}, quality));
    if (writer == nullptr)
        return false;
    // The writer owns the stream only once it has been created. Releasing before the null check
    // would leak the stream on failure; not releasing at all would delete it twice.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Encodes by way of an intermediate WAV in the home folder; ffmpeg runs only if that was written.
bool writeMp3 (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto wav = homeFile ("mp3-source.wav");
    return writeWav (wav, audio, rate, 24)
           && runFfmpeg ({ "-i", wav.getFullPathName(), "-codec:a", "libmp3lame", "-b:a", "320k", file.getFullPathName() });
}
}   // namespace

juce::File homeFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
}

juce::AudioBuffer<float> toneFile (double freqHz, double seconds, float peak, double rate)
{
    return sine (freqHz, peak, static_cast<int> (seconds * rate), rate);
}

juce::File writeWavFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = homeFile (name);
    EXPECT_TRUE (writeWav (file, audio, rate, 24)) << name;
    return file;
}

juce::File writeAudioFile (const juce::String& kind, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = homeFile ("tone." + kind);
    // An unknown kind matches no branch and is reported as a failed write.
    bool ok = false;
    if (kind == "wav")
        ok = writeWav (file, audio, rate, 24);
    else if (kind == "aiff")
    {
        juce::AiffAudioFormat aiff;
        ok = writeWith (aiff, file, audio, rate, 24);
    }
    else if (kind == "flac")
    {
        juce::FlacAudioFormat flac;
        ok = writeWith (flac, file, audio, rate, 24);
    }
    else if (kind == "ogg")
    {
        juce::OggVorbisAudioFormat ogg;
        // The quality is an index into the format's options; the last one is the highest bit rate.
        ok = writeWith (ogg, file, audio, rate, 16, ogg.getQualityOptions().size() - 1);
    }
    else if (kind == "mp3")
        ok = writeMp3 (file, audio, rate);
    EXPECT_TRUE (ok) << "could not write " << kind;
    return file;
}

size_t chunkSizeOffset (const juce::MemoryBlock& riff, const char* id)
{
    const auto* bytes = static_cast<const char*> (riff.getData());
    // Starts after the 12-byte RIFF header and tries every byte position, stopping while an id and
    // its size field still fit. An id found at 36 gives 40.
    for (size_t i = 12; i + 8 <= riff.getSize(); ++i)
        if (std::memcmp (bytes + i, id, 4) == 0)
            return i + 4;
    ADD_FAILURE() << "no chunk " << id;
    // Cannot be mistaken for a hit, as the smallest real result is 16.
    return 0;
}

double measureFrequencyHz (const juce::AudioBuffer<float>& audio, int start, int numFrames, double rate)
{
    const auto* x = audio.getReadPointer (0);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = start + 1; i < start + numFrames; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // The straight line between the two samples places the crossing: from -0.1 to 0.3 it
            // lies 0.25 of a frame after the earlier one.
            const auto t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (crossings++ == 0)
                first = t;
            last = t;
        }
    }
    // n crossings span n - 1 periods: 45 crossings over 4400 frames at 44100 Hz give 44 * 44100 /
    // 4400 = 441 Hz. Fewer than two crossings give 0.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

float largestStep (const juce::AudioBuffer<float>& audio, int start, int numFrames)
{
    if (numFrames < 0)
        numFrames = audio.getNumSamples() - start;
    const auto* x = audio.getReadPointer (0);
    float step = 0.0f;
    // Begins one frame in, so the step into the range from the frame before it does not count.
    for (int i = start + 1; i < start + numFrames; ++i)
        step = std::max (step, std::abs (x[i] - x[i - 1]));
    return step;
}

bool waitForReadAhead (const AudioFilePlayer& player, int numFrames)
{
    return player.waitForReadAhead (safetyNetMs (1000), numFrames);
}

Deck::Deck (double rate, FrameClock& clock) : player (clock)
{
    player.prepareToPlay (defaultBlock, rate);
}

// The result of the wait is not used, so a block is rendered even when the wait gives up. The last
// block is cut to what is left: 1000 frames in blocks of 512 are 512 and 488.
void Deck::renderInto (juce::AudioBuffer<float>& out, int pumpMs, int blockSize)
{
    for (int start = 0; start < out.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, out.getNumSamples() - start);
        waitForReadAhead (player);
        player.renderDeckBlock (juce::AudioSourceChannelInfo (&out, start, n));
        if (pumpMs > 0)
            runMessageLoopFor (pumpMs);
    }
}

juce::AudioBuffer<float> Deck::render (int numFrames, int pumpMs, int numChannels)
{
    juce::AudioBuffer<float> out (numChannels, numFrames);
    out.clear();
    renderInto (out, pumpMs);
    return out;
}

bool Deck::start (const juce::File& file)
{
    if (! player.loadFile (file))
        return false;
    player.play();
    // This audio is thrown away, so the caller's first render begins four blocks into playback.
    render (defaultBlock * 4);
    return true;
}
}   // namespace test
