#include "ui/effects/PresetDialogs.h"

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
        // The framework's own browser, as for recordings: it behaves the same on
        // every desktop and can be driven under a virtual display. Saving replaces
        // an existing preset without asking.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.folder, request.pattern, false, false, nullptr);
        const auto flags = (request.saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                           | juce::FileBrowserComponent::canSelectFiles;
        chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& finished) {
            callback (finished.getResult());
        });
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
    std::unique_ptr<juce::FileChooser> chooser;
};
}   // namespace

std::unique_ptr<PresetDialogs> PresetDialogs::makeWindowed (juce::Component& owner)
{
    return std::make_unique<WindowedPresetDialogs> (owner);
}
