#pragma once

#include <juce_core/juce_core.h>

// Audio files the benchmarks decode, made by the ffmpeg command line once per
// run in a folder of the run's own.
namespace bench
{
// `arguments` are everything between "ffmpeg -y" and the output file: the
// inputs and the codec's options. An empty File when ffmpeg fails.
inline juce::File encodedFile (const juce::String& name, const juce::StringArray& arguments)
{
    static const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = folder.getFile().getChildFile (name);
    if (file.existsAsFile())
        return file;
    juce::StringArray command { "ffmpeg", "-y", "-nostdin", "-loglevel", "error" };
    command.addArray (arguments);
    command.add (file.getFullPathName());
    juce::ChildProcess ffmpeg;
    if (! ffmpeg.start (command, 0) || ! ffmpeg.waitForProcessToFinish (120000) || ffmpeg.getExitCode() != 0)
        return {};
    return file;
}
}   // namespace bench
