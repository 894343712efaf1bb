/*
 * Shows one mapping of the MIDI editor as a row and applies the user's edits to it. The row paints
 * and fills its controls from its own copy, info, but writes through ownMapping, which looks up
 * the live mapping again for each edit because a learn may have moved it meanwhile. Mode, switch,
 * range and value edits then call onMappingsChanged, even when the lookup found nothing. The
 * waiting state of a learn lives in the editor's learningKey, so it outlasts the row.
 */
#include "ui/midi/MidiMappingEditor.h"

#include "ui/look/Palette.h"

namespace
{
// The mode box's item ids: a combo box id must not be 0, so Auto (-1) is 1.
constexpr int modeBoxIdOffset = 2;
// Mode -1 gives id 1 and mode 0 gives id 2; modeChosen subtracts the same offset to get the mode
// back.
constexpr int modeBoxId (int mode) { return mode + modeBoxIdOffset; }

juce::String sourceText (const MidiMappingInfo& info)
{
    if (info.isKey)
        return "Key: " + juce::KeyPress (info.keyCode).getTextDescription();
    // Notes and controllers share one number field, with notes stored 128 higher: 188 reads "Note
    // 60" and 64 reads "CC 64". Channels are stored from 0 and shown from 1, and a negative one
    // shows as "Any".
    const auto source = info.isNote ? "Note " + juce::String (info.number - 128) : "CC " + juce::String (info.number);
    return source + "  Ch " + (info.channel < 0 ? juce::String ("Any") : juce::String (info.channel + 1));
}
}   // namespace

MidiMappingEditor::Row::Row (MidiMappingEditor& owner, const MidiMappingInfo& infoToShow)
    : editor (&owner), info (infoToShow)
{
    deleteButton.setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::red));
    deleteButton.onClick = [this] { deletePressed(); };
    addAndMakeVisible (deleteButton);
    if (hasControls())
        buildControls();
}

MidiMapping* MidiMappingEditor::Row::ownMapping() const
{
    // Re-learnt to another target since the rows were built: not this row's any more.
    const auto found = editor->mapper.midiMappings.find (info.key);
    // The pointer returned below leads into the mapper's own map, so use it at once and do not
    // keep it: erasing the entry ends it.
    if (found == editor->mapper.midiMappings.end() || found->second.param != info.param)
        return nullptr;
    return &found->second;
}

void MidiMappingEditor::Row::setUpSlider (juce::Slider& slider, float value)
{
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setRange (0.0, 100.0, 1.0);
    slider.setTextValueSuffix ("%");
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xffb8b0a0));
    // Mappings store 0 to 1 and the slider shows whole percent, so 0.25 becomes 25. Without
    // notification, filling in the stored value does not count as an edit.
    slider.setValue (value * 100.0, juce::dontSendNotification);
    addChildComponent (slider);
}

void MidiMappingEditor::Row::buildControls()
{
    modeBox.addItem ("Auto", modeBoxId (MidiMapping::autoMode));
    if (info.isButtonTarget)
    {
        modeBox.addItem ("Toggle", modeBoxId (MidiMapping::toggle));
        modeBox.addItem ("Hold", modeBoxId (MidiMapping::hold));
        modeBox.addItem ("Trigger", modeBoxId (MidiMapping::trigger));
    }
    else
        modeBox.addItem ("Direct", modeBoxId (MidiMapping::direct));
    modeBox.setSelectedId (modeBoxId (info.mode), juce::dontSendNotification);
    modeBox.setColour (juce::ComboBox::textColourId, Palette::colour (Palette::text));
    modeBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff9a9a9a));
    modeBox.onChange = [this] { modeChosen(); };
    addAndMakeVisible (modeBox);

    for (auto* button : { &invButton, &stButton })
    {
        // JUCE flips the state before onClick runs, so switchToggled reads the new state from the
        // button.
        button->setClickingTogglesState (true);
        button->setColour (juce::TextButton::buttonOnColourId, Palette::colour (Palette::text));
        button->setColour (juce::TextButton::textColourOnId, Palette::colour (Palette::bg));
        button->setColour (juce::TextButton::textColourOffId, Palette::colour (Palette::textdim));
        addChildComponent (*button);
    }
    invButton.setToggleState (info.invert, juce::dontSendNotification);
    stButton.setToggleState (info.softTakeover, juce::dontSendNotification);
    invButton.setTooltip ("Invert direction");
    stButton.setTooltip ("Soft Takeover (pickup): the knob must reach the current value before it takes over");
    invButton.onClick = [this] { switchToggled (false); };
    stButton.onClick = [this] { switchToggled (true); };

    setUpSlider (rangeMinSlider, info.rangeMin);
    setUpSlider (rangeMaxSlider, info.rangeMax);
    setUpSlider (valueSlider, info.setValue);
    rangeMinSlider.onValueChange = [this] { rangeMoved(); };
    rangeMaxSlider.onValueChange = [this] { rangeMoved(); };
    valueSlider.onValueChange = [this] { valueMoved(); };

    learnButton.setComponentID ("header");
    learnButton.setTriggeredOnMouseDown (true);
    learnButton.onClick = [this] { learnPressed(); };
    addAndMakeVisible (learnButton);
    if (editor->learningKey == info.key)
        showWaiting();   // built again (scrolled back, or the list rebuilt) while its learn waits
    updateVisibility();
}

void MidiMappingEditor::Row::modeChosen()
{
    const auto mode = modeBox.getSelectedId() - modeBoxIdOffset;
    if (auto* mapping = ownMapping())
        mapping->mode = mode;
    editor->onMappingsChanged();
    // Kept in step by hand, because updateVisibility reads info and not the live mapping.
    info.mode = mode;
    updateVisibility();
}

void MidiMappingEditor::Row::switchToggled (bool soft)
{
    if (auto* mapping = ownMapping())
    {
        if (! soft)
            mapping->invert = invButton.getToggleState();
        else
        {
            mapping->softTakeover = stButton.getToggleState();
            // Pickup starts over whenever the switch changes, so an earlier pickup does not carry
            // into the new setting.
            mapping->pickedUp = mapping->havePrevious = false;
        }
    }
    editor->onMappingsChanged();
}

void MidiMappingEditor::Row::rangeMoved()
{
    if (auto* mapping = ownMapping())
    {
        // Both ends are written whichever slider moved; 25 on the slider is stored as 0.25.
        mapping->rangeMin = (float) (rangeMinSlider.getValue() / 100.0);
        mapping->rangeMax = (float) (rangeMaxSlider.getValue() / 100.0);
    }
    editor->onMappingsChanged();
}

void MidiMappingEditor::Row::valueMoved()
{
    if (auto* mapping = ownMapping())
        mapping->setValue = (float) (valueSlider.getValue() / 100.0);
    editor->onMappingsChanged();
}

void MidiMappingEditor::Row::learnPressed()
{
    // The mapper is told only the target. learningKey records which row waits: paint frames that
    // row, and buildControls restores its button after a rebuild.
    editor->mapper.startLearn (info.param);
    editor->learningKey = info.key;
    showWaiting();
}

void MidiMappingEditor::Row::showWaiting()
{
    learnButton.setButtonText ("WAIT...");
    learnButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2288ee));
    learnButton.setToggleState (true, juce::dontSendNotification);
    repaint();
}

void MidiMappingEditor::Row::deletePressed()
{
    auto& mapper = editor->mapper;
    // Key mappings have their own map, indexed by key code, and the key's entry in keyStates goes
    // with the mapping.
    if (info.isKey)
    {
        mapper.keyMappings.erase (info.keyCode);
        mapper.keyStates.erase (info.keyCode);
    }
    else if (ownMapping() != nullptr)
        mapper.midiMappings.erase (info.key);
    auto* owner = editor;   // this row goes with the rebuild
    owner->onMappingsChanged();
    // This still runs inside deleteButton's onClick, so the row must not be destroyed before the
    // call returns.
    owner->scheduleRebuild();
}

void MidiMappingEditor::Row::updateVisibility()
{
    // Auto is negative, so effectiveMode decides in its place. Direct shows the range sliders and
    // both switches, trigger shows the value slider, and toggle and hold show neither.
    const auto m = info.mode >= 0 ? info.mode : info.effectiveMode;
    for (auto* control : std::initializer_list<juce::Component*> { &rangeMinSlider, &rangeMaxSlider, &invButton, &stButton })
        control->setVisible (m == MidiMapping::direct);
    valueSlider.setVisible (m == MidiMapping::trigger);
    resized();
}

void MidiMappingEditor::Row::resized()
{
    deleteButton.setBounds (696, 4, 24, 22);
    if (! hasControls())
        return;
    modeBox.setBounds (286, 4, 96, 22);
    invButton.setBounds (388, 5, 36, 20);
    stButton.setBounds (430, 5, 40, 20);
    learnButton.setBounds (632, 4, 58, 22);
    rangeMinSlider.setBounds (476, 5, 71, 20);
    rangeMaxSlider.setBounds (555, 5, 71, 20);
    // Covers the same span as the two range sliders, 476 to 626. They are not shown together,
    // since one needs trigger and the others direct.
    valueSlider.setBounds (476, 5, 150, 20);
}

void MidiMappingEditor::Row::paint (juce::Graphics& g)
{
    // Stripes follow the row's position in steps of 30 pixels: y 60 gives 2 and panel2, y 90 gives
    // 3 and panel. A new row height has to change the 30 too.
    g.fillAll (Palette::colour ((getY() / 30) % 2 == 0 ? Palette::panel2 : Palette::panel));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    if (info.known)
    {
        g.setColour (Palette::colour (Palette::text));
        g.drawText (info.displayName, 10, 0, 168, getHeight(), juce::Justification::centredLeft);
        g.setColour (Palette::colour (Palette::textdim));
        g.setFont (juce::Font (10.0f));
        g.drawText (sourceText (info), 182, 0, 104, getHeight(), juce::Justification::centredLeft);
    }
    else
    {
        g.setColour (Palette::colour (Palette::red));
        g.drawText (info.param + "  (unknown)", 10, 0, 276, getHeight(), juce::Justification::centredLeft);
    }
    if (editor->learningKey == info.key && ! info.isKey)
    {
        g.setColour (Palette::colour (Palette::text));
        g.drawRect (getLocalBounds(), 2);
    }
}
