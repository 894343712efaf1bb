#include "ui/playlist/CompactEqPresets.h"

#include "controls/EqFactoryPresets.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/CompactButtonLooks.h"

#include <algorithm>

CompactEqPresets::CompactEqPresets (EqControls& eq, juce::Component& p, std::function<void()> whenApplied)
    : equaliser (eq), player (p), applied (std::move (whenApplied))
{
    prevArrow.onClick = [this] { step (-1); };
    nextArrow.onClick = [this] { step (1); };
    eqButton.setComponentID ("cp_eq_on");
    CompactButtonLooks::standFor (eqButton, "eq_on");
    eqButton.setTooltip ("Enable / disable the EQ");
    eqButton.setClickingTogglesState (true);
    eqButton.setToggleState (equaliser.enabled(), juce::dontSendNotification);
    const auto green = Palette::getColour (Palette::green);
    CompactButtonLooks::setColours (eqButton, 0xff0e1a0e, green, green, 0xff000000);
    eqButton.onClick = [this] {
        equaliser.setEnabled (eqButton.getToggleState());
        if (applied)
            applied();
        player.repaint();
    };
    rebuildList();
    equaliser.addListener (this);
    // The equaliser may have a preset already (applied on the full face).
    follow();
}

CompactEqPresets::~CompactEqPresets() { equaliser.removeListener (this); }

void CompactEqPresets::addTo (juce::Component& p)
{
    for (auto* c : std::initializer_list<juce::Component*> { &prevArrow, &nextArrow, &eqButton })
        p.addAndMakeVisible (c);
}

void CompactEqPresets::layOut (juce::Rectangle<int> row)
{
    eqButton.setBounds (row.removeFromLeft (40).reduced (0, 1));
    row.removeFromLeft (6);
    nextArrow.setBounds (row.removeFromRight (24).reduced (0, 1));
    row.removeFromRight (2);
    prevArrow.setBounds (row.removeFromRight (24).reduced (0, 1));
    row.removeFromRight (6);
    nameArea = row;
}

void CompactEqPresets::show()
{
    prevArrow.setVisible (true);
    nextArrow.setVisible (true);
    eqButton.setVisible (true);
    eqButton.setToggleState (equaliser.enabled(), juce::dontSendNotification);
}

void CompactEqPresets::paintNameBox (juce::Graphics& g) const
{
    if (nameArea.isEmpty())
        return;
    const auto p = nameArea.toFloat();
    const bool none = name.isEmpty();
    g.setColour (juce::Colour (0xff020604));
    g.fillRoundedRectangle (p, 3.0f);
    juce::Path outline;
    outline.addRoundedRectangle (p.reduced (0.5f), 3.0f);
    g.setColour (juce::Colour (0xff009922).withAlpha (none ? 0.25f : 0.55f));
    g.strokePath (outline, juce::PathStrokeType (0.8f));
    g.setColour (readableOn (none ? juce::Colour (0xff226622) : juce::Colour (0xff66ff88), juce::Colour (0xff020604), thinTypeRatio));
    g.setFont (makeMonoFont (9.0f, ! none));
    g.drawText (none ? juce::String ("select preset") : name,
                nameArea.getX() + 6, nameArea.getY(), nameArea.getWidth() - 12,
                nameArea.getHeight(), juce::Justification::centred, true);
}

//==============================================================================
// The factory rows and the user's files, applied through the equaliser's
// controls, so the equaliser panel shows what this row applied.
void CompactEqPresets::rebuildList()
{
    entries.clear();
    for (int row = 0; row < EqFactoryPresets::numParametricRows; ++row)
        entries.push_back ({ parametricKind, row, {}, juce::String (EqFactoryPresets::parametricRows[(size_t) row].name).toUpperCase() });
    for (int row = 0; row < EqFactoryPresets::numGraphicRows; ++row)
        entries.push_back ({ graphicKind, row, {}, juce::String (EqFactoryPresets::graphicRows[(size_t) row].name).toUpperCase() });
    // Listed once: files saved later in the run join at the next start.
    for (const auto& file : equaliser.presetLibrary().list())
        entries.push_back ({ userFileKind, -1, file.getFullPathName(), file.getFileNameWithoutExtension().toUpperCase() });
}

void CompactEqPresets::step (int delta)
{
    if (entries.empty())
        rebuildList();
    const auto count = (int) entries.size();
    auto i = index + delta;
    if (i < 0)
        i = count - 1;
    else if (i >= count)
        i = 0;
    index = i;
    apply (entries[(size_t) i]);
}

void CompactEqPresets::apply (const Entry& entry)
{
    auto& eq = equaliser;
    if (entry.kind == parametricKind && juce::isPositiveAndBelow (entry.index, EqFactoryPresets::numParametricRows))
        eq.applyFactoryRow (false, entry.index);
    else if (entry.kind == graphicKind && juce::isPositiveAndBelow (entry.index, EqFactoryPresets::numGraphicRows))
        eq.applyFactoryRow (true, entry.index);
    else if (! applyFile (juce::File (entry.path)))
        return;   // not a preset: nothing changes, not even the name
    eq.setEnabled (true);
    if (applied)
        applied();
}

// The equaliser's switch, and the preset it holds however it came (here, the
// equaliser panel's rows, arrows, INIT and files, a session, the reset).
void CompactEqPresets::equaliserChanged (const EqControls& eq, EqControls::Change change)
{
    using Part = EqControls::Part;
    eqButton.setToggleState (eq.enabled(), juce::dontSendNotification);
    if (change.part == Part::row || change.part == Part::preset || change.part == Part::init || change.part == Part::everything)
        follow();
}

// The list's entry the equaliser names: the row it applied last when that row
// bears its name, else a user file of that name. A name the list does not
// hold (a file saved after the list was made) still shows, with no entry ticked.
void CompactEqPresets::follow()
{
    const auto& eq = equaliser;
    const auto held = eq.presetName().toUpperCase();
    const auto rowKind = eq.graphicMode() ? graphicKind : parametricKind;
    const auto named = [&held] (const Entry& entry) { return entry.name == held; };
    auto found = std::find_if (entries.begin(), entries.end(), [&] (const Entry& entry) {
        return entry.kind == rowKind && entry.index == eq.factoryRow() && named (entry);
    });
    if (found == entries.end())
        found = std::find_if (entries.begin(), entries.end(), [&] (const Entry& entry) {
            return entry.kind == userFileKind && named (entry);
        });
    const auto at = held.isEmpty() || found == entries.end() ? -1 : (int) std::distance (entries.begin(), found);
    if (at == index && held == name)
        return;
    index = at;
    name = held;
    player.repaint (nameArea);
}

// Every value the file holds, as the equaliser panel's LOAD takes it: a file
// that is refused (not XML, too big, a DOCTYPE, another root) is no preset, and
// every number is checked and limited to its control's travel.
bool CompactEqPresets::applyFile (const juce::File& file)
{
    if (equaliser.presetLibrary().read (file) == nullptr)
        return false;
    equaliser.loadPresetFile (file);
    return true;
}

juce::PopupMenu CompactEqPresets::buildMenu() const
{
    juce::PopupMenu parametric, graphic, user;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        auto& menu = entry.kind == parametricKind ? parametric : entry.kind == graphicKind ? graphic
                                                                                           : user;
        menu.addItem ((int) i + 1, entry.name, true, (int) i == index);
    }
    juce::PopupMenu menu;
    menu.addSubMenu ("Parametric", parametric);
    menu.addSubMenu ("Graphic", graphic);
    if (user.getNumItems() > 0)
        menu.addSubMenu ("User Presets", user);
    return menu;
}

void CompactEqPresets::handleMenuResult (int result)
{
    if (result < 1 || result > (int) entries.size())
        return;
    index = result - 1;
    apply (entries[(size_t) index]);
}

// The answer comes after the menu closes: it is handled only while the player
// (and so this row) still stands.
void CompactEqPresets::showMenu()
{
    buildMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea (player.localAreaToGlobal (nameArea)),
        [safe = juce::Component::SafePointer<juce::Component> (&player), this] (int result) {
            if (safe != nullptr)
                handleMenuResult (result);
        });
}
