#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The file choosers and the boxes of the REC control and the playlist, behind
// one small interface: the program shows real windows, tests answer them from
// a script.
// Message thread only; every answer arrives later, on the message thread.
class RecordingDialogs
{
public:
    struct Button
    {
        juce::String text;
        int result = 0;   // what the box reports when this button is pressed
    };

    struct Box
    {
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::InfoIcon;
        juce::String title, message;
        std::vector<Button> buttons;
    };

    virtual ~RecordingDialogs() = default;

    // Shows the box; onResult gets the pressed button's result (0 when the box
    // is closed without one).
    virtual void showBox (const Box& box, std::function<void (int result)> onResult) = 0;

    // "Save Recording As", starting at `suggested`; onChosen gets the chosen
    // file, or an empty File when the chooser was cancelled.
    virtual void chooseFileToSave (const juce::File& suggested, std::function<void (const juce::File& chosen)> onChosen) = 0;

    // A chooser titled `title` for saving a file matching `patterns`, with no
    // overwrite warning of its own (the caller asks once it has settled the
    // name); onChosen gets the file, or an empty File when cancelled.
    virtual void chooseFileToSaveAs (const juce::String& title, const juce::String& patterns,
                                     std::function<void (const juce::File& chosen)> onChosen) = 0;

    // A chooser titled `title` for opening files matching `patterns` ("*.wav;*.mp3"),
    // several at once when `multiple`; onChosen gets them in the chooser's
    // order, or none when it was cancelled.
    virtual void chooseFilesToOpen (const juce::String& title, const juce::String& patterns, bool multiple,
                                    std::function<void (const juce::Array<juce::File>& chosen)> onChosen) = 0;

    // The same two choosers starting at `initial`: a folder, or for saving a file
    // whose name is offered. Scripted dialogs need not care where they start.
    virtual void chooseFileToSaveAsFrom (const juce::File& initial, const juce::String& title,
                                         const juce::String& patterns,
                                         std::function<void (const juce::File& chosen)> onChosen)
    {
        juce::ignoreUnused (initial);
        chooseFileToSaveAs (title, patterns, std::move (onChosen));
    }
    virtual void chooseFileToOpenFrom (const juce::File& initial, const juce::String& title,
                                       const juce::String& patterns,
                                       std::function<void (const juce::Array<juce::File>& chosen)> onChosen)
    {
        juce::ignoreUnused (initial);
        chooseFilesToOpen (title, patterns, false, std::move (onChosen));
    }

    // Shows the file in the system's file browser.
    virtual void revealToUser (const juce::File& file) = 0;

    // Real windows: the program's file dialog (FileDialog, never a helper
    // program the tests cannot drive) and the framework's boxes, placed over
    // `owner`, which must outlive the object.
    static std::unique_ptr<RecordingDialogs> makeWindowed (juce::Component& owner);
};
