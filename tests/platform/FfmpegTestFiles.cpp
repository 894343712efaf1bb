/*
 * Makes test audio with the ffmpeg command line and reads audio back as float buffers. Encoding
 * and decoding both go through runFfmpeg, which blocks until the child process ends, and its false
 * becomes an empty file, string or buffer that callers must check for. Whole-file reads are range
 * reads from frame 0.
 */
#include "platform/FfmpegTestFiles.h"

#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"

namespace test
{
bool runFfmpeg (const juce::StringArray& arguments)
{
    // Niced, so a burst of encoding never starves the device tests running beside it.
    juce::StringArray command { "nice", "-n", "10", "ffmpeg", "-y", "-nostdin", "-loglevel", "error" };
    command.addArray (arguments);
    juce::ChildProcess ffmpeg;
    // No time limit: a niced encoder beside a loaded machine can take minutes, and
    // one that hangs is the watchdog's to end (it counts the encoder's CPU as the test's).
    return ffmpeg.start (command) && ffmpeg.waitForProcessToFinish (-1) && ffmpeg.getExitCode() == 0;
}

juce::File encodeFile (const juce::File& source, const juce::String& name, const juce::StringArray& codecArguments)
{
    const auto file = homeFile (name);
    juce::StringArray arguments { "-i", source.getFullPathName() };
    // Placed between input and output because ffmpeg applies options to the next file named.
    arguments.addArray (codecArguments);
    arguments.add (file.getFullPathName());
    return runFfmpeg (arguments) ? file : juce::File();
}

std::string mp3Bytes (double freqHz, double seconds, int rateHz, int channels)
{
    // The duration is not in the name, so a call differing only in seconds overwrites the earlier
    // file; the bytes returned before are unaffected.
    const auto file = homeFile ("sine-" + juce::String (freqHz) + "-" + juce::String (rateHz) + "-" + juce::String (channels) + ".mp3");
    const auto wave = "0.5*sin(2*PI*" + juce::String (freqHz) + "*t)";
    juce::StringArray perChannel;
    for (int ch = 0; ch < channels; ++ch)
        perChannel.add (wave);
    // aevalsrc takes one expression per channel, split by "|": two channels of a wave w give
    // "w|w", then the rate and duration.
    const auto source = "aevalsrc=" + perChannel.joinIntoString ("|") + ":s=" + juce::String (rateHz)
                        + ":d=" + juce::String (seconds);
    // With the Xing header and ID3v2 tag turned off, the file begins directly with audio frames.
    if (! runFfmpeg ({ "-f", "lavfi", "-i", source, "-c:a", "libmp3lame", "-b:a", "128k",
                       "-write_xing", "0", "-id3v2_version", "0", file.getFullPathName() }))
        return {};
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() == 0)
        return {};
    // The size is passed because MP3 data can hold zero bytes, where a plain C string would end.
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

std::unique_ptr<juce::AudioFormatReader> openWithProgramFormats (const juce::File& file)
{
    juce::AudioFormatManager manager;
    registerAudioFormats (manager);
    return std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
}

juce::AudioBuffer<float> readRange (juce::AudioFormatReader& reader, juce::int64 start, int numFrames)
{
    juce::AudioBuffer<float> out (static_cast<int> (reader.numChannels), numFrames);
    reader.read (&out, 0, numFrames, start, true, true);
    return out;
}

// The range must lie within `audio`; copyFrom does not shorten it.
juce::AudioBuffer<float> framesOf (const juce::AudioBuffer<float>& audio, int start, int numFrames)
{
    juce::AudioBuffer<float> out (audio.getNumChannels(), numFrames);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        out.copyFrom (ch, 0, audio, ch, start, numFrames);
    return out;
}

juce::AudioBuffer<float> decodeWithFfmpeg (const juce::File& file)
{
    // Named by the stem alone: "a.flac" and "a.mp3" both decode to "a-decoded.wav", the later
    // replacing the earlier.
    const auto out = homeFile (file.getFileNameWithoutExtension() + "-decoded.wav");
    if (! runFfmpeg ({ "-i", file.getFullPathName(), "-c:a", "pcm_f32le", out.getFullPathName() }))
        return {};
    juce::WavAudioFormat wav;
    // The reader takes over the released stream; `true` has the stream deleted if no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (out.createInputStream().release(), true));
    return reader != nullptr ? readAll (*reader) : juce::AudioBuffer<float>();
}

juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader)
{
    // The length is narrowed to int, so the file must hold fewer than 2^31 frames.
    return readRange (reader, 0, static_cast<int> (reader.lengthInSamples));
}
}   // namespace test
