// The cue device, siren slot and radio station menus: each chosen item goes
// to the engine's cue output, the siren's SirenSlotHost or the core's radio.
#include "ui/main/PickerMenus.h"

#include "app/HubCore.h"
#include "controls/SirenPresets.h"
#include "ui/main/HeaderBar.h"

namespace
{
// CUE DEV shows names up to this many characters whole, longer ones cut short.
constexpr int wholeNameCharacters = 14, shortenedNameCharacters = 12;

constexpr int firstFactoryItem = 100, numSlots = 4;
constexpr int stopRadioItem = 9;

// The factory table's rows, grouped as the menu lists them.
struct FactoryGroup
{
    const char* title;
    int firstRow, numRows;
};
constexpr FactoryGroup factoryGroups[] = { { "Classics", 0, 5 }, { "Soundsystem", 5, 11 }, { "VIVizer Session", 16, 47 } };
static_assert (factoryGroups[2].firstRow + factoryGroups[2].numRows == numFactorySirenPresets);

RecordingDialogs::Box plainBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    return { icon, title, message, { { "OK", 0 } } };
}

// Shows `menu` with `options`; its answer reaches `handle` on `menus` while they are still there.
template <typename Handle>
void showFor (PickerMenus& menus, juce::PopupMenu menu, const juce::PopupMenu::Options& options, Handle handle)
{
    menu.showMenuAsync (options, [weak = juce::WeakReference<PickerMenus> (&menus), handle] (int result) {
        if (auto* alive = weak.get())
            handle (*alive, result);
    });
}
}   // namespace

PickerMenus::PickerMenus (HubCore& hubCore, HeaderBar& headerBar, std::unique_ptr<RecordingDialogs>& recordingDialogs)
    : core (hubCore), header (headerBar), dialogs (recordingDialogs)
{
}

PickerMenus::~PickerMenus() = default;

// CUE DEV has no size on the full-control face: the menu then hangs under
// SETTINGS, whose menus are the other way here.
void PickerMenus::showCueDeviceMenu()
{
    const auto names = core.engine.cueOutput.getAvailableDevices();
    if (names.isEmpty())
    {
        dialogs->showBox (plainBox (juce::MessageBoxIconType::InfoIcon, "No Devices",
                                    "No additional audio output devices found."),
                          [] (int) {});
        return;
    }
    auto& anchor = header.cueDeviceButton.getWidth() > 0 && header.cueDeviceButton.getHeight() > 0 ? header.cueDeviceButton : header.settingsButton;
    showFor (*this, buildCueDeviceMenu (names), juce::PopupMenu::Options().withTargetComponent (&anchor),
             [names] (PickerMenus& menus, int itemId) { menus.openCueDevice (itemId, names); });
}

juce::PopupMenu PickerMenus::buildCueDeviceMenu (const juce::StringArray& names)
{
    juce::PopupMenu menu;
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, false);
    return menu;
}

// The manager has let go of the previous device before it tries this one, so a
// refusal leaves no cue device running; CUE DEV keeps naming the last success.
void PickerMenus::openCueDevice (int itemId, const juce::StringArray& names)
{
    if (itemId < 1 || itemId > names.size())
        return;
    const auto name = names[itemId - 1];
    if (core.engine.cueOutput.openDevice (name))
    {
        header.cueDeviceButton.setButtonText (cueDeviceButtonText (name));
        return;
    }
    dialogs->showBox (plainBox (juce::MessageBoxIconType::WarningIcon, "Device Error", "Could not open: " + name),
                      [] (int) {});
}

// Counted in characters, so a name is never cut inside a letter's bytes.
juce::String PickerMenus::cueDeviceButtonText (const juce::String& name)
{
    if (name.length() <= wholeNameCharacters)
        return name;
    return name.substring (0, shortenedNameCharacters) + "..";
}

// At the mouse: it is asked for from the compact player, away from any header button.
void PickerMenus::showSirenSlotMenu()
{
    if (core.gestures.sirenSlotHost == nullptr)
        return;
    showFor (*this, buildSirenSlotMenu(), juce::PopupMenu::Options(),
             [] (PickerMenus& menus, int id) { menus.handleSirenSlotMenuResult (id); });
}

juce::PopupMenu PickerMenus::buildSirenSlotMenu() const
{
    juce::PopupMenu menu;
    const auto* host = core.gestures.sirenSlotHost;
    if (host == nullptr)
        return menu;
    const auto names = host->factoryPresetNames();
    for (const auto& group : factoryGroups)
    {
        juce::PopupMenu rows;
        for (int row = group.firstRow; row < juce::jmin (group.firstRow + group.numRows, names.size()); ++row)
            rows.addItem (firstFactoryItem + row, names[row], true, false);
        menu.addSubMenu (group.title, rows);
    }
    menu.addSeparator();
    menu.addSectionHeader ("Deck Slots");
    for (int slot = 0; slot < numSlots; ++slot)
        menu.addItem (slot + 1, "S" + juce::String (slot + 1) + "  " + (host->isSlotStored (slot) ? "Assigned" : "Default"),
                      true, false);
    return menu;
}

// A slot is recalled even when it is the current one: the performer asked for
// it again, so live tweaks since go.
void PickerMenus::handleSirenSlotMenuResult (int id)
{
    auto* host = core.gestures.sirenSlotHost;
    if (host == nullptr)
        return;
    if (id >= firstFactoryItem && id < firstFactoryItem + numFactorySirenPresets)
        host->applyFactoryPreset (id - firstFactoryItem);
    else if (id >= 1 && id <= numSlots)
        host->recallSlot (id - 1, true);
}

void PickerMenus::showRadioMenu()
{
    showFor (*this, buildRadioMenu(), juce::PopupMenu::Options().withTargetComponent (&header.radioButton),
             [] (PickerMenus& menus, int result) { menus.handleRadioMenuResult (result); });
}

juce::PopupMenu PickerMenus::buildRadioMenu() const
{
    juce::PopupMenu menu;
    for (int row = 0; row < StationTable::numStations; ++row)
        menu.addItem (row + 1, core.radio.stations.stationAt (row).name, true,
                      core.radio.on && row == core.radio.stationIndex);
    menu.addSeparator();
    menu.addItem (stopRadioItem, "Stop Radio", core.radio.on, false);
    return menu;
}

void PickerMenus::handleRadioMenuResult (int result)
{
    if (result == stopRadioItem)
        core.radio.stop();
    else if (result >= 1 && result <= StationTable::numStations)
        core.radio.startStation (result - 1);
}
