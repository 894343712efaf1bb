#pragma once

#include "ui/main/RecordingDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HeaderBar;
class SessionController;

// The SESSION menu under its header button, its save and load choosers, the
// "Replace existing session?" question and the "Reset to Defaults?" question
// that INIT asks too. The sessions and the reset themselves are `sessions`'
// (SessionController), and so is telling a session that could not be written
// or read (Notices.h): it changes nothing it should not. Works on `sessions`, on
// `header`'s SESSION button and on whatever dialogs `dialogs` holds when one is
// due (tests put scripted ones there); all outlive it. An answer that arrives
// once this object is gone does nothing.
// Message thread only.
class SessionMenu final
{
public:
    SessionMenu (SessionController& sessions, HeaderBar& header, std::unique_ptr<RecordingDialogs>& dialogs);
    ~SessionMenu();

    // SESSION's click: the menu under the button, built from the recent list of
    // the moment, whose copy the result keeps.
    void showSessionMenu();
    // "SESSION" header, 1 "Save Session...", 2 "Load Session...", 4 "Load Last
    // Session" (enabled only when there is one), "Recent Sessions" with
    // 100 + i for each entry i of `recent` whose file exists (only when `recent`
    // is not empty), 3 "Reset to Defaults".
    static juce::PopupMenu buildSessionMenu (const juce::StringArray& recent, bool lastSessionExists);
    // 1 save dialog, 2 load dialog, 3 the reset question, 4 the last session and
    // 100 + i entry i of `recent` (told when its file has gone meanwhile).
    void handleSessionMenuResult (int id, const juce::StringArray& recent);
    // "Save Session" on the sessions folder and "Session <date time>.twh".
    void showSaveSessionDialog();
    // The chooser's answer: the name takes the "twh" extension; an existing file
    // is replaced only after "Replace existing session?". Empty: nothing.
    void saveChosenSession (const juce::File& chosen);
    static juce::File defaultSessionFile (juce::Time now);
    void showLoadSessionDialog();
    // INIT and "Reset to Defaults": the "Reset to Defaults?" box; Reset
    // Everything resets, Cancel does nothing.
    void confirmResetToDefaults();

private:
    SessionController& sessions;
    HeaderBar& header;
    std::unique_ptr<RecordingDialogs>& dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SessionMenu)
    JUCE_DECLARE_NON_COPYABLE (SessionMenu)
};
