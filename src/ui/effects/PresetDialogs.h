#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The menu, file chooser and question box of an effect panel's presets, behind
// one small interface: the program shows real windows, tests answer them from a
// script. Message thread only; every answer arrives later, on the message thread,
// so a caller's callback holds a safe pointer to whatever it touches.
class PresetDialogs
{
public:
    struct Chooser
    {
        juce::String title;     // "Save EQ Preset"
        juce::File folder;      // where it opens
        juce::String pattern;   // "*.eqpreset"
        bool saving = false;    // save mode (a new name may be typed) or open mode
    };

    struct Question
    {
        juce::String title, message, confirmText, cancelText;
    };

    virtual ~PresetDialogs() = default;

    // Pops `menu` up under `target`; onResult gets the chosen item's id, 0 when
    // the menu was dismissed.
    virtual void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int id)> onResult) = 0;

    // onChosen gets the chosen file, or an empty File when the chooser was cancelled.
    virtual void chooseFile (const Chooser& chooser, std::function<void (const juce::File& chosen)> onChosen) = 0;

    // A warning box with two buttons; onAnswer gets true only for the confirm button.
    virtual void ask (const Question& question, std::function<void (bool confirmed)> onAnswer) = 0;

    // Real windows: the framework's menu and box and the program's file dialog
    // (FileDialog), placed over `owner`, which must outlive the object.
    static std::unique_ptr<PresetDialogs> makeWindowed (juce::Component& owner);
};
