/*
 * Carries the main audio device's choice between the settings file and the engine: startEngine
 * feeds what read finds into the engine, and save writes back what the engine really has open,
 * which may differ from what was asked for.
 */
#include "app/AudioDeviceSettings.h"

#include "platform/Notices.h"
#include "app/SettingsFile.h"

namespace AudioDeviceSettings
{
StoredAudioDevice read()
{
    StoredAudioDevice stored;
    const auto settings = SettingsFile::read();
    if (settings == nullptr)
        return stored;
    stored.outputName = SettingsFile::readText (settings.get(), "audioOutputDevice");
    // A missing key gives 0.0 here and 0 for the buffer size, so the engine must take zero as
    // "nothing stored", not as a rate.
    stored.sampleRate = SettingsFile::readDecimal (settings.get(), "audioSampleRate", 0.0);
    stored.bufferSize = SettingsFile::readInt (settings.get(), "audioBufferSize", 0);
    stored.type = SettingsFile::readText (settings.get(), "audioDeviceType");
    return stored;
}

void startEngine (AudioEngine& engine)
{
    engine.startAudio (read());
    if (engine.openAudioDevice().has_value())
        return;
    // A non-empty JACK problem replaces the plain "No JACK server is running" sentence, so the
    // performer reads the actual cause.
    const auto jack = engine.deviceManager.getJackProblem();
    tellPerformer ("No audio device",
                   "No audio output could be opened, so nothing will sound. "
                       + (jack.isNotEmpty() ? jack + ", and no ALSA device could be opened either."
                                            : juce::String ("No JACK server is running and no ALSA device could be opened."))
                       + " Start JACK or connect an audio interface, then choose it under SETTINGS, Audio, "
                         "\"Audio Device Settings...\".");
}

bool save (const AudioEngine& engine)
{
    const auto open = engine.openAudioDevice();
    // Having no device counts as success, and the choice stored earlier stays for the next start.
    if (! open.has_value())
        return true;
    return SettingsFile::writeKeepingOthers ([&] (juce::XmlElement& root) {
        // These four keys must match the ones read() asks for.
        root.setAttribute ("audioOutputDevice", open->outputName);
        root.setAttribute ("audioSampleRate", open->sampleRate);   // a whole rate is written "48000.0"
        root.setAttribute ("audioBufferSize", open->bufferSize);
        root.setAttribute ("audioDeviceType", open->type);
    });
}
}   // namespace AudioDeviceSettings
