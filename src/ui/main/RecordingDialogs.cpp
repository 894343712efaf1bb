#include "ui/main/RecordingDialogs.h"

#include "platform/PathBytes.h"

namespace
{
// Which files a chooser lists: "*.wav;*.aif" by each name's extension, read at
// its bytes. The framework's wildcard filter steps over a byte that starts no
// valid character as if it were a whole one and so never lists "caf\xe9.wav".
class ExtensionFilter final : public juce::FileFilter
{
public:
    explicit ExtensionFilter (const juce::String& patterns) : juce::FileFilter (patterns)
    {
        for (auto pattern : juce::StringArray::fromTokens (patterns, ";", {}))
        {
            pattern = pattern.trim();
            if (pattern == "*" || pattern == "*.*")
                anything = true;
            else if (pattern.startsWith ("*."))
                extensions.add (pattern.substring (1).toLowerCase());
        }
    }

    bool isFileSuitable (const juce::File& file) const override
    {
        return anything || extensions.contains (fileExtensionOf (file.getFullPathName()).toLowerCase());
    }
    bool isDirectorySuitable (const juce::File&) const override { return false; }

private:
    juce::StringArray extensions;
    bool anything = false;
};

// The framework's own browser in its dialog box, put together as its file
// chooser does when it does not use the desktop's helpers (which the tests
// could not drive under a virtual display), with two differences: the list
// shows every name whatever its bytes (ExtensionFilter), and a picked file
// comes back as the listed file itself, where the chooser passes it through a
// URL that reads an overlong "\xc0\xaf" as '/'. In a window of its own (no
// parent), so it is never hidden inside a covered component.
class FileDialog final
{
public:
    using Finished = std::function<void (const juce::Array<juce::File>&)>;

    FileDialog (const juce::String& title, const juce::File& initial, const juce::String& patterns, int flags)
        : filter (patterns),
          browser (flags, initial, &filter, nullptr),
          box (title, {}, browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
               browser.findColour (juce::AlertWindow::backgroundColourId), nullptr)
    {
    }

    ~FileDialog() { box.exitModalState (0); }

    // onFinished gets the chosen files, none when the box was cancelled. The
    // dialog may be destroyed from inside it.
    void launch (Finished onFinished)
    {
        box.centreWithDefaultSize (nullptr);
        box.enterModalState (true, juce::ModalCallbackFunction::create ([weak = juce::WeakReference<FileDialog> (this), done = std::move (onFinished)] (int result) {
                                 auto* self = weak.get();
                                 if (self == nullptr)
                                     return;
                                 juce::Array<juce::File> chosen;
                                 for (int i = 0; result != 0 && i < self->browser.getNumSelectedFiles(); ++i)
                                     chosen.add (self->browser.getSelectedFile (i));
                                 self->box.setVisible (false);   // answered: gone from the screen
                                 done (chosen);
                             }),
                             false);
    }

private:
    ExtensionFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox box;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileDialog)
    JUCE_DECLARE_NON_COPYABLE (FileDialog)
};

class WindowedRecordingDialogs final : public RecordingDialogs
{
public:
    explicit WindowedRecordingDialogs (juce::Component& ownerToUse) : owner (ownerToUse) {}

    void showBox (const Box& box, std::function<void (int)> onResult) override
    {
        auto window = std::make_unique<juce::AlertWindow> (box.title, box.message, box.icon, &owner);
        for (size_t i = 0; i < box.buttons.size(); ++i)
        {
            const auto& button = box.buttons[i];
            // Return presses the first button, Escape the one that answers "no".
            const auto key = i == 0 ? juce::KeyPress (juce::KeyPress::returnKey)
                                    : (button.result == 0 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
            window->addButton (button.text, button.result, key);
        }
        // Above an always-on-top compact window too (the constructor sees to that).
        // The modal manager owns the window from here and deletes it when dismissed.
        window.release()->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), true);
    }

    void chooseFileToSave (const juce::File& suggested, std::function<void (const juce::File&)> onChosen) override
    {
        constexpr auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                               | juce::FileBrowserComponent::warnAboutOverwriting;
        launch ("Save Recording As", suggested, "*.wav", flags, firstOf (std::move (onChosen)));
    }

    void chooseFileToSaveAs (const juce::String& title, const juce::String& patterns,
                             std::function<void (const juce::File&)> onChosen) override
    {
        chooseFileToSaveAsFrom (juce::File(), title, patterns, std::move (onChosen));
    }

    void chooseFilesToOpen (const juce::String& title, const juce::String& patterns, bool multiple,
                            std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        const auto flags = openFlags | (multiple ? juce::FileBrowserComponent::canSelectMultipleItems : 0);
        launch (title, juce::File(), patterns, flags, std::move (onChosen));
    }

    void chooseFileToSaveAsFrom (const juce::File& initial, const juce::String& title, const juce::String& patterns,
                                 std::function<void (const juce::File&)> onChosen) override
    {
        constexpr auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
        launch (title, initial, patterns, flags, firstOf (std::move (onChosen)));
    }

    void chooseFileToOpenFrom (const juce::File& initial, const juce::String& title, const juce::String& patterns,
                               std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        launch (title, initial, patterns, openFlags, std::move (onChosen));
    }

    void revealToUser (const juce::File& file) override { file.revealToUser(); }

private:
    // An opened file is the one picked in the list, never the name box's text:
    // the box holds the name as text, which turns a name's bytes that are no
    // UTF-8 into other characters ("caf\xe9.wav" would come back as "caf\t.wav").
    static constexpr int openFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::filenameBoxIsReadOnly;

    // The first file chosen, or an empty File when the chooser was cancelled.
    static FileDialog::Finished firstOf (std::function<void (const juce::File&)> onChosen)
    {
        return [onChosen = std::move (onChosen)] (const juce::Array<juce::File>& chosen) {
            onChosen (chosen.isEmpty() ? juce::File() : chosen.getFirst());
        };
    }

    void launch (const juce::String& title, const juce::File& initial, const juce::String& patterns, int flags,
                 FileDialog::Finished onFinished)
    {
        dialog = std::make_unique<FileDialog> (title, initial, patterns, flags);
        dialog->launch (std::move (onFinished));
    }

    juce::Component& owner;
    // Kept until the next chooser or the end.
    std::unique_ptr<FileDialog> dialog;
};
}   // namespace

std::unique_ptr<RecordingDialogs> RecordingDialogs::makeWindowed (juce::Component& owner)
{
    return std::make_unique<WindowedRecordingDialogs> (owner);
}
