#pragma once

#include "controls/DelayControls.h"
#include "platform/FrameClock.h"
#include "ui/effects/DelayTimeModeSwitch.h"
#include "ui/effects/FoldedStripRepaint.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/effects/PresetMenu.h"
#include "ui/effects/TapeCharacterCallout.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/VUMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The main tape echo's panel: DELAY on/off, TIME, FEEDBACK (up to a safe
// self-oscillation), WET, TONE and OUTPUT, the LOW / MID / HIGH crossover bands
// routed into the echo, its output meter and the tempo read-out. Folded, it is
// one strip with DELAY, a pulsing level bar and a one-line summary. TAPE
// CHARACTER opens a call-out (TapeCharacterCallout) with the echo's wow,
// flutter, drive, head low-pass and sample-and-hold knobs. The MS / SYNC lever
// (DelayTimeModeSwitch) locks the echo time to the tempo as one of nineteen
// note divisions; TAP sets the tempo. Twelve factory
// rows, ".twdelay" files and INIT recall its settings.
// Message thread only. The panel is one view of the echo's controls
// (app/DelayControls.h): its handlers call them, and it shows what they tell
// through setters that never notify, as every other view does. syncFromEngine()
// and setBandSendButtons() move controls only: they never write the echo nor
// call a callback. The 66 ms timer runs for the panel's whole life, shown or not. The
// call-out lives on the desktop, owned by the framework; the panel dismisses it
// when it goes, so no knob outlives the panel and the echo it writes.
class DelayPanel final : public juce::Component, public FrameTimer, private DelayControls::Listener
{
public:
    // The note divisions of tempo sync, as the controls hold them: the
    // selector's item id is the division's id (index + 1).
    using Division = DelayControls::Division;
    static constexpr int numDivisions = DelayControls::numDivisions;
    static constexpr int defaultDivisionId = DelayControls::defaultDivisionId;
    static constexpr const std::array<Division, numDivisions>& divisions = DelayControls::divisions;

    static constexpr int timerIntervalMs = 66;
    static constexpr int numLevelSegments = 12;

    // Builds every control at its default (which equals the echo's own) and
    // switches the echo on, as a view of `controls`, which must outlive it.
    explicit DelayPanel (DelayControls& controls);
    // The same on controls of its own, over `echo` and `tempo`, which must
    // outlive it (a panel on its own, as tests and benchmarks build one).
    DelayPanel (TapeDelay& echo, TapTempo& tempo);
    ~DelayPanel() override;

    // Shows what the echo holds (knobs, INF, S+H, SEND 1/2, LOW/MID/HIGH, DELAY
    // and the dimming), without notifications, callbacks or writes.
    void syncFromEngine();
    // Mirrors band changes made elsewhere; the echo is not written.
    void setBandSendButtons (bool low, bool mid, bool high);
    // The control of a delay target id, given the part after "delay_": "time",
    // "feedback", "mix", "output", "tone", "band_low", "band_mid", "band_top",
    // "sync"; null for anything else.
    juce::Component* findControlForParam (const juce::String& suffix);
    // The LED-dot face with the title on top, legible in every theme; the
    // caller lays the knob out again.
    static void styleKnob (KnobComponent& knob);
    static void colourKnobTitle (KnobComponent& knob);

    // Tempo sync (DelayPanelTempo.cpp), through the controls. Engages or
    // leaves SYNC as the lever does: the lever, the SYNC button and TIME (a
    // 1..19 division selector, or a 1..1000 ms knob at the echo's time) all
    // follow. Engaged without a tempo, it asks the owner once.
    void setSyncMode (bool on) { controls.setSync (on); }
    // With SYNC and a tempo: the division's time (x 1.5 with DOT, 1..1000 ms)
    // to the echo, TIME on the division, the read-out on the tempo. Otherwise
    // nothing changes.
    void updateSyncedTime() { controls.followTempo(); }
    // The read-out from the tempo now; with SYNC and a tempo, re-synced too.
    void updateBpmDisplay() { controls.tempoChanged(); }
    static double syncedTimeMs (double bpm, int id, bool dotted) { return DelayControls::syncedTimeMs (bpm, id, dotted); }

    // Presets, through the controls and the preset menu (PresetMenu.h). Rows
    // outside 0..11 are ignored.
    void applyFactoryPreset (int row) { controls.applyFactoryRow (row); }
    void stepFactoryPreset (int delta) { controls.stepFactoryRow (delta); }
    void showPresetMenu() { presetMenu.show (presetDisplay); }
    juce::PopupMenu buildPresetMenu() { return presetMenu.build(); }
    void handlePresetMenuResult (int id) { presetMenu.handleResult (id); }
    void showSavePresetDialog() { presetMenu.chooseAndSave(); }
    void showLoadPresetDialog() { presetMenu.chooseAndLoad(); }
    // SAVE's chooser result: all 23 values, to `chosen` with the extension
    // ".twdelay". Returns the file written, empty when cancelled or failed.
    juce::File savePresetFile (const juce::File& chosen) { return controls.savePresetFile (chosen); }
    // LOAD's chooser result: all 23 values; a file that is not a preset changes nothing.
    void loadPresetFile (const juce::File& chosen) { controls.loadPresetFile (chosen); }
    // A saved-preset menu item: time, feedback, wet, tone, output and division.
    void loadSavedPreset (const juce::File& file) { controls.loadSavedPreset (file); }
    void resetToInit() { controls.resetToInit(); }
    // As a first launch shows the echo the engine now holds (the reset's part
    // of the panel): the lever at MS, the first division, no preset named and
    // the arrows starting again; the echo is not written.
    void showFirstLaunch()
    {
        controls.engineReset();
        syncFromEngine();
    }

    // One 66 ms step (public so tests can drive it).
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    // A new theme: the titles and legends written in the palette's colours take them again.
    void lookAndFeelChanged() override;

    // What the face draws, computed the way paint computes it.
    // "TIME 375ms  •  FB 31%  •  WET 100%": whole parts; a non-finite value reads 0.
    static juce::String collapsedSummary (float delayMs, float feedback, float mix);
    // Lit segments of the folded level bar (0..12): a level of 0.4 or more lights
    // all; a non-finite level lights none.
    static int litSegmentCount (float level);
    // FEEDBACK's readout: the whole percent, toward zero ("31%", "114%").
    static juce::String feedbackText (double value);
    // "93.8 BPM", or "-- BPM" when no tempo is known.
    static juce::String tempoText (double bpm);
    // The expanded face's accent stripe is lit while SEND 1 or SEND 2 is on.
    bool stripeLit() const;
    // The level to show: levelSource's, 0 without one or when it is not finite.
    float currentLevel() const;
    // The fold box: (w - 30, yc, 24, 26), yc 6 expanded, centred folded.
    juce::Rectangle<int> expandBox() const;

    std::function<float()> levelSource;
    std::function<void()> onExpandToggled;
    bool expanded = false;

private:
    // The controls a panel built on the echo alone owns; first, so they outlive the rest.
    std::unique_ptr<DelayControls> ownControls;

public:
    DelayControls& controls;
    // Who SYNC asks for a tempo: the controls' own.
    std::function<void()>& onTempoRequest;
    TapeDelay& delay;
    TapTempo& tapTempo;

    std::unique_ptr<KnobComponent> timeKnob, feedbackKnob, wetKnob, toneKnob, outputKnob;
    VUMeter levelMeter;
    juce::Rectangle<int> outputCaptionArea;
    juce::TextButton onButton { "ON" };
    juce::TextButton infButton { "INF" };
    juce::TextButton sampleHoldButton { "S+H" };
    juce::TextButton send1Button { "SEND 1" }, send2Button { "SEND 2" };
    juce::TextButton tapeCharacterButton { "TAPE CHARACTER" };
    juce::TextButton saveButton { "SAVE" }, loadButton { "LOAD" }, initButton { "INIT" };
    juce::TextButton presetDisplay { "PRESET" };
    twh::StepArrowButton prevPresetArrow { false }, nextPresetArrow { true };
    juce::TextButton bandLowButton { "LOW" }, bandMidButton { "MID" }, bandHighButton { "HIGH" };
    juce::TextButton tapButton { "TAP" };
    juce::TextButton syncButton { "SYNC" };
    DelayTimeModeSwitch timeModeSwitch;
    juce::Label bpmLabel { "bpml", "-- BPM" };
    juce::ComboBox divisionSelector;
    juce::ToggleButton dotButton { "DOT" };
    // TIME is shown as a division (SYNC) rather than milliseconds.
    bool syncOn = false;

    // The TAPE CHARACTER call-out; dismissed, its knobs removed, when the panel goes.
    TapeCharacterCallout tapeCharacter { controls };

    // The preset menu, choosers and delete question; tests put scripted ones here.
    std::unique_ptr<PresetDialogs> presetDialogs;
    // The menu keeps the file list it was built from.
    PresetMenu presetMenu { *this, presetDialogs, controls, "Delay", { 800 } };

private:
    // What the controls tell: every control shows their state, without notifications.
    void delayChanged (const DelayControls& changed) override;
    void delayTempoAsked() override;
    void delayTempoShown() override;
    void showControls();
    void showSyncMode (bool on);

    // The folded strip's level bar and summary (DelayPanelPaint.cpp).
    juce::Rectangle<int> levelBarArea() const;
    juce::Rectangle<int> summaryArea() const;
    FoldedStripRepaint stripRepaint;

    // Construction and control actions (DelayPanel.cpp).
    void build();
    void buildKnobs();
    void installKnobHandlers();
    void installTooltips();
    void buildButtons();
    void buildTempoControls();
    void timeMoved();
    void feedbackMoved();
    void showEnabled (bool on);
    void showSwitches();
    void refreshKnobLabels();

    // Tempo controls' actions (DelayPanelTempo.cpp).
    void wireTempoControls();
    void showTimeAsDivision (int id);
    void showTimeAsMilliseconds();

    // The preset block's buttons and screen (DelayPanel.cpp).
    void wirePresetBlock();
    void showPresetName() { presetDisplay.setButtonText (controls.presetLibrary().screenText()); }

    // Layout and drawing (DelayPanelLayout.cpp, DelayPanelPaint.cpp).
    void setUpPresetBlock();
    void layoutTitleRow (int t, int onW, int b);
    void layoutSecondRow (int y2, int rh);
    void layoutKnobRow (int yk, int r);
    void hideExpandedControls();
    void paintExpandedCaptions (juce::Graphics& g);
    void paintLevelBar (juce::Graphics& g);
    void paintSummary (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayPanel)
};
