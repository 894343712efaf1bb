#pragma once

#include "ui/main/RecordingDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HeaderBar;
class HubCore;

// The face's menus that pick one thing: the cue output device, a siren sound
// or slot, and a radio station. Each is built with the state of the moment,
// shown asynchronously and handled when it comes back; an answer that arrives
// once this object is gone does nothing. Works on `core`'s engine, radio and
// siren slots, on `header`'s buttons and on whatever dialogs `dialogs` holds
// when a box is due (tests put scripted ones there); all outlive it.
// Message thread only.
class PickerMenus final
{
public:
    PickerMenus (HubCore& core, HeaderBar& header, std::unique_ptr<RecordingDialogs>& dialogs);
    ~PickerMenus();

    // The cue device menu under CUE DEV: one enabled, unticked item per output
    // device of the cue device manager, ids 1..n in the list's order. With
    // none, the "No Devices" box instead.
    void showCueDeviceMenu();
    static juce::PopupMenu buildCueDeviceMenu (const juce::StringArray& names);
    // The menu's result: item `itemId` (1-based) of the list the menu was built
    // from, so a list that changed meanwhile cannot shift the choice. Opens it
    // and names it on CUE DEV, or says "Could not open: …"; 0 and ids outside
    // the list do nothing.
    void openCueDevice (int itemId, const juce::StringArray& names);
    // CUE DEV's text for a device: whole up to 14 characters, else its first 12
    // characters and "..".
    static juce::String cueDeviceButtonText (const juce::String& name);

    // The siren slot menu at the mouse: the factory sounds in three sub-menus
    // (ids 100..162), then "Deck Slots" S1..S4 (ids 1..4). Empty, and not
    // shown, without the core's sirenSlotHost.
    void showSirenSlotMenu();
    juce::PopupMenu buildSirenSlotMenu() const;
    // 100..162 play that factory row, 1..4 recall that slot even when it is the
    // current one; anything else does nothing.
    void handleSirenSlotMenuResult (int id);

    // The station menu under RADIO, built afresh for each click: 1..3 the
    // stations (the current one ticked while a station plays), 9 "Stop Radio"
    // (only while one plays).
    void showRadioMenu();
    juce::PopupMenu buildRadioMenu() const;
    // 1..3 start that station, 9 stops the radio, anything else does nothing.
    void handleRadioMenuResult (int result);

private:
    HubCore& core;
    HeaderBar& header;
    std::unique_ptr<RecordingDialogs>& dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PickerMenus)
    JUCE_DECLARE_NON_COPYABLE (PickerMenus)
};
