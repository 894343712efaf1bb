/*
 * Shows the real message boxes and file choosers behind the RecordingDialogs interface. A box is
 * turned into a JUCE alert window that runs modally without blocking the caller, and the pressed
 * button's number goes to the callback. Each chooser is a FileDialog request passed through one
 * shared launch step, which holds the current dialog in a member. Save choosers wrap their
 * callback so that it gets a single file, while open choosers pass on the whole array.
 */
#include "ui/main/RecordingDialogs.h"

#include "ui/windows/FileDialog.h"

namespace
{
class WindowedRecordingDialogs final : public RecordingDialogs
{
public:
    explicit WindowedRecordingDialogs (juce::Component& ownerToUse) : owner (ownerToUse) {}

    void showBox (const Box& box, std::function<void (int)> onResult) override
    {
        auto window = std::make_unique<juce::AlertWindow> (box.title, box.message, box.icon, &owner);
        for (size_t i = 0; i < box.buttons.size(); ++i)
        {
            // The first button takes Return even when its result is 0, so a lone OK has no Escape
            // key of its own. For Single File 1, Split 2, Cancel 0 the keys are Return, none and
            // Escape.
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
        launch (FileDialog::Request::toSave ("Save Recording As", suggested, "*.wav", true), FileDialog::firstFileTo (std::move (onChosen)));
    }

    void chooseFileToSaveAs (const juce::String& title, const juce::String& patterns,
                             std::function<void (const juce::File&)> onChosen) override
    {
        // The base class forwards the other way, from the version with a starting place to this
        // one. Both are overridden here; without the other override the two would call each other
        // endlessly.
        chooseFileToSaveAsFrom (juce::File(), title, patterns, std::move (onChosen));
    }

    void chooseFilesToOpen (const juce::String& title, const juce::String& patterns, bool multiple,
                            std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        launch (FileDialog::Request::toOpen (title, juce::File(), patterns, multiple), std::move (onChosen));
    }

    void chooseFileToSaveAsFrom (const juce::File& initial, const juce::String& title, const juce::String& patterns,
                                 std::function<void (const juce::File&)> onChosen) override
    {
        launch (FileDialog::Request::toSave (title, initial, patterns), FileDialog::firstFileTo (std::move (onChosen)));
    }

    void chooseFileToOpenFrom (const juce::File& initial, const juce::String& title, const juce::String& patterns,
                               std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        launch (FileDialog::Request::toOpen (title, initial, patterns), std::move (onChosen));
    }

    void revealToUser (const juce::File& file) override { file.revealToUser(); }

private:
    // The call returns before the user answers, so the dialog has to live in the member rather
    // than on the stack. Launching again destroys the previous FileDialog.
    void launch (const FileDialog::Request& request, FileDialog::Finished onFinished)
    {
        dialog = std::make_unique<FileDialog> (request);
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
