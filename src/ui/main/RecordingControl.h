#pragma once

#include "controls/RadioController.h"
#include "app/RecordingController.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/MainMenuItems.h"
#include "ui/main/RecordingDialogs.h"

#include <functional>

// The REC control of the full-control face: REC's click, the "Save Recording As"
// chooser and the boxes that follow it (the format, the files of an earlier
// take), the recording clock beside REC, and the report of every take that ends
// or fails. The take itself is the core's (RecordingController); this object
// asks the questions, starts and stops it and says what happened.
//
// Message thread only. Answers of the chooser and the boxes come back later and
// do nothing once this object is gone.
class RecordingControl
{
public:
    // Works on `recording`, `radio` and the header's REC button and clock, which
    // outlive it. `dialogs` gives the window's chooser and boxes at each use
    // (tests put scripted ones in their place); null shows nothing.
    RecordingControl (RecordingController& recording, const RadioController& radio, HeaderBar& header,
                      std::function<RecordingDialogs*()> dialogs);

    // REC's tooltip and click.
    void connect();

    // REC's click, after its toggle changed. On: the "Save Recording As" chooser
    // (refused in radio mode and without a running device). Off: stops the
    // recording and reports what was saved.
    void toggle();
    // The chooser's result: the "Recording Format" box for the master, or the
    // stems started at once. An empty file switches REC off.
    void showFormatDialog (const juce::File& chosen);

    // The recording clock while a recording runs, every timer tick; a recorder
    // that failed is stopped and reported here.
    void updateDisplay();
    // Starting a station ends any recording (closes the files, REC off).
    void stopForRadio();
    // REC shows off, without a click.
    void switchOff();

    // 0 records the stereo master (one file or parts), 1 the three stems; the
    // SETTINGS menu writes it, a recording reads it when it starts.
    int mode = RecordingMode::stereoMix;

private:
    void formatDialogResult (int result, const juce::File& file, const juce::File& chosen);
    void confirmReplaceThenStart (const juce::File& file, const juce::File& chosen, bool split, bool stems);
    // The core's recording started, REC and the clock following; a refusal
    // switches REC off and says why.
    void start (const juce::File& file, bool split, bool stems);
    void stopAndReport();
    bool stopFailedRecording();
    void hideClock();
    // "Recording could not start" or "Recording stopped", with why and which file.
    void reportFailure (const RecorderStatus& status, const juce::String& droppedText);
    void showNoRunningDevice();
    void showBox (
        const RecordingDialogs::Box& box, std::function<void (int)> onResult = [] (int) {});
    bool recOn() const { return header.recButton.getToggleState(); }

    RecordingController& recording;
    const RadioController& radio;
    HeaderBar& header;
    std::function<RecordingDialogs*()> dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RecordingControl)
    JUCE_DECLARE_NON_COPYABLE (RecordingControl)
};
