#pragma once

#include "platform/Notices.h"
#include "controls/RadioController.h"
#include "engine/AudioEngine.h"

// What the performer is told when the main audio device goes away by itself (a
// JACK server stopped or killed) and when it is open again, beside what the
// engine does then: "Audio device lost" names the device, the decks that were
// playing and where they wait; "Audio device back" replaces it once the device
// is open again (and goes at the next loss). Deck 1's radio stops with the decks, so that nothing plays on
// by itself when the device returns: the performer starts the sound again.
//
// Message thread only. Takes the engine's onDeviceLost and onDeviceBack for its
// life.
class DeviceLossNotices final
{
public:
    static constexpr const char* lostTitle = "Audio device lost";
    static constexpr const char* backTitle = "Audio device back";

    DeviceLossNotices (AudioEngine& engine, RadioController& radio, Notices& notices);
    ~DeviceLossNotices();

private:
    void deviceLost (const AudioEngine::DeviceLoss& loss);
    void deviceBack();
    juce::String waitingDecks() const;
    void closeShown (const char* title);

    AudioEngine& engine;
    RadioController& radio;
    Notices& notices;
    juce::String device;                   // `JACK "system"`, while lost
    std::array<bool, 2> decksWaiting {};   // the decks that were playing
    bool radioStopped = false;

    JUCE_DECLARE_NON_COPYABLE (DeviceLossNotices)
};
