#pragma once

#include "app/HubCore.h"
#include "ui/main/PickerMenus.h"
#include "ui/main/SessionMenu.h"
#include "ui/main/SetupMenus.h"

// Every menu the face's header opens, with what they open: the menus that pick
// a cue device, a siren sound or slot, or a station; the SESSION menu with its
// choosers and questions; the SETTINGS, THEME and AUDIO menus with the audio
// settings window and the draw-style editor. One owner, so the window holds
// them as one member. Works on what its parts work on, which outlives it.
// Message thread only.
struct HeaderMenus
{
    HeaderMenus (juce::Component& face, HubCore& core, HeaderBar& header, std::unique_ptr<RecordingDialogs>& dialogs,
                 int& recordingMode)
        : pickers (core, header, dialogs),
          session (core.sessions, header, dialogs),
          setup (face, core, header, recordingMode)
    {
    }

    PickerMenus pickers;
    SessionMenu session;
    SetupMenus setup;

    JUCE_DECLARE_NON_COPYABLE (HeaderMenus)
};
