#pragma once

#include "app/SessionController.h"
#include "ui/main/FaceParts.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class DrawerHost;
class HeaderBar;
class HeaderMenus;
class RecordingControl;

// The full-control face's part of a session and of the reset, for the core's
// sessions (SessionController::Face): the siren's four deck slots, the
// playlist and the vinyl-stop settings (with the radio station and the decks'
// filter step modes) written and read back; every panel, the cue mode and the
// echo's band buttons following the engine once a session is in; and the
// face's lists, header modes and panels back to their first launch on a reset.
// Also SESSION's and INIT's clicks, which open the session menu and its reset
// question. Each step keeps the order the sessions expect.
//
// Works on the face's parts, its header, menus, drawers, column, recording
// control and deck view, all of the window that owns it and takes the core's
// face back before they go.
// Message thread only.
class SessionFace final : public SessionController::Face
{
public:
    // The window's deck view: whether it shows one deck, and its layout for that.
    struct DeckView
    {
        bool& single;
        std::function<void()> apply;
    };

    SessionFace (FaceParts face, HeaderBar& header, HeaderMenus& menus, DrawerHost& drawers, ColumnState& column,
                 RecordingControl& recording, DeckView deckView);

    // SESSION and INIT wired to the session menu, and this object made the
    // core's sessions' face.
    void connect();

    // Every panel, the cue mode box and both decks' CUE follow the engine.
    void refreshPanelsFromEngine();


    std::vector<SessionSnapshot::Track> writeFaceSections (juce::XmlElement& document) override;
    void readFaceSections (const juce::XmlElement& document) override;
    void sessionApplied() override { refreshPanelsFromEngine(); }
    void resetFaceLists() override;
    void resetFace() override;

private:
    void readDeckSlots (const juce::XmlElement& section);
    void readPlaylistSection (const juce::XmlElement& section);
    void readVinylSettings (const juce::XmlElement& section);
    void resetHeaderModes();
    void resetPanels();

    FaceParts face;
    HeaderBar& header;
    HeaderMenus& menus;
    DrawerHost& drawers;
    ColumnState& column;
    RecordingControl& recording;
    DeckView deckView;

    JUCE_DECLARE_NON_COPYABLE (SessionFace)
};
