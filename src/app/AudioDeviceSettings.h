#pragma once

#include "engine/AudioEngine.h"

// The main device's keys of the settings file ("audioDeviceType",
// "audioOutputDevice", "audioSampleRate", "audioBufferSize"), and the engine's
// start from them. Message thread only.
namespace AudioDeviceSettings
{
// What the settings file stores; all empty without a readable file.
StoredAudioDevice read();
// Opens the engine's main device as the settings file says (AudioEngine::startAudio);
// when none opens (no JACK server, no ALSA device) the performer is told, since
// nothing will sound and the audio settings' boxes are empty.
void startEngine (AudioEngine& engine);
// Stores the engine's open device, keeping the file's other keys; writes nothing
// without one. False when the file could not be written (told by SettingsFile).
bool save (const AudioEngine& engine);
}   // namespace AudioDeviceSettings
