#pragma once

#include "ui/look/KeptPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One of a deck's eight pad buttons: a left click fires
// a loaded pad, a right click opens its menu (load, clear, level), Ctrl and
// drag or the wheel set its level, a double click on an empty pad asks for a
// file, and an audio file dropped on it is handed on. It knows nothing of the
// engine: every action leaves through its callbacks; a pad counts as loaded
// exactly when padName is not "---".
// Message thread only.
class DeckPadButton final : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            public juce::SettableTooltipClient
{
public:
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    // Audio files, ".mp4" included (the deck itself does not take those).
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    // The first path goes to onFileDropped unchecked: the receiver checks it.
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    bool isLoaded() const { return padName != "---"; }
    // The right-click menu as it stands now, and what its item `result` does
    // (0: nothing).
    juce::PopupMenu buildMenu() const;
    void handleMenuResult (int result);

    int padIndex = 0;
    juce::String padName { "---" };   // "---": the pad is empty
    float padVolume = 0.8f;           // 0..1
    std::function<void (int pad)> onTriggered, onLoadRequested, onCleared;
    std::function<void (int pad, float volume)> onVolumeChanged;
    std::function<void (int pad, juce::File file)> onFileDropped;
    std::function<void()> onDragActivity;
    bool fileDragOver = false;
    bool ctrlDragActive = false;
    bool padPlaying = false;

private:
    void setVolume (float volume);
    void setVolumeFromPosition (float x);
    void dragActivity();
    void paintLoaded (juce::Graphics& g, float w, float h, float pulse) const;
    void paintFace (juce::Graphics& g, float w, float h, float pulse) const;

    // The face of a pad that is not playing, kept until its name or level changes.
    KeptLayer stillFace;
    juce::String stillFaceName;
    float stillFaceVolume = -1.0f;
};
