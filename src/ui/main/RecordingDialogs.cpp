#include "ui/main/RecordingDialogs.h"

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
        // Not the desktop's helper programs: the framework's own browser behaves
        // the same everywhere and can be driven under a virtual display. A window
        // of its own (no parent), so it is never hidden inside a covered component.
        chooser = std::make_unique<juce::FileChooser> ("Save Recording As", suggested, "*.wav", false, false, nullptr);
        constexpr auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                               | juce::FileBrowserComponent::warnAboutOverwriting;
        chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& finished) {
            callback (finished.getResult());
        });
    }

    void chooseFileToSaveAs (const juce::String& title, const juce::String& patterns,
                             std::function<void (const juce::File&)> onChosen) override
    {
        chooseFileToSaveAsFrom (juce::File(), title, patterns, std::move (onChosen));
    }

    void chooseFilesToOpen (const juce::String& title, const juce::String& patterns, bool multiple,
                            std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns, false, false, nullptr);
        const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                           | (multiple ? juce::FileBrowserComponent::canSelectMultipleItems : 0);
        chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& finished) {
            callback (finished.getResults());
        });
    }

    void chooseFileToSaveAsFrom (const juce::File& initial, const juce::String& title, const juce::String& patterns,
                                 std::function<void (const juce::File&)> onChosen) override
    {
        chooser = std::make_unique<juce::FileChooser> (title, initial, patterns, false, false, nullptr);
        constexpr auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
        chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& finished) {
            callback (finished.getResult());
        });
    }

    void chooseFileToOpenFrom (const juce::File& initial, const juce::String& title, const juce::String& patterns,
                               std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        chooser = std::make_unique<juce::FileChooser> (title, initial, patterns, false, false, nullptr);
        constexpr auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& finished) {
            callback (finished.getResults());
        });
    }

    void revealToUser (const juce::File& file) override { file.revealToUser(); }

private:
    juce::Component& owner;
    // Kept until the next chooser or the end: it may not go while its callback runs.
    std::unique_ptr<juce::FileChooser> chooser;
};
}   // namespace

std::unique_ptr<RecordingDialogs> RecordingDialogs::makeWindowed (juce::Component& owner)
{
    return std::make_unique<WindowedRecordingDialogs> (owner);
}
