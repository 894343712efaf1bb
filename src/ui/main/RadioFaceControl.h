#pragma once

#include "app/HubCore.h"
#include "ui/main/CompactFace.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/PickerMenus.h"
#include "ui/main/RadioDeckDisplay.h"
#include "ui/main/RecordingControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The RADIO control of the full-control face: the RADIO button (which only
// opens the station menu and lights while a station plays), what the core's
// radio tells of its starts, stops and failures, and deck 1's radio display:
// the station, its level and scope on every timer tick, the notice of a failed
// station, and the station again after a change of the deck view. The radio
// itself is the core's (RadioController).
//
// Works on `face` (repainted after each change), `core`, the header's RADIO
// button, the station menu, the REC control and the compact player, which all
// outlive it; the owner takes the core's radio listener back before it goes.
// Message thread only.
class RadioFaceControl final : private RadioController::Listener
{
public:
    RadioFaceControl (juce::Component& face, HubCore& core, HeaderBar& header, PickerMenus& pickers,
                      RecordingControl& recording, CompactFace& compact, RadioDeckDisplay* deck1Display);

    // RADIO's click, and this object made the core's radio listener.
    void connect();
    // Every timer tick in radio mode: the station display and the failover check.
    void updateDisplay();
    // Deck 1 shows the running station again (a view change lays its radio
    // screen out anew), or nothing of the radio at all outside radio mode.
    void showStationAfterViewChange();

    // Deck 1's radio face; null: the display steps are skipped (starting,
    // stopping and the failover still work). Tests put a recording display here.
    RadioDeckDisplay* deck1Display = nullptr;

private:
    // REC off before a start, the RADIO button and deck 1's face after it and
    // after a stop, the notice of a failed station.
    void radioStationStarting() override;
    void radioStationStarted (const Station& station) override;
    void radioStopped() override;
    void radioStationFailed (const Station& failed, const Station& next, double nowMs) override;
    void feed (RadioDeckDisplay& deck);

    juce::Component& face;
    HubCore& core;
    HeaderBar& header;
    PickerMenus& pickers;
    RecordingControl& recording;
    CompactFace& compact;

    JUCE_DECLARE_NON_COPYABLE (RadioFaceControl)
};
