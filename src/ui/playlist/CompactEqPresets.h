#pragma once

#include "controls/EqControls.h"
#include "ui/look/CustomButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The compact player's equaliser row: the EQ switch, the preset name box with
// its menu, and the arrows that step through the presets (the factory rows,
// then the user's ".eqpreset" files). Everything goes through the equaliser's
// controls, so the full face's equaliser panel shows what this row applied,
// and this row names the preset the equaliser holds however it came.
//
// The buttons are the player's own children (addTo); the player paints the
// name box (paintNameBox) and passes presses on it (showMenu). Message thread only.
class CompactEqPresets final : private EqControls::Listener
{
public:
    // One row of the preset list.
    struct Entry
    {
        int kind = 0;        // 0 parametric factory, 1 graphic factory, 2 user file
        int index = -1;      // the factory row; -1 for a file
        juce::String path;   // the file's full path; empty for factory rows
        juce::String name;   // upper case
    };
    static constexpr int parametricKind = 0, graphicKind = 1, userFileKind = 2;

    // `player` is repainted where the row changes; `applied` is called after
    // each switch or preset applied here (may be empty). `equaliser` and
    // `player` outlive this.
    CompactEqPresets (EqControls& equaliser, juce::Component& player, std::function<void()> applied);
    ~CompactEqPresets() override;

    // The arrows and the switch, as children of the player.
    void addTo (juce::Component& player);
    // The switch at the left of `row`, the arrows at its right, the name between.
    void layOut (juce::Rectangle<int> row);
    // Shown, the switch as the equaliser holds it.
    void show();
    void paintNameBox (juce::Graphics& g) const;

    void rebuildList();
    void step (int delta);
    // A preset chosen here also switches the equaliser on.
    void apply (const Entry& entry);
    void showMenu();
    // The menu built, and its result handled, apart from showing it, so that a
    // result can be given by item number.
    juce::PopupMenu buildMenu() const;
    void handleMenuResult (int result);

    PresetArrow prevArrow { true }, nextArrow { false };
    juce::TextButton eqButton { "EQ" };

    std::vector<Entry> entries;
    // The entry the equaliser plays, applied here or on the full face; -1 for
    // none (or a preset this list does not hold).
    int index = -1;
    // The equaliser's preset name in capitals; empty when none is named.
    juce::String name;
    juce::Rectangle<int> nameArea;

private:
    void equaliserChanged (const EqControls& eq, EqControls::Change change) override;
    // The preset name and entry the equaliser's controls hold now.
    void follow();
    bool applyFile (const juce::File& file);

    EqControls& equaliser;
    juce::Component& player;
    const std::function<void()> applied;

    JUCE_DECLARE_NON_COPYABLE (CompactEqPresets)
};
