// The compact player's menus: equaliser presets (factory rows and the user's
// ".eqpreset" files), radio stations, a pad's load / clear / volume menu and
// its file chooser, and the background colour with its custom selector.
#include "ui/playlist/CompactPlayerComponent.h"

#include "controls/EqControls.h"
#include "controls/EqFactoryPresets.h"
#include "controls/PadController.h"
#include "app/SettingsFile.h"
#include "engine/AudioEngine.h"
#include "platform/RegularFile.h"
#include "ui/main/RecordingDialogs.h"
#include "platform/PathBytes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int stopRadioItem = 9;
constexpr int loadPadItem = 1, clearPadItem = 2, revealPadItem = 3, firstPadVolumeItem = 10;
constexpr std::array<float, 4> padVolumes { 0.25f, 0.5f, 0.75f, 1.0f };
constexpr int customColourItem = 7;
// Selector moves come in dozens a second: the file is written once they rest.
constexpr double colourSaveRestMs = 500.0;

struct RadioItem
{
    const char* name;
    const char* nameContains;
};
constexpr std::array<RadioItem, 3> radioItems { { { "Alpha Boys School Radio", "Alpha" },
                                                  { "Real Roots Radio", "Real Roots" },
                                                  { "Scratch Radio", "Scratch" } } };

struct NamedBackground
{
    const char* name;
    juce::uint32 argb;
};
constexpr std::array<NamedBackground, 6> namedBackgrounds { { { "Dark Gray", 0xff161616 },
                                                              { "Studio Blue", 0xff0a0f1a },
                                                              { "Carbon", 0xff0c0d0f },
                                                              { "Sunset Dub", 0xff120a14 },
                                                              { "Walnut Gold", 0xff0f0d0b },
                                                              { "Cream White", 0xfff4ecda } } };

// The custom colour selector, owned by its call-out. When the call-out
// closes, the colour it shows is the player's and a write still waiting for
// the moves to rest happens now.
class ColourSelectorBox final : public juce::ColourSelector
{
public:
    explicit ColourSelectorBox (CompactPlayerComponent& p)
        : juce::ColourSelector (showColourAtTop | showSliders | showColourspace), player (&p)
    {
    }

    ~ColourSelectorBox() override
    {
        auto* p = player.getComponent();
        if (p == nullptr)
            return;
        removeChangeListener (p);
        const auto shown = getCurrentColour().withAlpha (1.0f).getARGB();
        if (shown != p->compactBackgroundColour || p->backgroundSaveDueMs > 0.0)
        {
            p->compactBackgroundColour = shown;
            p->saveBackgroundColour();
            p->repaint();
        }
    }

private:
    juce::Component::SafePointer<CompactPlayerComponent> player;
};

}   // namespace

//==============================================================================
// Equaliser presets: the factory rows and the user's files, applied through the
// equaliser's controls, so the equaliser panel shows what this face applied.
void CompactPlayerComponent::rebuildEqPresetList()
{
    eqPresets.clear();
    for (int row = 0; row < EqFactoryPresets::numParametricRows; ++row)
        eqPresets.push_back ({ parametricKind, row, {}, juce::String (EqFactoryPresets::parametricRows[(size_t) row].name).toUpperCase() });
    for (int row = 0; row < EqFactoryPresets::numGraphicRows; ++row)
        eqPresets.push_back ({ graphicKind, row, {}, juce::String (EqFactoryPresets::graphicRows[(size_t) row].name).toUpperCase() });
    // Listed once: files saved later in the run join at the next start.
    for (const auto& file : controls.equaliser.presetLibrary().list())
        eqPresets.push_back ({ userFileKind, -1, file.getFullPathName(), file.getFileNameWithoutExtension().toUpperCase() });
}

void CompactPlayerComponent::stepEqPreset (int delta)
{
    if (eqPresets.empty())
        rebuildEqPresetList();
    const auto count = (int) eqPresets.size();
    auto i = eqPresetIndex + delta;
    if (i < 0)
        i = count - 1;
    else if (i >= count)
        i = 0;
    eqPresetIndex = i;
    applyEqPreset (eqPresets[(size_t) i]);
}

// A preset chosen here also switches the equaliser on.
void CompactPlayerComponent::applyEqPreset (const EqPresetMenuEntry& entry)
{
    auto& eq = controls.equaliser;
    if (entry.kind == parametricKind && juce::isPositiveAndBelow (entry.index, EqFactoryPresets::numParametricRows))
        eq.applyFactoryRow (false, entry.index);
    else if (entry.kind == graphicKind && juce::isPositiveAndBelow (entry.index, EqFactoryPresets::numGraphicRows))
        eq.applyFactoryRow (true, entry.index);
    else if (! applyEqPresetFile (juce::File (entry.path)))
        return;   // not a preset: nothing changes, not even the name
    eq.setEnabled (true);
    if (onEqChanged)
        onEqChanged();
}

// The equaliser's switch, and the preset it holds however it came (here, the
// equaliser panel's rows, arrows, INIT and files, a session, the reset).
void CompactPlayerComponent::equaliserChanged (const EqControls& eq, EqControls::Change change)
{
    using Part = EqControls::Part;
    eqButton.setToggleState (eq.enabled(), juce::dontSendNotification);
    if (change.part == Part::row || change.part == Part::preset || change.part == Part::init || change.part == Part::everything)
        followEqPreset();
}

// The list's entry the equaliser names: the row it applied last when that row
// bears its name, else a user file of that name. A name the list does not
// hold (a file saved after the list was made) still shows, with no entry ticked.
void CompactPlayerComponent::followEqPreset()
{
    const auto& eq = controls.equaliser;
    const auto name = eq.presetName().toUpperCase();
    const auto rowKind = eq.graphicMode() ? graphicKind : parametricKind;
    const auto named = [&name] (const EqPresetMenuEntry& entry) { return entry.name == name; };
    auto found = std::find_if (eqPresets.begin(), eqPresets.end(), [&] (const EqPresetMenuEntry& entry) {
        return entry.kind == rowKind && entry.index == eq.factoryRow() && named (entry);
    });
    if (found == eqPresets.end())
        found = std::find_if (eqPresets.begin(), eqPresets.end(), [&] (const EqPresetMenuEntry& entry) {
            return entry.kind == userFileKind && named (entry);
        });
    const auto index = name.isEmpty() || found == eqPresets.end() ? -1 : (int) std::distance (eqPresets.begin(), found);
    if (index == eqPresetIndex && name == eqPresetName)
        return;
    eqPresetIndex = index;
    eqPresetName = name;
    repaint (presetNameArea);
}

// Every value the file holds, as the equaliser panel's LOAD takes it: a file
// that is refused (not XML, too big, a DOCTYPE, another root) is no preset, and
// every number is checked and limited to its control's travel.
bool CompactPlayerComponent::applyEqPresetFile (const juce::File& file)
{
    auto& eq = controls.equaliser;
    if (eq.presetLibrary().read (file) == nullptr)
        return false;
    eq.loadPresetFile (file);
    return true;
}

juce::PopupMenu CompactPlayerComponent::buildEqPresetMenu() const
{
    juce::PopupMenu parametric, graphic, user;
    for (size_t i = 0; i < eqPresets.size(); ++i)
    {
        const auto& entry = eqPresets[i];
        auto& menu = entry.kind == parametricKind ? parametric : entry.kind == graphicKind ? graphic
                                                                                           : user;
        menu.addItem ((int) i + 1, entry.name, true, (int) i == eqPresetIndex);
    }
    juce::PopupMenu menu;
    menu.addSubMenu ("Parametric", parametric);
    menu.addSubMenu ("Graphic", graphic);
    if (user.getNumItems() > 0)
        menu.addSubMenu ("User Presets", user);
    return menu;
}

void CompactPlayerComponent::handleEqPresetMenuResult (int result)
{
    if (result < 1 || result > (int) eqPresets.size())
        return;
    eqPresetIndex = result - 1;
    applyEqPreset (eqPresets[(size_t) eqPresetIndex]);
}

void CompactPlayerComponent::showEqPresetMenu()
{
    buildEqPresetMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (presetNameArea)),
        [safe = SafePointer<CompactPlayerComponent> (this)] (int result) {
            if (safe != nullptr)
                safe->handleEqPresetMenuResult (result);
        });
}

//==============================================================================
// Radio stations.
juce::PopupMenu CompactPlayerComponent::buildRadioMenu() const
{
    const auto radioOn = engine.radioMode.load();
    const auto station = engine.radio.getStationName();
    juce::PopupMenu menu;
    for (size_t i = 0; i < radioItems.size(); ++i)
        menu.addItem ((int) i + 1, radioItems[i].name, true,
                      radioOn && station.containsIgnoreCase (radioItems[i].nameContains));
    menu.addSeparator();
    menu.addItem (stopRadioItem, "Stop Radio", radioOn, false);
    return menu;
}

void CompactPlayerComponent::handleRadioMenuResult (int result)
{
    if (result >= 1 && result <= (int) radioItems.size())
    {
        if (onRadioStationChosen)
            onRadioStationChosen (result - 1);
    }
    else if (result == stopRadioItem && onRadioButton)
    {
        onRadioButton();
    }
}

void CompactPlayerComponent::showRadioMenu()
{
    buildRadioMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&radioButton),
                                    [safe = SafePointer<CompactPlayerComponent> (this)] (int result) {
                                        if (safe != nullptr)
                                            safe->handleRadioMenuResult (result);
                                    });
}

//==============================================================================
// Sample pads.
juce::PopupMenu CompactPlayerComponent::buildPadMenu (int pad) const
{
    const auto volume = controls.pads.volume (pad);
    juce::PopupMenu volumes;
    for (size_t i = 0; i < padVolumes.size(); ++i)
    {
        const auto close = std::abs (volume - padVolumes[i]) <= 0.05f;
        volumes.addItem (firstPadVolumeItem + (int) i,
                         juce::String (juce::roundToInt (padVolumes[i] * 100.0f)) + "%" + (close ? " (*)" : ""));
    }
    juce::PopupMenu menu;
    menu.addItem (loadPadItem, "Load Sample...");
    menu.addItem (clearPadItem, "Clear Pad");
    menu.addSeparator();
    menu.addItem (revealPadItem, "Show in Finder", controls.pads.path (pad).isNotEmpty());
    menu.addSubMenu ("Volume: " + juce::String ((int) (volume * 100.0f)) + "%", volumes);
    return menu;
}

// `path` is the pad's file when the menu opened: a load meanwhile does not
// change what "Show in Finder" shows.
void CompactPlayerComponent::handlePadMenuResult (int result, int pad, const juce::String& path)
{
    if (result == loadPadItem)
        chooseSampleForPad (pad);
    else if (result == clearPadItem)
        controls.pads.clear (pad);
    else if (result == revealPadItem && path.isNotEmpty())
        padDialogs().revealToUser (fileAtPath (path));
    else if (result >= firstPadVolumeItem && result < firstPadVolumeItem + (int) padVolumes.size())
        controls.pads.setVolume (pad, padVolumes[(size_t) (result - firstPadVolumeItem)]);
}

void CompactPlayerComponent::showPadMenu (int pad)
{
    if (! juce::isPositiveAndBelow (pad, SamplePadBank::numPads))
        return;
    if (! controls.pads.loaded (pad))
        return chooseSampleForPad (pad);
    buildPadMenu (pad).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (padButtons[pad]),
                                      [safe = SafePointer<CompactPlayerComponent> (this), pad, path = controls.pads.path (pad)] (int result) {
                                          if (safe != nullptr)
                                              safe->handlePadMenuResult (result, pad, path);
                                      });
}

// The file is read by the pads' loader in the background and installed on the
// message thread, then the decks show it and the pad file keeps it, as for a
// pad loaded on the full face; this pad's button follows at the next tick. A
// folder, a FIFO or a path that names nothing is ignored.
void CompactPlayerComponent::chooseSampleForPad (int pad)
{
    if (! juce::isPositiveAndBelow (pad, SamplePadBank::numPads))
        return;
    const auto title = "Load Sample for Pad " + juce::String::charToString ((juce::juce_wchar) ('A' + pad));
    padDialogs().chooseFileToOpenFrom (
        juce::File::getSpecialLocation (juce::File::userMusicDirectory), title, PadLoader::chooserPatterns,
        [safe = SafePointer<CompactPlayerComponent> (this), pad] (const juce::Array<juce::File>& chosen) {
            if (safe == nullptr || chosen.isEmpty() || ! isRegularFile (chosen.getFirst().getFullPathName()))
                return;
            safe->controls.pads.loadFile (pad, chosen.getFirst());
        });
}

RecordingDialogs& CompactPlayerComponent::padDialogs()
{
    if (auto* shared = dialogs ? dialogs() : nullptr)
        return *shared;
    if (ownDialogs == nullptr)
        ownDialogs = RecordingDialogs::makeWindowed (*this);
    return *ownDialogs;
}

//==============================================================================
// The background colour.
juce::PopupMenu CompactPlayerComponent::buildBackgroundMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("PLAYER BACKGROUND");
    for (size_t i = 0; i < namedBackgrounds.size(); ++i)
        menu.addItem ((int) i + 1, namedBackgrounds[i].name, true, compactBackgroundColour == namedBackgrounds[i].argb);
    menu.addSeparator();
    menu.addItem (customColourItem, "Custom...");
    return menu;
}

void CompactPlayerComponent::handleBackgroundMenuResult (int result)
{
    if (result >= 1 && result <= (int) namedBackgrounds.size())
    {
        compactBackgroundColour = namedBackgrounds[(size_t) result - 1].argb;
        saveBackgroundColour();
        repaint();
    }
    else if (result == customColourItem)
    {
        showCustomColourChooser();
    }
}

void CompactPlayerComponent::showBackgroundMenu()
{
    buildBackgroundMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                         [safe = SafePointer<CompactPlayerComponent> (this)] (int result) {
                                             if (safe != nullptr)
                                                 safe->handleBackgroundMenuResult (result);
                                         });
}

void CompactPlayerComponent::showCustomColourChooser()
{
    auto selector = std::make_unique<ColourSelectorBox> (*this);
    selector->setCurrentColour (juce::Colour (compactBackgroundColour), juce::dontSendNotification);
    selector->setSize (256, 300);
    selector->addChangeListener (this);
    colourSelector = selector.get();
    juce::CallOutBox::launchAsynchronously (std::move (selector), getScreenBounds(), nullptr);
}

// Each move shows at once; the file waits until the moves rest (the timer
// writes it then), or until the selector closes or the player goes.
void CompactPlayerComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*> (source);
    if (selector == nullptr)
        return;
    compactBackgroundColour = selector->getCurrentColour().withAlpha (1.0f).getARGB();
    backgroundSaveDueMs = clockMs() + colourSaveRestMs;
    repaint();
}

void CompactPlayerComponent::loadBackgroundColour()
{
    // A missing, refused or foreign file leaves the colour as it is.
    if (const auto settings = SettingsFile::read())
        compactBackgroundColour = static_cast<juce::uint32> (
            SettingsFile::readInt (settings.get(), "compactBg", static_cast<int> (defaultBackground)));
}

void CompactPlayerComponent::saveBackgroundColour()
{
    backgroundSaveDueMs = 0.0;
    const auto argb = compactBackgroundColour;
    SettingsFile::writeKeepingOthers ([argb] (juce::XmlElement& root) {
        root.setAttribute ("compactBg", static_cast<int> (argb));   // signed decimal ARGB
    });
}
