#pragma once

#include "ui/look/KeptPictures.h"
#include "ui/main/HeaderLogo.h"
#include "ui/main/MainLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The full-control face's header: the strip with its shadow, the logo, the
// three group boxes and RADIO's box behind the buttons, the header's buttons,
// the cue-mode box and the recording clock. It styles its controls and places
// them where MainLayout says; what a click does is the owner's (each control's
// onClick / onChange). It sits at the owner's top-left corner, so its
// coordinates are the owner's. Clicks on its own surface go through to the
// owner.
// Message thread only.
class HeaderBar final : public juce::Component
{
public:
    HeaderBar();
    ~HeaderBar() override;

    // Construction steps, at the points of the owner's start-up where the
    // palette is the start theme's. PLAYLIST, MASTER, RADIO, AUDIO SETUP, THEME,
    // SESSION and INIT.
    void buildGroups();
    // The first group and the deck view (1 DECK lit).
    void buildModeButtons();
    // VINYL STOP MODE, lit.
    void buildVinylStopMode();
    // The cue-mode box (at "CUE OFF"), EXT IN and REC; `beforeClock` runs
    // between REC and the clock (REC's own wiring).
    void buildCueAndRecording (const std::function<void()>& beforeClock);

    // The strip covers the owner's top `headerHeight` rows and casts its shadow
    // a little below them: the header's bounds for an owner `width` wide.
    static juce::Rectangle<int> boundsFor (int width, int headerHeight);
    // The header's part of the layout's input: the clock and the widths of
    // SETTINGS, MIC and LINE at the row height.
    void describe (MainLayout::Input& in, int rowHeight) const;
    void layOut (const MainLayout::Header& header);

    void paint (juce::Graphics& g) override;
    // The pulsing REC and RADIO dots, drawn by the owner over everything (its
    // coordinates are the header's), and the areas a pulse repaints.
    void paintDots (juce::Graphics& g) const;
    bool recDotPulses() const;
    bool radioDotPulses() const;
    juce::Rectangle<int> recDotArea() const;
    juce::Rectangle<int> radioDotArea() const;

    // Whether radio mode is on: RADIO's box is filled then.
    std::function<bool()> isRadioOn;
    // The clock appeared or went: the third group makes room for it.
    std::function<void()> onClockShownChanged;

    juce::TextButton playlistButton { "PLAYLIST" }, masterButton { "MASTER" }, initButton { "INIT" };
    juce::TextButton settingsButton { "SETTINGS" }, midiLearnButton { "MIDI LEARN" }, keyAssignButton { "KEY ASSIGN" },
        micButton { "MIC" }, lineButton { "LINE" }, themeButton { "THEME" }, oneDeckButton { "1 DECK" },
        twoDecksButton { "2 DECKS" }, vinylStopModeButton { "VINYL STOP MODE" };
    // Cue routing: "CUE OFF" (1), "SPLIT L/R" (2), "EXT DEVICE" (3).
    juce::ComboBox cueModeBox;
    juce::TextButton cueDeviceButton { "CUE DEV" }, extInButton { "EXT IN" };
    // REC starts and stops the session recording; the clock beside it shows how long it runs.
    juce::TextButton recButton { "REC" };
    juce::Label recordClockLabel;
    // RADIO opens the station menu.
    juce::TextButton radioButton { "RADIO" }, audioSetupButton { "AUDIO SETUP" }, sessionButton { "SESSION" };

private:
    void addHeaderButton (juce::TextButton& button, const char* tooltip, bool toggles, bool headerFace);

    // The two parts of the embedded logo, scaled once.
    HeaderLogo logo;

    // The strip, the group boxes, RADIO's box and the logo change only with the
    // layout, the theme and the radio; the clock, the dots and a learn mode's
    // glowing buttons repaint over them many times a second: kept and copied.
    struct FaceShown
    {
        std::array<juce::Rectangle<int>, 8> bounds {};   // the header's, then the boxes' end buttons'
        bool radioOn = false;

        bool operator== (const FaceShown& other) const { return bounds == other.bounds && radioOn == other.radioOn; }
    };
    KeptLayer face;
    FaceShown faceDrawn;

    struct ClockWatcher final : juce::ComponentListener
    {
        explicit ClockWatcher (HeaderBar& owner);
        ~ClockWatcher() override;
        void componentVisibilityChanged (juce::Component&) override;
        HeaderBar& owner;
    };
    ClockWatcher clockWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
