/*
 * Opens the crossover's settings call-out and carries what is changed there back to the panel and
 * its controls. The content is built fresh on each opening: it copies the panel's split labels and
 * the current switch states, then writes back through its handlers. A typed frequency goes into
 * the matching split label of the panel, while splitTextChanged() parses and clamps a label's text
 * before the controls receive it. The toggle buttons skip the labels and call the controls
 * directly. The handlers test the safe pointer first, because the call-out can still be up after
 * the panel has gone.
 */
#include "ui/effects/CrossoverSettingsDialog.h"

#include "ui/effects/PanelColours.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <optional>

namespace
{
constexpr float lowestSplitHz = 20.0f, highestSplitHz = 20000.0f;
constexpr int columnStep = 140;

const char* const splitNameTexts[] = { "SUB / BASS", "BASS / MID", "MID / HIGH" };
const char* const hintTexts[] = { "Hz  (e.g. 90)", "Hz  (e.g. 200)", "Hz  (e.g. 4500)" };

// A typed split: a number read as the knobs read one (a leading number counts,
// so 4.5k reads 4.5), clamped to 20..20000 Hz. Empty text, words, "nan" and
// "inf" are no frequency at all.
std::optional<float> typedSplitHz (const juce::String& text)
{
    if (text.trim().isEmpty())
        return std::nullopt;
    const auto number = parseTypedKnobValue (text);
    if (! number.has_value())
        return std::nullopt;
    // Clamped as a double and only then narrowed, so a huge number cannot overflow the float: 5
    // gives 20, 30000 gives 20000.
    return static_cast<float> (juce::jlimit (static_cast<double> (lowestSplitHz), static_cast<double> (highestSplitHz), *number));
}

}   // namespace

//==============================================================================
void CrossoverPanel::showSettingsDialog()
{
    // A box that is already up is dismissed before a new one is built, so two sets of fields do
    // not compete. Leaving the modal state does not delete the box at once, hence the explicit
    // hiding.
    if (auto* open = settingsBox.getComponent())
    {
        open->exitModalState (0);
        open->setVisible (false);
    }
    // A session or a controller may have moved a split since the last typed
    // one: the fields start from what is in effect.
    showSplitsFromEngine();
    // Must come after showSplitsFromEngine(): the constructor copies the label texts once and does
    // not read them again.
    auto content = std::make_unique<CrossoverSettingsContent> (*this);
    // The box takes ownership of the content. Without a parent component it is a desktop window,
    // so the area it points at has to be in screen coordinates.
    settingsBox = &juce::CallOutBox::launchAsynchronously (std::move (content), settingsButton.getScreenBounds(), nullptr);
}

void CrossoverPanel::splitTextChanged (int split)
{
    // An index outside the splits is dropped here, before it is used on the label and frequency
    // arrays.
    if (split < 0 || split >= numSplits)
        return;
    auto& label = splitLabels[(size_t) split];
    const auto hz = typedSplitHz (label.getText());
    if (! hz.has_value())
    {
        // Not a frequency: nothing applied, nobody told, the label as it was.
        label.setText (wholeHertz (crossover.splitFrequencies[(size_t) split]), juce::dontSendNotification);
        return;
    }
    // The label is rewritten to show the value in effect, silently, so this does not set off
    // another text change. Typing 4.5k reads as 4.5 and is clamped, so the label and the controls
    // both get 20 Hz.
    label.setText (wholeHertz (*hz), juce::dontSendNotification);
    controls.setSplitFrequency (split, *hz);
}

//==============================================================================
CrossoverSettingsContent::CrossoverSettingsContent (CrossoverPanel& owner) : panel (&owner)
{
    setSize (width, height);
    const auto text = Palette::colour (Palette::text);
    addCaption (title, "CROSSOVER FREQUENCIES", { 0, 4, width, 18 }, 15.0f, true, text, juce::Justification::centred);
    // Three columns start at x = 0, 140 and 280. A field is 132 wide, which leaves a gap of 8 and
    // ends the last one at 412, inside the width of 420.
    for (int s = 0; s < 3; ++s)
    {
        addCaption (splitNames[(size_t) s], splitNameTexts[s], { columnStep * s, 22, 136, 16 }, 13.0f, true,
                    juce::Colour (CrossoverPanel::bandLabelColours[(size_t) s]), juce::Justification::centredLeft);
        buildSplitField (s);
        addCaption (hints[(size_t) s], hintTexts[s], { columnStep * s, 84, 132, 16 }, 13.0f, false,
                    juce::Colour (0xff6a5030u), juce::Justification::centred);
    }
    addCaption (behaviourTitle, "KILL & SOLO BEHAVIOUR", { 0, 104, width, 18 }, 15.0f, true, text, juce::Justification::centred);
    buildBehaviourButtons();
    addCaption (filterTitle, "FILTER QUALITY", { 0, 162, width, 18 }, 15.0f, true, text, juce::Justification::centred);
    buildFilterButtons();
    addCaption (note,
                "FIR: ~10ms latency, preserves transients perfectly (recommended).\n"
                "IIR: classic crossover sound, near-zero latency - use on older machines.",
                { 0, 216, width, 66 }, 11.0f, false, juce::Colour (0xff888877u), juce::Justification::topLeft);
}

void CrossoverSettingsContent::addCaption (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds,
                                           float fontHeight, bool bold, juce::Colour colour, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (makeMonoFont (fontHeight, bold));
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void CrossoverSettingsContent::buildSplitField (int s)
{
    auto& field = splitFields[(size_t) s];
    const juce::Colour own (CrossoverPanel::bandLabelColours[(size_t) s]);
    field.setName ("fe" + juce::String (s));
    // Copied silently and before onTextChange is set, so opening the dialog writes nothing back.
    field.setText (panel->splitLabels[(size_t) s].getText(), juce::dontSendNotification);
    // A single or a double click starts editing. The last argument is false so that losing the
    // focus commits the text instead of discarding it.
    field.setEditable (true, true, false);
    field.setJustificationType (juce::Justification::centred);
    field.setFont (makeMonoFont (22.0f, true));
    field.setColour (juce::Label::backgroundColourId, juce::Colour (0xff020604u));
    // A split lies between two bands: the outline has the lower band's colour and the digits the
    // upper band's. Field 2 therefore reads entry 3, and bandLabelColours needs at least four
    // entries.
    field.setColour (juce::Label::textColourId, juce::Colour (CrossoverPanel::bandLabelColours[(size_t) s + 1]));
    field.setColour (juce::Label::outlineColourId, own);
    field.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff0f0c04u));
    field.setColour (juce::Label::outlineWhenEditingColourId, own);
    field.setBounds (columnStep * s, 40, 132, 40);
    // The text is handed on as typed, and checking it is left to the panel. The synchronous
    // notification lets the label's listeners act before this handler returns.
    field.onTextChange = [this, s] {
        if (panel != nullptr)
            panel->splitLabels[(size_t) s].setText (splitFields[(size_t) s].getText(), juce::sendNotificationSync);
    };
    addAndMakeVisible (field);
}

void CrossoverSettingsContent::buildBehaviourButtons()
{
    // The starting state is set silently and the click handlers are attached afterwards, so
    // building the buttons does not write to the controls.
    auto setUp = [this] (juce::TextButton& b, const char* id, const char* tip, bool on, juce::Rectangle<int> bounds) {
        b.setComponentID (id);
        b.setTooltip (tip);
        b.setClickingTogglesState (true);
        b.setToggleState (on, juce::dontSendNotification);
        b.setBounds (bounds);
        addAndMakeVisible (b);
    };
    setUp (exclusiveSoloButton, "xover_dlg_solo", "Only one band can solo at a time", panel->controls.exclusiveSolo(),
           { 0, 128, 206, 26 });
    setTextButtonColours (exclusiveSoloButton, 0xff0e0c06, 0xff3a2e08, 0xff886620, 0xffff9800);
    // The click has already flipped the toggle when this runs, so getToggleState() is the new
    // state.
    exclusiveSoloButton.onClick = [this] {
        if (panel != nullptr)
            panel->controls.setExclusiveSolo (exclusiveSoloButton.getToggleState());
    };
    setUp (linkAdjacentButton, "xover_dlg_link", "Link SUB+BASS and MID+HIGH bands", panel->controls.linkAdjacent(),
           { 214, 128, 206, 26 });
    setTextButtonColours (linkAdjacentButton, 0xff0a1208, 0xff1a4a1a, 0xff5f8a60, 0xff44ff66);
    linkAdjacentButton.onClick = [this] {
        if (panel != nullptr)
            panel->controls.setLinkAdjacent (linkAdjacentButton.getToggleState());
    };
}

void CrossoverSettingsContent::buildFilterButtons()
{
    // Read once, so that the two buttons start from the same value and exactly one of them is lit.
    const auto fir = panel->crossover.firMode.load();
    auto setUp = [this] (juce::TextButton& b, const char* id, const char* tip, bool on, juce::Rectangle<int> bounds) {
        b.setComponentID (id);
        b.setTooltip (tip);
        b.setClickingTogglesState (true);
        // The shared group id makes the two exclude each other: switching one on switches its
        // sibling off.
        b.setRadioGroupId (filterRadioGroup, juce::dontSendNotification);
        b.setToggleState (on, juce::dontSendNotification);
        b.setBounds (bounds);
        // Whichever of the pair reports last, only the one left on writes.
        b.onClick = [this, &b] {
            if (panel != nullptr && b.getToggleState())
                panel->controls.setFirMode (&b == &firButton);
        };
        addAndMakeVisible (b);
    };
    setUp (firButton, "xover_dlg_fir", "Linear-phase FIR - pristine transients, ~10ms latency, ~3% CPU", fir, { 0, 184, 206, 26 });
    setTextButtonColours (firButton, 0xff0a1208, 0xff1a4a1a, 0xff777766, Palette::getColour (Palette::text));
    setUp (iirButton, "xover_dlg_iir", "IIR LR4 - classic crossover, zero latency, <1% CPU. Use on older machines.", ! fir,
           { 214, 184, 206, 26 });
    setTextButtonColours (iirButton, 0xff120a08, 0xff4a2a1a, 0xff776655, Palette::getColour (Palette::text));
}
