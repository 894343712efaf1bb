#pragma once

#include "ui/windows/FileBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The program's file dialog, for every file a performer opens or saves: the
// title over the file browser (FileBrowser: listed at the names' bytes), Open
// or Save, Cancel, and New Folder when saving. In a window of its own (no
// parent, so no covered component hides it), above an always-on-top window
// when one shows. Opening takes only files picked in the list; saving may ask
// before it chooses a file that exists.
// Message thread only.
class FileDialog final : public juce::ResizableWindow
{
public:
    struct Request
    {
        juce::String title;                 // "Open Audio File"; also the window's name
        juce::File initial;                 // a folder, or a file whose name is offered; none: the working folder
        juce::String patterns;              // "*.wav;*.mp3", or "*"
        bool saving = false;                // Save (a name may be typed) or Open
        bool multiple = false;              // opening: several files at once
        bool warnBeforeReplacing = false;   // saving: "File already exists" before an existing file is chosen

        static Request toOpen (juce::String title, juce::File initial, juce::String patterns, bool multiple = false)
        {
            return { std::move (title), std::move (initial), std::move (patterns), false, multiple, false };
        }
        static Request toSave (juce::String title, juce::File initial, juce::String patterns, bool warnBeforeReplacing = false)
        {
            return { std::move (title), std::move (initial), std::move (patterns), true, false, warnBeforeReplacing };
        }
    };

    // The chosen files, none when the dialog was cancelled.
    using Finished = std::function<void (const juce::Array<juce::File>& chosen)>;

    explicit FileDialog (const Request& request);
    ~FileDialog() override;

    // Centres the dialog on the screen and makes it modal. `onFinished` is told
    // once, never after the dialog has been destroyed; the dialog may be
    // destroyed from inside it.
    void launch (Finished onFinished);

    // The first file chosen, or an empty File when the dialog was cancelled.
    static Finished firstFileTo (std::function<void (const juce::File& chosen)> onChosen);

    FileBrowser& getBrowser() noexcept;
    // Presses Open or Save, as the button does (the tests' way in).
    void choose();

    // Presses Cancel.
    void cancel();

    // Return chooses and Escape cancels wherever the keyboard is, unless the
    // list or the name box takes the key first.
    bool keyPressed (const juce::KeyPress& key) override;

private:
    class Content;

    void askBeforeReplacing (const juce::File& existing);
    void askForNewFolder();
    void makeFolder (const juce::String& typedName);

    bool warnBeforeReplacing;
    Content* content = nullptr;   // owned by the window

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileDialog)
    JUCE_DECLARE_NON_COPYABLE (FileDialog)
};
