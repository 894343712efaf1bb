/*
 * Puts the mapping editor's questions into JUCE alert boxes and its file picking into FileDialog.
 * Each question opens its box modally without blocking, so the asking call returns at once and the
 * answer arrives through the callback when the box is dismissed. The yes/no questions share one
 * helper; the name question builds its own box because it needs a text field. Both file choosers
 * go through one slot that holds a single dialog.
 */
#include "ui/midi/MappingDialogs.h"

#include "ui/look/Palette.h"
#include "ui/windows/FileDialog.h"

namespace
{
class WindowedMappingDialogs final : public MappingDialogs
{
public:
    explicit WindowedMappingDialogs (juce::Component& ownerToUse) : owner (ownerToUse) {}

    void askPresetName (std::function<void (bool, const juce::String&)> onResult) override
    {
        // Held by a bare pointer because the callback reads the field through it. The last
        // argument of enterModalState, true, makes the modal manager delete the window, so nothing
        // here may.
        auto* window = new juce::AlertWindow ("Save MIDI Preset", "Name this mapping preset:",
                                              juce::MessageBoxIconType::NoIcon, &owner);
        window->addTextEditor ("name", "My Mapping");
        // The number is the modal result the callback receives. A box dismissed without a button
        // also ends with 0, so it counts as Cancel.
        window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        // Has to follow the addButton calls, since it finds the buttons among the window's
        // children; the cast passes over the text field.
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                styleAsPlainDialog (*button);
        // The modal manager calls back before it deletes the window, so the
        // field can still be read there.
        window->enterModalState (true, juce::ModalCallbackFunction::create ([window, onResult] (int result) {
                                     // The text is handed over on Cancel too, so the receiver has
                                     // to look at the flag first.
                                     onResult (result == 1, window->getTextEditorContents ("name"));
                                 }),
                                 true);
    }

    void askClearAll (std::function<void (bool)> onResult) override
    {
        ask (juce::MessageBoxIconType::WarningIcon, "Clear all MIDI mappings?",
             "This removes every MIDI assignment. Key assignments are not affected.", "OK", std::move (onResult));
    }

    void askReplace (const juce::File& file, std::function<void (bool)> onResult) override
    {
        ask (juce::MessageBoxIconType::QuestionIcon, "Replace existing file?", file.getFullPathName(), "Replace",
             std::move (onResult));
    }

    void chooseExportFile (const juce::File& suggested, std::function<void (const juce::File&)> onChosen) override
    {
        // The program's own dialog, never a desktop helper the tests cannot drive.
        launch (FileDialog::Request::toSave ("Export MIDI Mapping", suggested, "*.xml", true), std::move (onChosen));
    }

    void chooseImportFile (const juce::File& folder, std::function<void (const juce::File&)> onChosen) override
    {
        launch (FileDialog::Request::toOpen ("Import MIDI Mapping", folder, "*.xml"), std::move (onChosen));
    }

    void reveal (const juce::File& file) override { file.revealToUser(); }

private:
    static void styleAsPlainDialog (juce::Button& button)
    {
        button.setComponentID ("plainDialog");
        const juce::Colour text (Palette::getColour (Palette::text));
        button.setColour (juce::TextButton::textColourOffId, text);
        button.setColour (juce::TextButton::textColourOnId, text);
    }

    void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
              const juce::String& yes, std::function<void (bool)> onResult)
    {
        auto window = std::make_unique<juce::AlertWindow> (title, message, icon, &owner);
        window->addButton (yes, 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        // The modal manager owns the window from here and deletes it when dismissed.
        window.release()->enterModalState (true, juce::ModalCallbackFunction::create ([onResult] (int result) {
                                               // Return or the `yes` button gives 1 and so true;
                                               // Escape or Cancel gives 0 and so false.
                                               onResult (result == 1);
                                           }),
                                           true);
    }

    void launch (const FileDialog::Request& request, std::function<void (const juce::File&)> onChosen)
    {
        // The new dialog is built first, then the assignment destroys the previous one, all before
        // the new one opens.
        chooser = std::make_unique<FileDialog> (request);
        chooser->launch (FileDialog::firstFileTo (std::move (onChosen)));
    }

    juce::Component& owner;
    // Replaced by the next chooser; goes with the editor, whose results then never come.
    std::unique_ptr<FileDialog> chooser;
};
}   // namespace

std::unique_ptr<MappingDialogs> MappingDialogs::makeWindowed (juce::Component& owner)
{
    return std::make_unique<WindowedMappingDialogs> (owner);
}
