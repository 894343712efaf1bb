#pragma once

#include "engine/AudioEngine.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/RadioDeckDisplay.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/CompactPlayerComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The root of the full-control face: owns the look-and-feel, the engine and the
// panels, and switches into and out of the compact player. So far it holds the
// engine, the header's RADIO and REC controls and the compact player; the panels
// join with their own work. Its 100 ms timer is the one place that polls the
// engine for the interface. Message thread only.
class MainComponent final : public juce::Component,
                            private juce::Timer
{
public:
    static constexpr int initialWidth = 1440, initialHeight = 800;

    // Installs the look-and-feel as the framework default and applies the start
    // theme from the settings file before anything else is built. The radio plays
    // from `stations` and times its failover with `millisecondClock` (tests give
    // their own; by default the built-in stations and the high-resolution counter).
    explicit MainComponent (StationTable stations = StationTable(),
                            std::function<double()> millisecondClock = {});
    // Stores the audio keys, clears the default look-and-feel, then the members
    // go: the compact player, the engine, last the look-and-feel.
    ~MainComponent() override;

    // true: the compact player (built on first use) covers everything;
    // false: the full-control layout returns. Ends by telling onCompactModeChanged.
    void setCompactMode (bool compact);
    bool compactMode = false;

    // The main window sets its geometry from this.
    std::function<void (bool compact)> onCompactModeChanged;

    void resized() override;

    // Header controls. RADIO opens the station menu; REC starts and stops the
    // session recording, and the clock beside it shows how long it runs.
    juce::TextButton radioButton { "RADIO" };
    juce::TextButton recButton { "REC" };
    juce::Label recordClockLabel;

    //==========================================================================
    // Radio (MainComponentRadio.cpp): the RADIO menu, starting and stopping a
    // station, and the switch to the next station when one fails.

    // Deck 1 plays a radio station; only starting and stopping the radio write it.
    bool radioMode = false;
    // The current station row, 0..2.
    int radioStationIndex = 0;

    // The RADIO button's click: the station menu under the button.
    void showRadioMenu();
    // Built afresh for each click: 1..3 the stations (the current one ticked while
    // a station plays), 9 "Stop Radio" (only while one plays).
    juce::PopupMenu buildRadioMenu() const;
    // 1..3 start that station, 9 stops the radio, anything else does nothing.
    void handleRadioMenuResult (int result);

    // Plays row `index` (clamped to 0..2) on deck 1 from "Connecting...", the
    // current station included. Stops every recording and both decks first.
    void startRadioStation (int index);
    // Leaves radio mode; returns at once, and is harmless when no station plays.
    void stopRadio();
    // Every timer tick in radio mode: gives a failed, silent or unreachable station
    // way to the next one after a notice of 6.5 s.
    void failOverStation();

    // Failover state, in milliseconds of the radio clock.
    double radioStartTime = 0.0;
    bool failoverPending = false;
    double failoverTime = 0.0;
    int failoverStation = 0;

    // Deck 1's radio face; null until deck 1's panel is given (the display steps
    // are then skipped; starting, stopping and the failover still work).
    RadioDeckDisplay* deck1RadioDisplay = nullptr;
    // End of the radio block.
    //==========================================================================

private:
    // Declared first, so it is built before and destroyed after everything it draws.
    RudovEzezareLookAndFeel lookAndFeel;

public:
    // Destroyed before the look-and-feel and after the panels declared below it.
    AudioEngine engine;
    // Empty until the first switch to the compact face.
    std::unique_ptr<CompactPlayerComponent> compactPlayer;

private:
    static constexpr int headerHeight = 40;
    void buildHeader();
    void resizeWindowForCompactPlayer (int height);

    // Every 100 ms, from the end of construction until the destructor starts:
    // deck actions flagged by the audio thread, then the recording, then the radio.
    void timerCallback() override;
    // The recording clock while a recording runs; a recorder that failed is
    // stopped and reported here (MainComponentRecordingStop.cpp).
    void updateRecordingDisplay();
    // The station display and the failover check while in radio mode (MainComponentRadio.cpp).
    void updateRadioDisplay();

    // Radio (MainComponentRadio.cpp).
    const StationTable radioStations;
    const std::function<double()> radioClockMs;
    RadioFailoverRule radioFailoverRule;
    void buildRadioButton();
    void stopDeckForRadio (AudioFilePlayer& player, TapeStop& tapeStop, std::atomic<bool>& vinylStopActive,
                           std::atomic<bool>& stopOnVinylEnd);
    void announceFailover (const Station& failed, const Station& next, double nowMs);
    void feedRadioDisplay (RadioDeckDisplay& deck);

    //==========================================================================
    // Recording: the REC button, its chooser and boxes, the clock
    // (MainComponentRecording.cpp, MainComponentRecordingStop.cpp).
public:
    // REC's click, after its toggle changed. On: the "Save Recording As" chooser
    // (refused in radio mode). Off: stops the recording and reports what was saved.
    void toggleRecording();
    // The chooser's result: the "Recording Format" box for the master, or the
    // stems started at once. An empty file switches REC off.
    void showRecordingFormatDialog (const juce::File& chosen);

    // 0 records the stereo master (one file or parts), 1 the three stems; the
    // SETTINGS menu writes it, a recording reads it when it starts.
    int recordingMode = 0;
    // The running recording: the chosen file (parts and stems take their names
    // from it), whether it is split into parts, whether it is the three stems.
    // Set when it starts; the path is emptied when it stops.
    juce::String recordingPath;
    bool recordingSplit = false;
    bool recordingStems = false;

    // The chooser and boxes; tests put scripted ones in their place.
    std::unique_ptr<RecordingDialogs> recordingDialogs;

private:
    void buildRecordingControl();
    void formatDialogResult (int result, const juce::File& file, const juce::File& chosen);
    void confirmReplaceThenStart (const juce::File& file, const juce::File& chosen, bool split, bool stems);
    void startRecording (const juce::File& file, bool split, bool stems);
    double currentDeviceRate();
    void switchRecOff();
    void stopRecordingAndReport();
    bool stopFailedRecording();
    void stopRecorders();
    void hideRecordingClock();
    // Starting a station ends any recording (closes the files, REC off).
    void stopRecordingForRadio();
    std::vector<SessionRecorder*> recordersInUse();
    static std::optional<RecorderStatus> failureOf (const std::vector<SessionRecorder*>& recorders);
    static juce::String droppedAudioText (const std::vector<SessionRecorder*>& recorders);
    // "Recording could not start" or "Recording stopped", with why and which file.
    void reportRecordingFailure (const RecorderStatus& status, const juce::String& droppedText);
    // End of the recording block.
    //==========================================================================

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
