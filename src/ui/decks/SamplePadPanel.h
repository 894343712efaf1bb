#pragma once

#include "platform/FrameClock.h"
#include "controls/PadController.h"
#include "ui/look/VUMeter.h"
#include "ui/main/RecordingDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The folding "SAMPLE PADS" panel: the engine's eight pads as a four-by-two
// grid, CLEAR ALL, a master slider for the whole pad bus and its meter. A click
// plays a loaded pad or asks for a file for an empty one; files dropped on a pad
// or on the panel load, and clears, through the pads' controls, which tell
// every view, this panel too (it listens while it lives). The master slider is the pad
// bus's VOLUME: a move goes out through onVolumeChanged and showVolume shows
// the value wherever it was set.
// Message thread only. The pads' controls and what `dialogs` returns outlive it.
class SamplePadPanel final : public juce::Component,
                             public juce::FileDragAndDropTarget,
                             private PadController::Listener,
                             private FrameTimer
{
public:
    class PadButton final : public juce::Component,
                            public juce::SettableTooltipClient,
                            public juce::FileDragAndDropTarget
    {
    public:
        void mouseDown (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void fileDragEnter (const juce::StringArray& files, int x, int y) override;
        void fileDragExit (const juce::StringArray& files) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

        bool isLoaded() const { return padName != "---"; }
        // Right-click menu: 1 "Load Sample...", 2 "Clear Pad"; 0 does nothing.
        static juce::PopupMenu buildMenu();
        void handleMenuResult (int result);
        // Lit for 120 ms after a click on a loaded pad.
        void flash();

        int padIndex = 0;
        bool flashing = false;
        bool playing = false;
        float shownMasterVolume = 0.8f;
        juce::String padName { "---" };
        std::function<void (int pad)> onTriggered, onLoadRequested, onCleared;
        std::function<void (int pad, juce::File file)> onFileDropped;
        bool fileDragOver = false;
        std::function<void()> onDragActivity;

    private:
        void paintNameAndBar (juce::Graphics& g, float w, float h, float pulse) const;
    };

    explicit SamplePadPanel (PadController& pads);
    ~SamplePadPanel() override;

    void paint (juce::Graphics& g) override;
    // The drop highlight over the whole panel.
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    // Only the header's +/- box does anything.
    void mouseDown (const juce::MouseEvent& e) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    // The first audio file into the first empty pad, or pad 0 when all are loaded.
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The pads show their controls' names (volumes are not copied).
    void refreshPadNames();
    // The master slider at `volume` (0..1), without telling onVolumeChanged.
    void showVolume (float volume);
    // The "Load Sample" chooser for pad 0..7; an existing file it picks is loaded.
    void showLoadChooser (int pad);
    // Loads the file into the pad in the background through the pads'
    // controls, which tell every view once it is in. A failure changes nothing.
    void loadFileIntoPad (int pad, const juce::File& file);
    // Every pad emptied, every view told once.
    void clearAll();
    // The header's +/- box.
    juce::Rectangle<int> toggleArea() const;
    // One 66 ms step: the playing looks, the slider's face and the meter.
    void tick();
    // Audio files the panel takes (not ".mp4").
    static bool isPadPanelFile (const juce::String& path);

    bool expanded = false;
    std::function<void()> onExpandToggled;
    // The master slider moved: the pad bus's VOLUME to take it (0..1).
    std::function<void (float volume)> onVolumeChanged;
    bool fileDragOver = false;
    // The chooser and boxes in use (the main component's; tests put their own).
    // Unset or null: a load request does nothing.
    std::function<RecordingDialogs*()> dialogs;

    PadController& pads;
    std::array<PadButton, 8> padButtons;
    juce::TextButton clearAllButton { "CLEAR ALL" };
    juce::Slider volumeSlider;
    VUMeter meter;
    // The level the last tick gave the meter, on both channels.
    float meterLevel = 0.0f;

private:
    void timerCallback() override { tick(); }
    // A pad loaded, emptied or set anywhere: the pads show their names.
    void padsChanged() override { refreshPadNames(); }
    void buildPads();
    void buildControls();
    void paintHeader (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplePadPanel)
};
