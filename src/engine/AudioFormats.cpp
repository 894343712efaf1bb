#include "engine/AudioFormats.h"

#include "engine/SafeAudioFormat.h"
#include "platform/RegularFile.h"

namespace
{
// A manager filled elsewhere (tests use plain formats) still gets the checks of
// channels, rate and length; only the safe formats know how many frames a file
// of their kind can hold.
std::unique_ptr<juce::AudioFormatReader> openWith (juce::AudioFormat& format, std::unique_ptr<juce::InputStream>& stream,
                                                   juce::String& whyNot)
{
    if (auto* safe = dynamic_cast<SafeAudioFormat*> (&format))
        return safe->open (stream, whyNot);

    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.get(), false));
    if (reader == nullptr)
    {
        whyNot = "it is damaged or is not " + format.getFormatName();
        return {};
    }
    stream.release();
    if ((whyNot = checkOpenedReader (*reader, -1)).isNotEmpty())
        return {};
    return reader;
}

juce::String describeMissing (const juce::File& file)
{
    if (! file.exists())
        return "it is missing";
    if (file.isDirectory())
        return "it is a folder";
    if (file.getSize() == 0)
        return "it is empty";
    return {};
}
}   // namespace

void registerAudioFormats (juce::AudioFormatManager& manager)
{
    using Kind = SafeAudioFormat::Kind;
    manager.registerFormat (new SafeAudioFormat (Kind::wav), true);
    for (const auto kind : { Kind::aiff, Kind::flac, Kind::oggVorbis, Kind::mp3, Kind::ffmpeg })
        manager.registerFormat (new SafeAudioFormat (kind), false);
}

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager, const juce::File& file,
                                                              juce::String& whyNot)
{
    whyNot = {};
    // Only regular files: a pipe named x.wav would hold the reading thread for good.
    if (file.exists() && ! file.isDirectory() && ! isRegularFile (file.getFullPathName()))
    {
        whyNot = "it is not an ordinary file";
        return {};
    }
    for (auto* format : manager)
    {
        if (! format->canHandleFile (file))
            continue;
        std::unique_ptr<juce::InputStream> stream = file.createInputStream();
        if (stream == nullptr)
        {
            whyNot = "it cannot be read";
            break;
        }
        juce::String why;
        if (auto reader = openWith (*format, stream, why))
            return reader;
        if (whyNot.isEmpty())
            whyNot = why;
    }
    // Asked only now: a file that opens pays for no extra look at the disk.
    if (const auto missing = describeMissing (file); missing.isNotEmpty())
        whyNot = missing;
    else if (whyNot.isEmpty())
        whyNot = "it is not a kind of audio file this program reads";
    return {};
}

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& manager, const juce::File& file)
{
    juce::String ignored;
    return openAudioFileReader (manager, file, ignored);
}
