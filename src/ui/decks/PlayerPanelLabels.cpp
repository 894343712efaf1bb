/*
 * Gives the deck panel's labels their first text, font and colour and adds most of them to the
 * owner. Labels styled with the cream keep that fixed colour; the others get theirs from colour,
 * which build calls and which can run again by itself after a theme or filter change. Cutoff and
 * resonance are styled in build but added through buildFilterReadouts, so both calls are needed
 * before these two show.
 */
#include "ui/decks/PlayerPanelLabels.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/ReadoutOnDark.h"
#include "ui/look/SharedPainters.h"

#include <optional>

namespace
{
constexpr juce::uint32 readoutCream = 0xfff2ecdc;

// Without a colour: the label takes the palette's (colour()).
void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification, juce::Font font,
                 std::optional<juce::Colour> colour = {})
{
    // Set quietly, so styling a label does not call its listeners.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setFont (font);
    if (colour)
        label.setColour (juce::Label::textColourId, *colour);
}
}   // namespace

PlayerPanelLabels::PlayerPanelLabels (Views labelViews, TitleColour titleColourFor)
    : views (labelViews), titleColour (titleColourFor)
{
}

void PlayerPanelLabels::buildFilterReadouts (juce::Component& owner)
{
    owner.addAndMakeVisible (views.cutoff);
    owner.addAndMakeVisible (views.resonance);
}

void PlayerPanelLabels::build (juce::Component& owner, bool filterOn)
{
    auto& v = views;
    const auto cream = juce::Colour (readoutCream);
    const auto mono = [] (float height, bool bold) { return makeMonoFont (height, bold); };
    styleLabel (v.trimTitle, "Trim", juce::Justification::centredRight, mono (10, true));
    styleLabel (v.trimValue, "0.0 dB", juce::Justification::centredLeft, mono (10, false), cream);
    styleLabel (v.qTitle, "Q", juce::Justification::centred, mono (10, true));
    styleLabel (v.qValue, "0.71", juce::Justification::centred, mono (10, false), cream);
    styleLabel (v.volumeTitle, "VOL", juce::Justification::centred, mono (9, false));
    styleLabel (v.volumeValue, "92%", juce::Justification::centred, mono (9, false), cream);
    // Replaces the percentage set just above, so the volume starts out reading in decibels.
    v.volumeValue.setText (" 0.0 dB", juce::dontSendNotification);
    styleLabel (v.remainingTime, "00:00.000", juce::Justification::centredRight, mono (18, true), cream);
    styleLabel (v.elapsedTime, "/ 00:00.000", juce::Justification::centredLeft, mono (11, false));
    styleLabel (v.fileName, "No file loaded", juce::Justification::centred, mono (16, true));
    styleLabel (v.cutoff, "20kHz", juce::Justification::centred, mono (10, false), cream);
    styleLabel (v.resonance, "Q:0.7", juce::Justification::centred, mono (9, false));
    styleLabel (v.pitchTitle, "PITCH", juce::Justification::centred, makeUiFont (9, true));
    // Fills in the labels styled without a colour. The pitch value styled after it is unaffected,
    // as it brings its own cream.
    colour (filterOn);
    styleLabel (v.pitchValue, "0%", juce::Justification::centred, mono (9, false), cream);
    for (auto* value : { &v.trimValue, &v.volumeValue, &v.qValue, &v.pitchValue })
        value->setComponentID ("valueLabel");
    for (auto* value : { &v.trimValue, &v.volumeValue })
        value->getProperties().set (readoutOnPanelProperty, true);
    // A starting dimness whatever filterOn says; the panel's showFilterLook later sets its Q value
    // and cutoff labels to 1.0 or 0.45.
    for (auto* label : { &v.qValue, &v.cutoff })
        label->setAlpha (0.32f);

    // The file name is styled above but not added here.
    for (auto* label : { &v.trimTitle, &v.trimValue, &v.qTitle, &v.qValue, &v.volumeTitle, &v.volumeValue,
                         &v.remainingTime, &v.elapsedTime, &v.pitchTitle, &v.pitchValue })
        owner.addAndMakeVisible (*label);
    // Added last, which puts the meter in front of the labels added before it.
    owner.addAndMakeVisible (v.meter);
}

// Sets explicit colours on the labels, so a palette change does not reach them until this runs
// again. Pass the filter's present state, since the Q title's ink depends on it. A label newly
// styled without a colour needs a place here too.
void PlayerPanelLabels::colour (bool filterOn)
{
    auto& v = views;
    for (auto* label : { &v.trimTitle, &v.fileName, &v.resonance })
        label->setColour (juce::Label::textColourId, Palette::colour (Palette::text));
    // The dim ones, where the dim colour may be too dim to read: on the panel,
    // or (VOL) in the meter's box of the background colour.
    const auto dim = Palette::colour (Palette::textdim);
    for (auto* label : { &v.elapsedTime, &v.pitchTitle })
        label->setColour (juce::Label::textColourId, readableOn (dim, Palette::colour (Palette::panel)));
    v.volumeTitle.setColour (juce::Label::textColourId, readableOn (dim, Palette::colour (Palette::bg)));
    // Q stands on the filter's fill, as the echo knob's title stands on the sends'.
    v.qTitle.setColour (juce::Label::textColourId, titleColour (filterOn));
}
