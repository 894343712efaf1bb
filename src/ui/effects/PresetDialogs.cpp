#include "ui/effects/PresetDialogs.h"

#include "ui/windows/FileDialog.h"

namespace
{
class WindowedPresetDialogs final : public PresetDialogs
{
public:
    explicit WindowedPresetDialogs (juce::Component& ownerToUse) : owner (ownerToUse) {}

    void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult) override
    {
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), std::move (onResult));
    }

    void chooseFile (const Chooser& request, std::function<void (const juce::File&)> onChosen) override
    {
        // The program's own dialog, as for recordings. Saving replaces an existing
        // preset without asking.
        const auto dialog = request.saving ? FileDialog::Request::toSave (request.title, request.folder, request.pattern)
                                           : FileDialog::Request::toOpen (request.title, request.folder, request.pattern);
        chooser = std::make_unique<FileDialog> (dialog);
        chooser->launch (FileDialog::firstFileTo (std::move (onChosen)));
    }

    void ask (const Question& question, std::function<void (bool)> onAnswer) override
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle (question.title)
                                 .withMessage (question.message)
                                 .withButton (question.confirmText)
                                 .withButton (question.cancelText)
                                 .withAssociatedComponent (&owner);
        // The first button answers 1, the second (and closing the box) 0.
        juce::AlertWindow::showAsync (options, [callback = std::move (onAnswer)] (int result) { callback (result == 1); });
    }

private:
    juce::Component& owner;
    // Kept until the next chooser or the end: it may not go while its callback runs.
    std::unique_ptr<FileDialog> chooser;
};
}   // namespace

std::unique_ptr<PresetDialogs> PresetDialogs::makeWindowed (juce::Component& owner)
{
    return std::make_unique<WindowedPresetDialogs> (owner);
}
