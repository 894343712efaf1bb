#pragma once

#include "engine/StationTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PlayerPanelTransport;
class WaveformDisplay;

// Deck 1's radio face: on, RESTART and NEXT step through the stations and the
// title line and the waveform's radio screen show the station; off, the
// file's title again. The panel, its title label, its waveform, its transport
// row and the shown file name outlive this object.
// Message thread only.
class PlayerPanelRadio
{
public:
    struct Views
    {
        juce::Component& panel;
        juce::Label& title;
        std::unique_ptr<WaveformDisplay>& waveform;
        PlayerPanelTransport& transportRow;
    };

    // `fileName`: the name of the file the panel shows, for the title off the radio.
    PlayerPanelRadio (Views views, const juce::String& fileName);

    void setMode (bool radio, const juce::String& stationName, const juce::String& page, const juce::String& ticker);
    void showStationNotice (const juce::String& title, const juce::String& page, const juce::String& notice);
    void setLive (bool live);
    void setStations (const StationTable& table);
    // The status or track title on the radio screen; nothing changes in file mode.
    void setStationName (const juce::String& title);

    // The deck shows and plays the radio.
    bool on = false;
    juce::String stationPage, stationTicker;

private:
    // The face's members, tooltips and title line.
    void showFace (bool radio, const juce::String& title, const juce::String& page, const juce::String& ticker);

    Views views;
    const juce::String& fileName;
};
