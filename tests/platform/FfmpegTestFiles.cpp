#include "platform/FfmpegTestFiles.h"

#include "engine/PlayerRig.h"
#include "platform/FfmpegAudioFormat.h"

namespace test
{
bool runFfmpeg (const juce::StringArray& arguments)
{
    juce::StringArray command { "ffmpeg", "-y", "-nostdin", "-loglevel", "error" };
    command.addArray (arguments);
    juce::ChildProcess ffmpeg;
    return ffmpeg.start (command) && ffmpeg.waitForProcessToFinish (60000) && ffmpeg.getExitCode() == 0;
}

juce::File encodeFile (const juce::File& source, const juce::String& name, const juce::StringArray& codecArguments)
{
    const auto file = homeFile (name);
    juce::StringArray arguments { "-i", source.getFullPathName() };
    arguments.addArray (codecArguments);
    arguments.add (file.getFullPathName());
    return runFfmpeg (arguments) ? file : juce::File();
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

juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader)
{
    return readRange (reader, 0, static_cast<int> (reader.lengthInSamples));
}
} // namespace test
