#pragma once

#include "controls/DeckControls.h"
#include "controls/DeckTransport.h"
#include "controls/DelayControls.h"
#include "platform/FrameClock.h"
#include "ui/decks/DeckDubButtons.h"
#include "ui/decks/DeckFileLoading.h"
#include "ui/decks/DeckFilterControls.h"
#include "ui/decks/DeckPadButton.h"
#include "ui/decks/DeckHoldButtons.h"
#include "ui/decks/DeckLevelControls.h"
#include "ui/decks/DeckLimLamp.h"
#include "ui/decks/DeckPadRow.h"
#include "ui/decks/DeckPhaserControls.h"
#include "ui/decks/DeckSendControls.h"
#include "ui/decks/DeckSirenFlash.h"
#include "ui/decks/DeckSirenSlots.h"
#include "ui/decks/PlayerPanelDrops.h"
#include "ui/decks/PlayerPanelFace.h"
#include "ui/decks/PlayerPanelLabels.h"
#include "ui/decks/PlayerPanelLearn.h"
#include "ui/decks/PlayerPanelRadio.h"
#include "ui/decks/PlayerPanelTitle.h"
#include "ui/decks/PlayerPanelTransport.h"
#include "ui/look/VisibleInTree.h"
#include "ui/decks/PlayerPanelLayout.h"
#include "ui/look/DeckThumbnail.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/VUMeter.h"
#include "ui/look/WaveformDisplay.h"
#include "ui/main/RadioDeckDisplay.h"
#include "ui/main/RecordingDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AudioFilePlayer;
class PadController;

// One deck of the full-control face: transport, waveform and title line, level
// meter, volume and trim, pitch fader, filter and phaser, echo and reverb sends,
// the dub gestures, four siren slot buttons, eight pad buttons with their level
// knobs and the LIM lamp. A view of the deck's control objects: its knobs and
// buttons call the deck's controls, its transport and the main echo's
// controls, and show what those tell; the deck's player is read for what only
// it knows (where it stands, its levels, its file). Every other outward action
// leaves through the callback members below, which the main component fills;
// the panel holds no pointer to it. A panel made with a title containing "1" is
// deck 1 (the "d1_" ids and deck 1's engine fields), any other is deck 2.
//
// Controls a layout does not show keep zero size rather than being hidden, so
// menus, MIDI targets and learn-by-click can still drive them.
// Message thread only: construction, destruction, mouse routing, layout, paint,
// the timer and every operation. The engine blocks are borrowed and outlive it.
class PlayerPanel final : public juce::Component,
                          public juce::FileDragAndDropTarget,
                          public juce::DragAndDropTarget,
                          public RadioDeckDisplay,
                          private DeckControls::Listener,
                          private DeckTransport::Listener,
                          private DelayControls::Listener,
                          private FrameTimer
{
public:
    // One of the deck's eight pad buttons (DeckPadButton.h).
    using SamplePadButton = DeckPadButton;

    // The deck's file player and title ("DECK 1" / "DECK 2"), and the control
    // objects the panel's knobs and buttons call and whose state it shows: the
    // deck's controls (VOLUME, TRIM, the filter, the sends, the phaser, pitch
    // and REWIND), the main echo's controls (the delay knob and L / M / H) and
    // the deck's transport. It listens to all three until it goes.
    PlayerPanel (AudioFilePlayer& player, const juce::String& title, DeckControls& controls, DelayControls& echo,
                 DeckTransport& transport);
    ~PlayerPanel() override;

    //==========================================================================
    // Layout (PlayerPanelLayout.cpp) and painting (PlayerPanelPaint.cpp).
    void paint (juce::Graphics& g) override;
    // The pad drop highlight and the siren slot flash, over the children.
    void paintOverChildren (juce::Graphics& g) override;
    // What the panel's opaque ground covers whole, in its own coordinates (empty
    // while it is hidden or see-through): nothing behind it shows there.
    juce::RectangleList<int> groundCover() const;
    // Below 20 x 20 the children keep their bounds.
    void resized() override;
    // A new theme: the colours the panel took from the palette, taken again.
    void lookAndFeelChanged() override;

    // The controls no layout shows: zero size at every size, alive for menus,
    // MIDI and learn-by-click.
    std::vector<juce::Component*> alwaysZeroSize();

    // A left press in masterArea goes to onMasterAreaClicked alone; every other
    // press on the panel, REWIND or a siren slot first tells onPanelClicked.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Drops on the deck (PlayerPanelDrops.h): audio files from the desktop and
    // playlist rows ("PlaylistRow:<index>:<path>"). The first usable file goes to
    // onLoadRequested (or is loaded here, asking first while the deck plays), the
    // further ones to onFilesForPlaylist; a drop on a pad button goes to that pad.
    bool isInterestedInFileDrag (const juce::StringArray& files) override
    {
        return PlayerPanelDrops::isInterestedInFileDrag (files);
    }
    void fileDragEnter (const juce::StringArray&, int x, int y) override { drops.fileDragEnter (x, y); }
    void fileDragMove (const juce::StringArray&, int x, int y) override { drops.fileDragMove (x, y); }
    void fileDragExit (const juce::StringArray&) override { drops.fileDragExit(); }
    void filesDropped (const juce::StringArray& files, int x, int y) override { drops.filesDropped (files, x, y); }
    bool isInterestedInDragSource (const SourceDetails& details) override
    {
        return PlayerPanelDrops::isInterestedInDragSource (details.description.toString());
    }
    void itemDragEnter (const SourceDetails&) override { drops.itemDragEnter(); }
    void itemDragExit (const SourceDetails&) override { drops.itemDragExit(); }
    void itemDropped (const SourceDetails& details) override { drops.itemDropped (details.description.toString()); }
    // A file drag is over the pad section or over one of the pad buttons.
    bool isDropHighlightActive() const { return drops.isHighlightActive(); }

    //==========================================================================
    // Deck 1's radio face (RadioDeckDisplay, PlayerPanelRadio.h).
    // On: RESTART and NEXT step through the stations, the title line and the
    // waveform's radio screen show the station. Off: the file's title again.
    void setRadioMode (bool on, const juce::String& stationName, const juce::String& page,
                       const juce::String& ticker) override
    {
        radio.setMode (on, stationName, page, ticker);
    }
    void showStationNotice (const juce::String& title, const juce::String& page, const juce::String& notice) override
    {
        radio.showStationNotice (title, page, notice);
    }
    void setRadioLive (bool live) override { radio.setLive (live); }
    // The stations whose first support page stands in for a station without one.
    void setStations (const StationTable& table) { radio.setStations (table); }
    // The status or track title on the radio screen; nothing changes in file mode.
    void setStationName (const juce::String& title) override { radio.setStationName (title); }
    bool isInRadioMode() const override { return radio.on; }
    void setRadioLevel (float level) override { radioLevel = level; }
    // The waveform display draws no scope: nothing to keep.
    void addRadioScope (const std::array<float, scopeSize>&) override {}

    //==========================================================================
    // The deck's sound: the filter, the phaser, pitch, volume, trim and pad
    // levels (DeckFilterControls.h, DeckPhaserControls.h, DeckLevelControls.h);
    // mirrors and reset (PlayerPanelSync.cpp).

    // What the filter knob at `knobPosition` (-1..1) means under the controls'
    // LP, HP and STEP.
    FilterSetting computeFilterSetting (double knobPosition) const { return controls.settingAt (knobPosition); }
    // Where the knob runs the filter at `cutoffHz` under the controls' LP or HP
    // lock (with STEP, the nearest detent); the centre in morph.
    double knobPositionFor (float cutoffHz) const { return controls.knobPositionFor (cutoffHz); }
    // The deck's controls as the panel's knobs and buttons show them: set
    // without notifications, so nothing echoes into the engine. The controls
    // call it at every change; a knob already at its value is not touched.
    void showControls();
    // PHASE pressed or released from code: the same as the button.
    void setPhase (bool held) { phaser.setPhase (held); }
    // Shows PHASER as the engine now holds it; no callback, no engine write.
    void setPhaserOn (bool on) { phaser.setPhaserOn (on); }
    // Shows the phaser's sweep rate (Hz) on its knob; no callback, no engine write.
    void setPhaserRate (float hz) { phaser.setPhaserRate (hz); }
    // Every engine-held value of the deck back into the controls: the deck's
    // controls read the engine again (a running filter puts the knob where it
    // runs that cutoff and lights ON) and the panel shows the rest without
    // notifications or engine writes; the send switches follow their flags.
    // Out-of-range values show clamped, non-finite ones as the control's default.
    void syncFromEngine();
    // The deck to its first-start sound (the controls' resetDeck, looping off),
    // then syncFromEngine. The transport is the caller's.
    void resetDeck();
    // The eight pad buttons show the pads' names and levels; nothing before
    // `pads` is set.
    void refreshPadNames() { padRow.refreshNames(); }

    // Sends, echo and dub gestures, siren slots (DeckSendControls.h,
    // DeckDubButtons.h, DeckSirenSlots.h, DeckSirenFlash.h, PlayerPanelLearn.h).

    // The control that stands for a per-deck target, by the part of its id after
    // "d1_" / "d2_" (exact, case-sensitive): knobs as their whole KnobComponent;
    // none for any other suffix.
    juce::Component* findControlForParam (const juce::String& suffix) { return learn.controlFor (suffix); }
    // The delay knob shows and sweeps the echo's time (TIME) or shows and sets
    // its feedback, as the echo's controls say this deck sweeps; only shown
    // here (the knob's range, readout, title and target), nothing written.
    void showDelayKnobMode (bool timeMode);

    // Gesture operations: the control shows the state without its own
    // notification, then the outward callback runs as for a press.
    void setThrow (bool held) { dubButtons.setThrow (held); }
    void setDubIt (bool on) { dubButtons.setDubIt (on); }
    // DUB IT and THROW as the core's gestures hold them, without their
    // callbacks (the delay knob's TIME follows the echo's controls).
    void showDubIt (bool on) { dubButtons.showDubIt (on); }
    void showThrow (bool held) { dubButtons.showThrow (held); }
    // Slot 0..3 lights S1..S4; any slot value is reported down or up.
    void setSirenSlotHeld (int slot, bool held) { sirenSlots.setHeld (slot, held); }
    // The slot held now lit (-1: none), the others dark; nothing is reported.
    void showSirenSlotHeld (int slot) { sirenSlots.showHeld (slot); }

    // Mirror operations: show what the control objects or the caller hold; no
    // callback, no engine write.
    void refreshDelayKnob() { sends.refreshDelayKnob(); }
    // Every knob that shows a value shared with others (the echo's feedback or
    // time, the phaser's rate) takes the value its object holds; the deck timer
    // does this at every tick, so a change from the other deck, the delay
    // panel, a controller, a session or a reset shows within one. A knob in
    // the performer's hand is left alone.
    void followEngineKnobs();
    // The pad bus as its controls hold it: VOLUME, this deck's echo send knob
    // and DELAY (the knob dims while DELAY is off). A knob in the performer's
    // hand is left alone.
    void showPadBus (float volume, float delayLevel, bool delayOn) { levels.showPadBus (volume, delayLevel, delayOn); }
    void setEchoBands (bool low, bool mid, bool high) { sends.setEchoBands (low, mid, high); }
    // Highlights slot 0..3 for 1100 ms, replacing any flash; other values are ignored.
    void flashSirenSlot (int slot) { sirenFlash.flash (slot); }

    // The right-click store menu of slot 0..3, and what its result does (1
    // stores the slot, anything else nothing).
    static juce::PopupMenu buildSirenSlotMenu (int slot) { return DeckSirenSlots::buildMenu (slot); }
    void handleSirenSlotMenuResult (int slot, int result) { sirenSlots.handleMenuResult (slot, result); }

    // Transport and loading (PlayerPanelTransport.h, PlayerPanelShown.cpp).

    // The one way this panel loads a file into its deck (DeckFileLoading.h):
    // opened in the background; only the latest load's success shows the name
    // and tells onFileLoaded.
    void loadFileAsync (const juce::File& file) { fileLoading.load (file); }
    // LOAD's chooser, and what it chose: an existing file loads at once, or after
    // "Load New Track?" while the deck plays.
    void showLoadChooser() { fileLoading.showChooser(); }
    void handleChosenFile (const juce::File& file) { fileLoading.handleChosenFile (file); }
    // Shows a file the deck has loaded by any route: its name (extension kept)
    // on the title line, and the waveform's colour analysis restarted.
    void showLoadedFile (const juce::String& path) { titleLine.showFile (path); }
    // The same, only outside radio mode, for an existing file, and when the
    // name differs from the shown one or the waveform has no analysis yet.
    void showLoadedFileIfChanged (const juce::String& path)
    {
        if (! radio.on)
            titleLine.showFileIfChanged (path);
    }
    // REWIND pressed or released from code: as the mouse does it.
    void setRewind (bool held) { transportRow.setRewind (held); }
    // The player neither stopped nor paused, and its transport running.
    bool isDeckPlaying() const;
    // The boxes and the chooser in use now (the main component hands its own,
    // which tests replace). Unset or null: LOAD and the panel's own question do nothing.
    std::function<RecordingDialogs*()> dialogs;

    //==========================================================================
    // The deck timer (PlayerPanelTimer.cpp): every 33 ms the panel follows what
    // others change without telling it. Public so tests and benchmarks can drive
    // a tick themselves.
    void tick();

    //==========================================================================
    // Members, in the order they are built.

    // A left click in the master area (the LIM lamp box).
    std::function<void()> onMasterAreaClicked;
    // Now for the drop highlights' staleness and the siren slot flash, in
    // millisecond-counter units; tests hold it still.
    std::function<juce::uint32()> panelClock { [] { return juce::Time::getMillisecondCounter(); } };
    // The knobs have taken their first dimmed and lit looks (50 ms after construction).
    bool initialLooksApplied = false;

    // Outward actions, filled by the main component; an empty one is skipped.
    std::function<void (const juce::File&)> onFileLoaded, onLoadRequested;
    std::function<void (juce::StringArray&)> onFilesForPlaylist;
    std::function<void()> onPanelClicked;
    std::function<void (bool)> onSampleDelaySendToggled;
    std::function<void()> onLoadNext, onPreviousStation;
    // RESTART outside radio mode; unset, it takes the deck back to 0 s.
    std::function<void()> onRestart;
    std::function<void (int slot)> onSirenSlotDown, onSirenSlotUp, onSirenSlotStore;
    std::function<void (int pad)> onPadTriggered;
    std::function<void (float)> onSampleVolumeChanged, onSampleDelaySendChanged;
    std::function<void (bool)> onKillToggled, onThrow, onPhaserToggled;
    std::function<void (bool)> onPhase;
    std::function<void (float hz)> onPhaserAmountChanged;
    std::function<void (bool)> onDubIt, onDubGesture;
    std::function<void (float)> onRadioVolumeChanged;
    // The meter's levels; the player's own levels when either is empty.
    std::function<float()> levelSourceL, levelSourceR;
    // The rate (Hz) of this deck's phaser, which the phaser knob shows; the
    // knob keeps its own value while this is empty.
    std::function<float()> phaserRateSource;
    std::function<void (bool)> onMicToggled;
    std::function<void()> onMicSettings, onLineSettings;
    std::function<void (bool)> onMicMute;
    std::function<bool()> isMicEnabled, isMicMuted;
    std::function<void (int pad)> onPadLoadRequested;
    std::function<void (int pad, juce::File)> onPadFileDropped;
    std::function<void (int pad)> onPadCleared;

    // Written by the main timer: the limiter takes more than 0.5 % (lights the
    // LIM lamp) / 7 % of the gain. Sets both and repaints the lamp (its glow and
    // its caption), when they changed.
    void showLimiter (bool lit, bool hot);
    // Where the lamp draws, lit or dark.
    juce::Rectangle<int> limLampArea() const { return limLamp.area(); }
    // The radio level the main timer writes, for the meter in radio mode.
    float radioLevel = 0.0f;

    AudioFilePlayer& player;
    // "DECK 1" / "DECK 2": also the title line's prefix.
    const juce::String deckId;

    // Computed by resized, drawn by paint; empty until the first layout.
    juce::Rectangle<int> padSectionArea, sirenArea, sendsArea;
    std::array<int, 3> transportDividerX {};
    juce::Rectangle<int> transportRowArea, filterArea, pitchColumnArea, meterArea, masterArea;
    // The LIM lamp in masterArea (DeckLimLamp.h).
    DeckLimLamp limLamp { masterArea };

    // The deck's own overview of its file; the waveform is drawn from it.
    DeckThumbnail thumbnail;
    std::unique_ptr<WaveformDisplay> waveformDisplay;

    juce::TextButton loadButton { "LOAD" }, clearButton { "CLEAR" }, playButton { "PLAY" }, restartButton { "RESTART" };
    // Never shown: its state only mirrors the player's looping.
    juce::TextButton loopButton;
    juce::TextButton cueButton { "CUE" }, micOnButton { "MIC ON" }, micSetButton { "MIC SET" },
        lineSetButton { "LINE SET" }, muteButton { "MUTE" };
    juce::Slider volumeSlider;
    std::unique_ptr<KnobComponent> trimKnob;
    juce::Label trimTitleLabel, trimValueLabel, volumeTitleLabel, volumeValueLabel;
    juce::Label remainingTimeLabel, elapsedTimeLabel, fileNameLabel;
    VUMeter vuMeter;

    juce::TextButton delaySendButton { "DELAY" }, reverbSendButton { "REVERB" };
    std::unique_ptr<KnobComponent> delaySendKnob, reverbSendKnob;
    // Never added to the panel.
    juce::Label delaySendValueLabel { "dvl", "0%" }, reverbSendValueLabel { "rvl", "0%" };
    juce::TextButton nextButton { "NEXT" }, rewindButton { "REWIND" };
    juce::TextButton bandLowButton { "L" }, bandMidButton { "M" }, bandHighButton { "H" }, lpButton { "LP" };
    std::unique_ptr<KnobComponent> phaserKnob;
    juce::TextButton hpButton { "HP" }, morphButton { "MORPH" }, stepButton { "STEP" }, filterOnButton { "ON" };
    std::unique_ptr<KnobComponent> filterKnob, qKnob;
    juce::Label qTitleLabel, qValueLabel;
    std::unique_ptr<KnobComponent> padVolumeKnob, delayKnob;
    juce::TextButton delayKnobTitle { "RATE" };
    std::unique_ptr<KnobComponent> padDelayKnob;
    juce::TextButton padDelayButton { "DELAY" }, padVolumeTitle { "VOLUME" };
    juce::Slider qSlider;
    juce::Label cutoffLabel { "fcl", "20kHz" }, resonanceLabel { "frl", "Q:0.7" };
    std::array<juce::TextButton, 3> resonancePresetButtons;

    DeckControls& controls;
    DelayControls& echo;
    DeckTransport& transport;
    const bool isDeckOne;
    // False only for deck 1 in the single-deck view.
    bool twoDeckLayout = true;
    // The delay knob shows TIME (else FEEDBACK).
    bool delayKnobTimeMode = false;

    std::array<RightClickTextButton, 4> sirenSlotButtons;
    // The flash over a stored slot, timed by panelClock (DeckSirenFlash.h).
    DeckSirenFlash sirenFlash { *this, sirenSlotButtons, panelClock };
    // The slots' holds and store menus, reported through the callbacks above.
    DeckSirenSlots sirenSlots { sirenSlotButtons, onSirenSlotDown, onSirenSlotUp, onSirenSlotStore };

    juce::TextButton killButton { "KILL" }, infButton { "INF" }, phaserButton { "PHASER" };
    PhaseActionButton phaseButton { "PHASE" };
    ThrowButton throwButton { "THROW" };
    juce::TextButton dubItButton { "DUB" }, dubGestureButton { "DUB" };
    std::array<SamplePadButton, 8> padButtons;
    // The pads' controls, which the pad buttons' levels go to; set by the main
    // component after construction.
    PadController* pads = nullptr;

    juce::Label pitchTitleLabel { "ptl", "PITCH" };
    juce::Slider pitchSlider;
    juce::Label pitchValueLabel { "pvl", "0%" };
    juce::TextButton nudgeUpButton { "+" }, nudgeDownButton { "-" };

    // The pad buttons' wiring and what they show, reported through the callbacks above.
    DeckPadRow padRow { padButtons,
                        pads,
                        { onPadTriggered, onPadLoadRequested, onPadFileDropped, onPadCleared },
                        [this] {
                            drops.noteActivity();
                            repaint();
                        } };
    // The file name the title line shows, and the clocks the timer keeps.
    PlayerPanelTitle titleLine { { fileNameLabel, remainingTimeLabel, elapsedTimeLabel, waveformDisplay },
                                 player,
                                 transport,
                                 deckId };
    // Whether the deck shows the radio, and the radio face.
    PlayerPanelRadio radio { { *this, fileNameLabel, waveformDisplay, transportRow }, titleLine.loadedFileName };
    // The drags over the deck and what lands on it (PlayerPanelDrops.h).
    PlayerPanelDrops drops { *this, padSectionArea, padRow, fileLoading, panelClock, { onPadFileDropped, onFilesForPlaylist } };

private:
    // A hidden deck (the compact player covers the face) does nothing; it
    // catches up at its first tick on screen.
    void timerCallback() override
    {
        if (isVisibleInTree (*this))
            tick();
    }
    void deckChanged (const DeckControls&) override { showControls(); }
    // CUE, and a file loaded through the transport.
    void transportChanged (const DeckTransport&) override;
    void deckLoaded (const DeckTransport&, const juce::File& file) override { onLoadFinished (file); }
    // The echo's time or feedback, L / M / H and whether this deck sweeps.
    void delayChanged (const DelayControls&) override;

    // KILL, INF, DUB IT, THROW and DUB, reported through the callbacks above.
    DeckDubButtons dubButtons { { killButton, infButton, dubItButton, throwButton, dubGestureButton },
                                echo,
                                { onKillToggled, onDubIt, onThrow, onDubGesture } };
    // The sends, the delay knob and L / M / H.
    DeckSendControls sends { { delaySendButton, reverbSendButton, delaySendKnob, reverbSendKnob, delayKnob, delayKnobTitle,
                               bandLowButton, bandMidButton, bandHighButton, delaySendValueLabel, reverbSendValueLabel },
                             controls,
                             echo,
                             delayKnobTimeMode,
                             PlayerPanelFace::inkOnSectionFill };
    // The filter's knobs and switches.
    DeckFilterControls filter { { lpButton, hpButton, morphButton, stepButton, filterOnButton, filterKnob, qKnob,
                                  qValueLabel, cutoffLabel, qTitleLabel, qSlider, resonancePresetButtons },
                                controls,
                                PlayerPanelFace::inkOnSectionFill };
    // Pitch, VOLUME, TRIM and the pad levels, pad levels reported through the callbacks above.
    DeckLevelControls levels { { pitchSlider, volumeSlider, nudgeUpButton, nudgeDownButton, trimKnob, pitchValueLabel,
                                 volumeValueLabel, trimValueLabel, padVolumeKnob, padDelayKnob, padDelayButton,
                                 padVolumeTitle },
                               controls,
                               { onSampleVolumeChanged, onSampleDelaySendChanged, onSampleDelaySendToggled } };
    // PHASER, PHASE and the sweep rate knob, reported through the callbacks above.
    DeckPhaserControls phaser { { phaserButton, phaseButton, phaserKnob },
                                controls,
                                { onPhaserToggled, onPhase, onPhaserAmountChanged } };

    // The captions, the readouts and the meter (PlayerPanelLabels.h).
    PlayerPanelLabels labels { { trimTitleLabel, trimValueLabel, qTitleLabel, qValueLabel, volumeTitleLabel,
                                 volumeValueLabel, remainingTimeLabel, elapsedTimeLabel, fileNameLabel, cutoffLabel,
                                 resonanceLabel, pitchTitleLabel, pitchValueLabel, vuMeter },
                               PlayerPanelFace::inkOnSectionFill };
    // The controls that stand for per-deck targets.
    PlayerPanelLearn learn { { volumeSlider, trimKnob, filterKnob, qKnob, delaySendKnob, reverbSendKnob, playButton,
                               rewindButton, phaserButton, filterOnButton, stepButton, delaySendButton,
                               reverbSendButton } };
    // The still face beneath the controls, kept as a picture (PlayerPanelFace.h).
    PlayerPanelFace face { { transportRowArea, sendsArea, filterArea, sirenArea, padSectionArea, meterArea,
                             transportDividerX },
                           { &cutoffLabel, &qValueLabel, &pitchValueLabel } };

    // Timer steps (PlayerPanelTimer.cpp).
    void updateMeter();
    void followPlayerFile();
    // The player's file the thumbnail last showed.
    juce::String thumbnailPath;

    // What a loaded or cleared file shows (PlayerPanelShown.cpp).
    void onLoadFinished (const juce::File& file);
    void clearDeck();
    // The chooser's and the drops' files on their way to the deck.
    DeckFileLoading fileLoading { transport, dialogs, onLoadRequested };
    // The transport row and the input buttons (PlayerPanelTransport.h).
    PlayerPanelTransport transportRow { { loadButton, clearButton, playButton, restartButton, cueButton, nextButton,
                                          rewindButton, micOnButton, micSetButton, lineSetButton, muteButton,
                                          waveformDisplay },
                                        transport,
                                        controls,
                                        fileLoading,
                                        radio.on,
                                        { onPreviousStation, onRestart, onLoadNext, onMicToggled, onMicSettings,
                                          onLineSettings, onMicMute, isMicEnabled, isMicMuted },
                                        [this] { clearDeck(); } };


    // Construction steps (PlayerPanel.cpp): the sections' views built in paint order.
    void buildSections();
    void colourButtons();
    // The dimmed and lit knob looks, 50 ms after construction, taken from the
    // switches as they are then: one switched on sooner stays lit.
    void applyInitialLooks();

    void applyLayout (const PlayerPanelLayout::Result& layout);
    // PHASER, its rate, PHASE, the pitch fader and REWIND (PlayerPanelSync.cpp).
    void showPlayControls();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerPanel)
};
