// The TAPE CHARACTER call-out: eight knobs on the echo's wow, flutter, drive,
// head low-pass and sample-and-hold fields, built fresh each time it opens.
// The values live in the echo only; the call-out keeps nothing of its own.

#include "ui/effects/DelayPanel.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int contentWidth = 600, contentHeight = 220;
constexpr int knobWidth = 148, knobHeight = 80;
constexpr double headLowPassMiddleHz = 5000.0;

// One knob of the call-out: its title, range, place and the echo field it writes.
struct CharacterKnob
{
    const char* title;
    const TapeDelayRange* range;
    std::atomic<float> TapeDelay::*field;
    int column, top;
};

const CharacterKnob characterKnobs[] = {
    { "WOW RATE", &TapeDelay::wowRateRange, &TapeDelay::wowRate, 0, 40 },
    { "WOW DEPTH", &TapeDelay::wowDepthRange, &TapeDelay::wowDepth, 1, 40 },
    { "FLUTTER RATE", &TapeDelay::flutterRateRange, &TapeDelay::flutterRate, 2, 40 },
    { "FLUTTER DEPTH", &TapeDelay::flutterDepthRange, &TapeDelay::flutterDepth, 3, 40 },
    { "DRIVE", &TapeDelay::saturationRange, &TapeDelay::saturation, 0, 140 },
    { "HEAD LP", &TapeDelay::tapeLowPassRange, &TapeDelay::tapeLPFreq, 1, 140 },
    { "S+H RATE", &TapeDelay::sandHRateRange, &TapeDelay::sandHRate, 2, 140 },
    { "S+H DEPTH", &TapeDelay::sandHDepthRange, &TapeDelay::sandHDepth, 3, 140 },
};

class TapeCharacterContent final : public juce::Component
{
public:
    explicit TapeCharacterContent (TapeDelay& echo)
    {
        setSize (contentWidth, contentHeight);
        addLabel ("TAPE CHARACTER", { 0, 0, contentWidth, 22 }, makeUiFont (13.0f, true));
        addLabel ("MODULATION", { 0, 26, contentWidth, 14 }, makeMonoFont (9.0f, true));
        addLabel ("SATURATION / FILTER", { 0, 126, contentWidth, 14 }, makeMonoFont (9.0f, true));
        for (const auto& row : characterKnobs)
            addKnob (echo, row);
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

    void addKnob (TapeDelay& echo, const CharacterKnob& row)
    {
        auto& field = echo.*(row.field);
        // What the echo holds now is both the start and the double-click value.
        const auto now = static_cast<double> (row.range->sanitise (field.load()));
        auto& knob = *makeKnob (row.title, row.range->minimum, row.range->maximum, now).release();
        auto& slider = knob.getSlider();
        if (row.range == &TapeDelay::tapeLowPassRange)
            slider.setSkewFactorFromMidPoint (headLowPassMiddleHz);
        DelayPanel::styleKnob (knob);
        knob.setBounds (row.column * knobWidth, row.top, knobWidth, knobHeight);
        knob.resized();
        knob.updateValueLabel();
        const auto* range = row.range;
        slider.onValueChange = [&echo, &field, &knob, range] {
            field.store (range->sanitise (static_cast<float> (knob.getSlider().getValue())));
            if (range == &TapeDelay::tapeLowPassRange)
                echo.updateTapeFilters();
            knob.updateValueLabel();
        };
        addAndMakeVisible (knob);
    }
};
} // namespace

std::unique_ptr<juce::Component> DelayPanel::makeTapeCharacterContent (TapeDelay& echo)
{
    return std::make_unique<TapeCharacterContent> (echo);
}

void DelayPanel::showTapeCharacter()
{
    // One call-out at a time: a second press replaces the first.
    closeTapeCharacter();
    auto content = makeTapeCharacterContent (delay);
    tapeCharacterContent = content.get();
    tapeCharacterCallout = &juce::CallOutBox::launchAsynchronously (std::move (content),
                                                                    tapeCharacterButton.getScreenBounds(), nullptr);
}

// The framework owns the box and deletes it only after its dismissal message
// arrives; until then its knobs must not reach an echo that may be gone, so
// they go now.
void DelayPanel::closeTapeCharacter()
{
    if (auto* content = tapeCharacterContent.getComponent())
        content->deleteAllChildren();
    if (auto* callout = tapeCharacterCallout.getComponent())
    {
        callout->setVisible (false);
        callout->dismiss();
    }
    tapeCharacterContent = nullptr;
    tapeCharacterCallout = nullptr;
}
