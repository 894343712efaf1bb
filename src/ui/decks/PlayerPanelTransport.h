#pragma once

#include "controls/DeckControls.h"
#include "controls/DeckTransport.h"
#include "ui/decks/DeckFileLoading.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class WaveformDisplay;

// The deck's transport row and input buttons as a performer plays them: LOAD
// (its chooser in the deck's loading), PLAY, RESTART, CUE, NEXT, REWIND,
// CLEAR, the microphone and line buttons, click-to-seek and the spin gesture
// on the waveform. PLAY, CUE and seeks go to the deck's transport, the spin
// gesture and REWIND to the deck's controls; CLEAR and the other buttons
// leave through the reports given. The views, the reports and the radio
// flag belong to the deck panel, which outlives this object.
// Message thread only.
class PlayerPanelTransport
{
public:
    struct Views
    {
        juce::TextButton &load, &clear, &play, &restart, &cue, &next, &rewind;
        juce::TextButton &micOn, &micSet, &lineSet, &mute;
        // Built by the panel before wire().
        std::unique_ptr<WaveformDisplay>& waveform;
    };
    struct Reports
    {
        const std::function<void()>& onPreviousStation;
        // RESTART outside radio mode; unset, it takes the deck back to 0 s.
        const std::function<void()>& onRestart;
        const std::function<void()>& onLoadNext;
        const std::function<void (bool)>& onMicToggled;
        const std::function<void()>&onMicSettings, &onLineSettings;
        const std::function<void (bool)>& onMicMute;
        const std::function<bool()>&isMicEnabled, &isMicMuted;
    };

    // `radioMode`: the panel's say whether the deck shows the radio (RESTART
    // then steps back a station); `clearDeck` is what CLEAR does.
    PlayerPanelTransport (Views views, DeckTransport& transport, DeckControls& controls, DeckFileLoading& loading,
                          const bool& radioMode, Reports reports, std::function<void()> clearDeck);

    // LOAD, CLEAR, PLAY, RESTART, CUE and the input buttons, added to `owner` in that order.
    void build (juce::Component& owner);
    // NEXT and REWIND, added to `owner`.
    void buildNextAndRewind (juce::Component& owner);
    // The theme's colours on LOAD and CLEAR.
    void colour();
    // The buttons' and the waveform's handlers, once the waveform is built.
    void wire();

    // CUE as the transport holds it.
    void showCue();
    // RESTART's and NEXT's tooltips for the radio (stations) or a file (the track).
    void showRadioTips (bool radio);
    // REWIND pressed or released from code: as the mouse does it.
    void setRewind (bool held);
    // MIC ON and MUTE as the input says, when it is asked.
    void followMic();

private:
    Views views;
    DeckTransport& transport;
    DeckControls& controls;
    DeckFileLoading& loading;
    const bool& radioMode;
    Reports reports;
    std::function<void()> clearDeck;
};
