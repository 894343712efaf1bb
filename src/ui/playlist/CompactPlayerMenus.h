#pragma once

#include "controls/PadController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class RadioStreamer;
class RecordingDialogs;

// The menus of the compact player's buttons: RADIO's stations, and a sample
// pad's load / clear / reveal / volume menu with its file chooser. Each menu is
// built, and its result handled, apart from showing it, so that a result can
// be given by item number. Answers that come after a menu or chooser closes
// are taken only while the player (which owns this) still stands.
// Message thread only.
class CompactPlayerMenus final
{
public:
    // `radioOn` and `radio` are deck 1's radio (read for the ticks), `pads`
    // the pads' controls; all outlive this, as does `player`, which the menus
    // and the player's own dialogs belong to.
    CompactPlayerMenus (const std::atomic<bool>& radioOn, const RadioStreamer& radio, PadController& pads, juce::Component& player);
    ~CompactPlayerMenus();

    // A station chosen (0, 1 or 2) and "Stop Radio"; either may be empty.
    std::function<void (int station)> onStationChosen;
    std::function<void()> onStopRadio;
    // The pad chooser and the file browser: the main component's dialogs when
    // this gives some (tests script them), else windows of the player's own.
    std::function<RecordingDialogs*()> dialogs;

    void showRadioMenu (juce::Component& radioButton);
    juce::PopupMenu buildRadioMenu() const;
    void handleRadioMenuResult (int result);

    // An empty pad opens the chooser at once.
    void showPadMenu (int pad, juce::Component& padButton);
    juce::PopupMenu buildPadMenu (int pad) const;
    // `path`: the pad's file when its menu opened.
    void handlePadMenuResult (int result, int pad, const juce::String& path);
    void chooseSampleForPad (int pad);

private:
    RecordingDialogs& padDialogs();

    const std::atomic<bool>& radioOn;
    const RadioStreamer& radio;
    PadController& pads;
    juce::Component& player;
    std::shared_ptr<RecordingDialogs> ownDialogs;   // shared: the type stays incomplete here

    JUCE_DECLARE_NON_COPYABLE (CompactPlayerMenus)
};
