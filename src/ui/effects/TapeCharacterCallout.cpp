#include "ui/effects/TapeCharacterCallout.h"

#include "ui/effects/DelayPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int contentWidth = 600, contentHeight = 220;
constexpr int knobWidth = 148, knobHeight = 80;
constexpr double headLowPassMiddleHz = 5000.0;

// One knob of the call-out: its title, range, place, and the value of the
// echo's controls it shows and sets.
using Tape = DelayControls::Tape;
struct CharacterKnob
{
    const char* title;
    const TapeDelayRange* range;
    Tape sets;
    int column, top;
};

const CharacterKnob characterKnobs[] = {
    { "WOW RATE", &TapeDelay::wowRateRange, Tape::wowRate, 0, 40 },
    { "WOW DEPTH", &TapeDelay::wowDepthRange, Tape::wowDepth, 1, 40 },
    { "FLUTTER RATE", &TapeDelay::flutterRateRange, Tape::flutterRate, 2, 40 },
    { "FLUTTER DEPTH", &TapeDelay::flutterDepthRange, Tape::flutterDepth, 3, 40 },
    { "DRIVE", &TapeDelay::saturationRange, Tape::saturation, 0, 140 },
    { "HEAD LP", &TapeDelay::tapeLowPassRange, Tape::tapeLowPass, 1, 140 },
    { "S+H RATE", &TapeDelay::sandHRateRange, Tape::sandHRate, 2, 140 },
    { "S+H DEPTH", &TapeDelay::sandHDepthRange, Tape::sandHDepth, 3, 140 },
};

class TapeCharacterContent final : public juce::Component
{
public:
    explicit TapeCharacterContent (DelayControls& controls)
    {
        setSize (contentWidth, contentHeight);
        addLabel ("TAPE CHARACTER", { 0, 0, contentWidth, 22 }, makeUiFont (13.0f, true));
        addLabel ("MODULATION", { 0, 26, contentWidth, 14 }, makeMonoFont (9.0f, true));
        addLabel ("SATURATION / FILTER", { 0, 126, contentWidth, 14 }, makeMonoFont (9.0f, true));
        for (const auto& row : characterKnobs)
            addKnob (controls, row);
    }

    // Children are owned here, so the panel can take the knobs (and with them
    // every handler on the echo) away at once while the box itself goes later.
    ~TapeCharacterContent() override { deleteAllChildren(); }

private:
    void addLabel (const juce::String& text, juce::Rectangle<int> bounds, const juce::Font& font)
    {
        auto& label = *new juce::Label ({}, text);
        label.setFont (font);
        label.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setBounds (bounds);
        addAndMakeVisible (label);
    }

    void addKnob (DelayControls& controls, const CharacterKnob& row)
    {
        // What the echo holds now is both the start and the double-click value.
        const auto now = static_cast<double> (row.range->sanitise (controls.tape (row.sets)));
        auto& knob = *makeKnob (row.title, row.range->minimum, row.range->maximum, now).release();
        auto& slider = knob.getSlider();
        if (row.range == &TapeDelay::tapeLowPassRange)
            slider.setSkewFactorFromMidPoint (headLowPassMiddleHz);
        DelayPanel::styleKnob (knob);
        knob.setBounds (row.column * knobWidth, row.top, knobWidth, knobHeight);
        knob.resized();
        knob.updateValueLabel();
        const auto sets = row.sets;
        slider.onValueChange = [&controls, &knob, sets] {
            controls.setTape (sets, static_cast<float> (knob.getSlider().getValue()));
            knob.updateValueLabel();
        };
        addAndMakeVisible (knob);
    }
};
}   // namespace

std::unique_ptr<juce::Component> TapeCharacterCallout::makeContent (DelayControls& controls)
{
    return std::make_unique<TapeCharacterContent> (controls);
}

void TapeCharacterCallout::show (juce::Rectangle<int> screenArea)
{
    // One call-out at a time: a second press replaces the first.
    close();
    auto made = makeContent (delayControls);
    content = made.get();
    callout = &juce::CallOutBox::launchAsynchronously (std::move (made), screenArea, nullptr);
}

// The framework owns the box and deletes it only after its dismissal message
// arrives; until then its knobs must not reach an echo that may be gone, so
// they go now.
void TapeCharacterCallout::close()
{
    if (auto* shown = content.getComponent())
        shown->deleteAllChildren();
    if (auto* box = callout.getComponent())
    {
        box->setVisible (false);
        box->dismiss();
    }
    content = nullptr;
    callout = nullptr;
}
