// The cue device menu: the cue output manager's devices, the chosen one opened
// and named on CUE DEV.
#include "ui/main/MainComponent.h"

namespace
{
// CUE DEV shows names up to this many characters whole, longer ones cut short.
constexpr int wholeNameCharacters = 14, shortenedNameCharacters = 12;

RecordingDialogs::Box plainBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    return { icon, title, message, { { "OK", 0 } } };
}
} // namespace

// CUE DEV has no size on the full-control face: the menu then hangs under
// SETTINGS, whose menus are the other way here.
void MainComponent::showCueDeviceMenu()
{
    const auto names = engine.cueOutput.getAvailableDevices();
    if (names.isEmpty())
    {
        recordingDialogs->showBox (plainBox (juce::MessageBoxIconType::InfoIcon, "No Devices",
                                             "No additional audio output devices found."),
                                   [] (int) {});
        return;
    }
    auto& anchor = header.cueDeviceButton.getWidth() > 0 && header.cueDeviceButton.getHeight() > 0 ? header.cueDeviceButton : header.settingsButton;
    buildCueDeviceMenu (names).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                                              [safe = SafePointer<MainComponent> (this), names] (int itemId) {
                                                  if (safe != nullptr)
                                                      safe->openCueDevice (itemId, names);
                                              });
}

juce::PopupMenu MainComponent::buildCueDeviceMenu (const juce::StringArray& names)
{
    juce::PopupMenu menu;
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, false);
    return menu;
}

// The manager has let go of the previous device before it tries this one, so a
// refusal leaves no cue device running; CUE DEV keeps naming the last success.
void MainComponent::openCueDevice (int itemId, const juce::StringArray& names)
{
    if (itemId < 1 || itemId > names.size())
        return;
    const auto name = names[itemId - 1];
    if (engine.cueOutput.openDevice (name))
    {
        header.cueDeviceButton.setButtonText (cueDeviceButtonText (name));
        return;
    }
    recordingDialogs->showBox (plainBox (juce::MessageBoxIconType::WarningIcon, "Device Error", "Could not open: " + name),
                               [] (int) {});
}

// Counted in characters, so a name is never cut inside a letter's bytes.
juce::String MainComponent::cueDeviceButtonText (const juce::String& name)
{
    if (name.length() <= wholeNameCharacters)
        return name;
    return name.substring (0, shortenedNameCharacters) + "..";
}
