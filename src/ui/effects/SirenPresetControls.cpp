/*
 * Wires the siren's preset buttons to SirenControls and shows back what the controls hold. The
 * constructor styles the buttons and gives them their click actions, and addTo() then puts them on
 * a host. A press goes straight to the controls or opens a menu or dialog; the handlers here leave
 * the screen's text alone, so it changes only when show() is next called. The factory menu runs in
 * three steps: build, show, then handle the chosen id.
 */
#include "ui/effects/SirenPresetControls.h"

#include "ui/effects/SirenPanelStyle.h"

using namespace sirenstyle;

// presetMenu is handed the presetDialogs pointer while it is still empty; the body fills it
// further down. The pointer is declared before presetMenu in the class, so it is already
// constructed when it is passed, and that order must stay.
SirenPresetControls::SirenPresetControls (juce::Component& panel, SirenControls& sirenControls)
    : controls (sirenControls),
      presetMenu (panel, presetDialogs, sirenControls, "Siren", { 700 })
{
    static const char* const quickNames[] { "DEEP", "MID", "SHARP", "GATE", "DUB" };
    static const char* const quickTips[] { "DEEP - long slow wail, deep and heavy", "MID - classic siren sweep",
                                           "SHARP - fast, cutting, aggressive", "GATE - gated rhythm, staccato",
                                           "DUB - deep dub siren with tremolo" };
    const ButtonColours screen { presetScreen, keep, paletteArgb (Palette::green), keep };
    for (int i = 0; i < numQuickPresets; ++i)
    {
        auto& quick = quickPresetButtons[(size_t) i];
        quick.setButtonText (quickNames[i]);
        styleButton (quick, "preset_screen", quickTips[i], screen);
        // The shared group number leaves one quick button lit after a click; the first starts lit.
        makeToggle (quick, i == 0, 77);
        // `i` is copied because the loop variable is gone by the time of a click. It doubles as
        // the factory row: GATE, at index 3, chooses row 3.
        quick.onClick = [this, i] { controls.chooseFactoryPreset (i); };
    }
    styleButton (saveButton, "preset_screen", "Save current siren settings to a file", screen);
    styleButton (loadButton, "preset_screen", "Load siren settings from a file", screen);
    styleButton (initButton, "preset_screen", "Reset all siren parameters to defaults", screen);
    styleButton (presetDisplay, "preset_screen", "Save, load or reset siren presets",
                 { presetScreen, presetScreen, paletteArgb (Palette::green), keep });
    const ButtonColours arrow { arrowFace, keep, paletteArgb (Palette::text), keep };
    styleButton (prevPresetArrow, {}, "Previous preset", arrow);
    styleButton (nextPresetArrow, {}, "Next preset", arrow);
    styleButton (factoryPresetButton, {}, "Choose a siren preset", { arrowFace, arrowFaceOn, paletteArgb (Palette::text), keep });
    // These act on the press itself, not on the release.
    for (auto* b : { &saveButton, &loadButton, &initButton, &presetDisplay, &factoryPresetButton })
        b->setTriggeredOnMouseDown (true);
    initButton.onClick = [this] { controls.applyFactoryPreset (0); };
    presetDialogs = PresetDialogs::makeWindowed (panel);
    saveButton.onClick = [this] { openSavePresetDialog(); };
    loadButton.onClick = [this] { openLoadPresetDialog(); };
    presetDisplay.onClick = [this] { showPresetMenu(); };
    prevPresetArrow.onClick = [this] { controls.stepFactoryPreset (-1); };
    nextPresetArrow.onClick = [this] { controls.stepFactoryPreset (1); };
    factoryPresetButton.onClick = [this] { showFactoryPresetMenu(); };
}

void SirenPresetControls::addTo (juce::Component& host)
{
    for (auto& quick : quickPresetButtons)
        host.addAndMakeVisible (quick);
    // The list type is spelled out because the arrows are not TextButtons, so the pointers have no
    // single type to deduce.
    for (auto* b : std::initializer_list<juce::Button*> { &saveButton, &loadButton, &initButton, &presetDisplay,
                                                          &prevPresetArrow, &nextPresetArrow, &factoryPresetButton })
        host.addAndMakeVisible (*b);
}

void SirenPresetControls::show (const SirenControls& c)
{
    // Buttons already in the right state are skipped. An index outside the quick range, such as
    // -1, turns them all off.
    for (int i = 0; i < numQuickPresets; ++i)
        if (quickPresetButtons[(size_t) i].getToggleState() != (i == c.quickPresetLit()))
            quickPresetButtons[(size_t) i].setToggleState (i == c.quickPresetLit(), juce::dontSendNotification);
    presetDisplay.setButtonText (c.displayText());
}

juce::PopupMenu SirenPresetControls::buildFactoryPresetMenu() const
{
    juce::PopupMenu menu;
    // Ids start at 1 because a popup menu reports 0 when it is dismissed without a choice.
    for (int row = 0; row < numFactorySirenPresets; ++row)
        menu.addItem (row + 1, factorySirenPresets[(size_t) row].name, true, row == controls.currentFactoryPreset);
    return menu;
}

void SirenPresetControls::showFactoryPresetMenu()
{
    // The button goes with this object: while it is there, so is this.
    juce::Component::SafePointer<juce::TextButton> safe (&factoryPresetButton);
    buildFactoryPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&factoryPresetButton),
                                            [this, safe] (int id) {
                                                if (safe != nullptr)
                                                    handleFactoryPresetMenuResult (id);
                                            });
}

void SirenPresetControls::handleFactoryPresetMenuResult (int id)
{
    // Turns the id back into a row, so id 3 chooses row 2. The range test drops the 0 of a
    // dismissed menu.
    if (id >= 1 && id <= numFactorySirenPresets)
        controls.chooseFactoryPreset (id - 1);
}
