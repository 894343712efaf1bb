#pragma once

#include "ui/main/RecordingDialogs.h"

#include <utility>

// The choosers and boxes answered by the test, one at a time, as a performer
// would: each stays open until the test answers it.
class ScriptedRecordingDialogs final : public RecordingDialogs
{
public:
    std::vector<Box> boxes;                // every box shown, oldest first
    std::vector<juce::File> suggestions;   // the file each chooser opened on
    std::vector<juce::File> revealed;      // files shown in the file browser

    void showBox (const Box& box, std::function<void (int)> onResult) override
    {
        boxes.push_back (box);
        pendingBox = std::move (onResult);
    }

    void chooseFileToSave (const juce::File& suggested, std::function<void (const juce::File&)> onChosen) override
    {
        suggestions.push_back (suggested);
        pendingChooser = std::move (onChosen);
    }

    struct TitledChooser
    {
        juce::String title, patterns;
        bool multiple = false;
    };
    std::vector<TitledChooser> openChoosers, saveChoosers;   // every titled chooser shown

    void chooseFileToSaveAs (const juce::String& title, const juce::String& patterns,
                             std::function<void (const juce::File&)> onChosen) override
    {
        saveChoosers.push_back ({ title, patterns, false });
        pendingChooser = std::move (onChosen);
    }

    void chooseFilesToOpen (const juce::String& title, const juce::String& patterns, bool multiple,
                            std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        openChoosers.push_back ({ title, patterns, multiple });
        pendingOpen = std::move (onChosen);
    }

    void revealToUser (const juce::File& file) override { revealed.push_back (file); }

    bool boxOpen() const { return pendingBox != nullptr; }
    bool chooserOpen() const { return pendingChooser != nullptr; }
    bool openChooserOpen() const { return pendingOpen != nullptr; }

    // Presses the button with this result in the open box.
    void answer (int result) { std::exchange (pendingBox, nullptr) (result); }
    // Picks a file in the open chooser; an empty File cancels it.
    void choose (const juce::File& file) { std::exchange (pendingChooser, nullptr) (file); }
    // Picks files in the open chooser; none cancels it.
    void chooseToOpen (const juce::Array<juce::File>& files) { std::exchange (pendingOpen, nullptr) (files); }

private:
    std::function<void (int)> pendingBox;
    std::function<void (const juce::File&)> pendingChooser;
    std::function<void (const juce::Array<juce::File>&)> pendingOpen;
};
