/*
 * Builds the pop-up menus for the radio and the sample pads and turns the chosen item numbers into
 * actions. A show method builds a menu and opens it without waiting; the answer comes back later
 * through a callback to the matching handle method. Radio choices leave through the two callbacks,
 * while pad choices act on the pad controller directly or open a dialog. The item numbers below
 * tie the build and handle methods together, so both sides must use the same constants.
 */
#include "ui/playlist/CompactPlayerMenus.h"

#include "engine/RadioStreamer.h"
#include "platform/PathBytes.h"
#include "platform/RegularFile.h"
#include "ui/main/RecordingDialogs.h"

#include <array>
#include <cmath>

namespace
{
constexpr int stopRadioItem = 9;
constexpr int loadPadItem = 1, clearPadItem = 2, revealPadItem = 3, firstPadVolumeItem = 10;
// Item 10 is 25% and item 13 is 100%. Volumes come last in the numbering, so more can be added
// without meeting the other pad items.
constexpr std::array<float, 4> padVolumes { 0.25f, 0.5f, 0.75f, 1.0f };

struct RadioItem
{
    const char* name;
    const char* nameContains;
};
// The position in this table is the station number given to onStationChosen, and the item number
// is that plus one. The second text is a fragment looked for in the playing station's name,
// ignoring case, to decide the tick. Station items must stay below stopRadioItem.
constexpr std::array<RadioItem, 3> radioItems { { { "Alpha Boys School Radio", "Alpha" },
                                                  { "Real Roots Radio", "Real Roots" },
                                                  { "Scratch Radio", "Scratch" } } };
}   // namespace

CompactPlayerMenus::CompactPlayerMenus (const std::atomic<bool>& on, const RadioStreamer& r, PadController& p, juce::Component& owner)
    : radioOn (on), radio (r), pads (p), player (owner)
{
}

CompactPlayerMenus::~CompactPlayerMenus() = default;

//==============================================================================
// Radio stations.
juce::PopupMenu CompactPlayerMenus::buildRadioMenu() const
{
    // Read once, so that the ticks and the enabling of "Stop Radio" agree even if the radio
    // changes while the menu is being built.
    const auto on = radioOn.load();
    const auto station = radio.getStationName();
    juce::PopupMenu menu;
    for (size_t i = 0; i < radioItems.size(); ++i)
        menu.addItem ((int) i + 1, radioItems[i].name, true,
                      on && station.containsIgnoreCase (radioItems[i].nameContains));
    menu.addSeparator();
    menu.addItem (stopRadioItem, "Stop Radio", on, false);
    return menu;
}

// Items 1 to 3 become stations 0 to 2. A menu dismissed without a choice gives 0, which matches
// neither branch.
void CompactPlayerMenus::handleRadioMenuResult (int result)
{
    if (result >= 1 && result <= (int) radioItems.size())
    {
        if (onStationChosen)
            onStationChosen (result - 1);
    }
    else if (result == stopRadioItem && onStopRadio)
    {
        onStopRadio();
    }
}

void CompactPlayerMenus::showRadioMenu (juce::Component& radioButton)
{
    buildRadioMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&radioButton),
                                    [safe = juce::Component::SafePointer<juce::Component> (&player), this] (int result) {
                                        // The player owns this object, so a live player means that
                                        // `this` is still valid. The check has to come before any
                                        // member is touched.
                                        if (safe != nullptr)
                                            handleRadioMenuResult (result);
                                    });
}

//==============================================================================
// Sample pads.
juce::PopupMenu CompactPlayerMenus::buildPadMenu (int pad) const
{
    const auto volume = pads.volume (pad);
    juce::PopupMenu volumes;
    for (size_t i = 0; i < padVolumes.size(); ++i)
    {
        // The volume need not be exactly one of the four steps: 0.72 marks 75%, while 0.6 marks
        // none. The steps are 0.25 apart, so no more than one can be marked.
        const auto close = std::abs (volume - padVolumes[i]) <= 0.05f;
        volumes.addItem (firstPadVolumeItem + (int) i,
                         juce::String (juce::roundToInt (padVolumes[i] * 100.0f)) + "%" + (close ? " (*)" : ""));
    }
    juce::PopupMenu menu;
    menu.addItem (loadPadItem, "Load Sample...");
    menu.addItem (clearPadItem, "Clear Pad");
    menu.addSeparator();
    menu.addItem (revealPadItem, "Show in Finder", pads.path (pad).isNotEmpty());
    menu.addSubMenu ("Volume: " + juce::String ((int) (volume * 100.0f)) + "%", volumes);
    return menu;
}

// `path` is the pad's file when the menu opened: a load meanwhile does not
// change what "Show in Finder" shows.
void CompactPlayerMenus::handlePadMenuResult (int result, int pad, const juce::String& path)
{
    if (result == loadPadItem)
        chooseSampleForPad (pad);
    else if (result == clearPadItem)
        pads.clear (pad);
    else if (result == revealPadItem && path.isNotEmpty())
        padDialogs().revealToUser (fileAtPath (path));
    else if (result >= firstPadVolumeItem && result < firstPadVolumeItem + (int) padVolumes.size())
        pads.setVolume (pad, padVolumes[(size_t) (result - firstPadVolumeItem)]);
}

// The range check comes first because the calls after it pass the pad number on to the controller.
// A loaded pad gets the menu.
void CompactPlayerMenus::showPadMenu (int pad, juce::Component& padButton)
{
    if (! juce::isPositiveAndBelow (pad, SamplePadBank::numPads))
        return;
    if (! pads.loaded (pad))
        return chooseSampleForPad (pad);
    // The path is copied into the callback now, before the menu is answered, which is what keeps
    // the reveal item on the file the menu was opened for.
    buildPadMenu (pad).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&padButton),
                                      [safe = juce::Component::SafePointer<juce::Component> (&player), this, pad, path = pads.path (pad)] (int result) {
                                          if (safe != nullptr)
                                              handlePadMenuResult (result, pad, path);
                                      });
}

// The file is read by the pads' loader in the background and installed on the
// message thread, then the decks show it and the pad file keeps it, as for a
// pad loaded on the full face; this pad's button follows at the next tick. A
// folder, a FIFO or a path that names nothing is ignored.
void CompactPlayerMenus::chooseSampleForPad (int pad)
{
    if (! juce::isPositiveAndBelow (pad, SamplePadBank::numPads))
        return;
    // Pads are lettered from A, so pad 2 is titled "Load Sample for Pad C".
    const auto title = "Load Sample for Pad " + juce::String::charToString ((juce::juce_wchar) ('A' + pad));
    padDialogs().chooseFileToOpenFrom (
        juce::File::getSpecialLocation (juce::File::userMusicDirectory), title, PadLoader::chooserPatterns,
        [safe = juce::Component::SafePointer<juce::Component> (&player), this, pad] (const juce::Array<juce::File>& chosen) {
            // A cancelled chooser gives an empty list. The player is tested first, since `pads` is
            // reached through `this`.
            if (safe == nullptr || chosen.isEmpty() || ! isRegularFile (chosen.getFirst().getFullPathName()))
                return;
            pads.loadFile (pad, chosen.getFirst());
        });
}

// The shared dialogs are asked for on each call, so they may appear or go away between calls. The
// player's own are made on first need and then kept, and the reference returned stays owned by
// whoever supplied it.
RecordingDialogs& CompactPlayerMenus::padDialogs()
{
    if (auto* shared = dialogs ? dialogs() : nullptr)
        return *shared;
    if (ownDialogs == nullptr)
        ownDialogs = RecordingDialogs::makeWindowed (player);
    return *ownDialogs;
}
