#include "ui/main/VinylDelayCallout.h"

#include "ui/look/KnobComponent.h"
#include "ui/look/Palette.h"

namespace
{
// One knob of the call-out: a value of the vinyl delay, starting where the
// engine stands now, so a double-click returns it there.
KnobComponent& addDelayKnob (juce::Component& content, int index, const juce::String& title, double minimum,
                             double maximum, float current, std::function<void (float)> write)
{
    auto* knob = new KnobComponent (title, minimum, maximum, current, {});
    knob->titleOnTop = true;
    knob->setDotsStyle (Palette::getColour (Palette::knobRing));
    knob->setLabelColours (juce::Colour (0xffe8dcc8), juce::Colour (0xffe8dcc8));
    knob->setBounds (12 + 96 * index, 4, 88, 95);
    auto& slider = knob->getSlider();
    slider.setValue (current, juce::dontSendNotification);
    slider.onValueChange = [knob, write = std::move (write)] {
        write (static_cast<float> (knob->getSlider().getValue()));
        knob->updateValueLabel();
    };
    knob->updateValueLabel();
    content.addAndMakeVisible (knob);
    return *knob;
}

struct DelayCalloutContent final : juce::Component
{
    ~DelayCalloutContent() override { deleteAllChildren(); }
};
}   // namespace

VinylDelayCallout::VinylDelayCallout (TapeDelay& delayToUse) : delay (delayToUse) {}

VinylDelayCallout::~VinylDelayCallout() { close(); }

// A new box each time, its knobs starting where the delay stands now.
void VinylDelayCallout::show (juce::Rectangle<int> anchor)
{
    auto made = makeContent();
    content = made.get();
    box = &juce::CallOutBox::launchAsynchronously (std::move (made), anchor, nullptr);
}

void VinylDelayCallout::close()
{
    // The box belongs to the framework and goes on a later message; its knobs,
    // which write the delay, go now.
    if (auto* shown = content.getComponent())
        shown->deleteAllChildren();
    if (auto* shown = box.getComponent())
        shown->dismiss();
}

std::unique_ptr<juce::Component> VinylDelayCallout::makeContent()
{
    auto made = std::make_unique<DelayCalloutContent>();
    made->setSize (520, 120);
    auto& echo = delay;
    auto& rate = addDelayKnob (*made, 0, "RATE ms", 1.0, 2000.0, echo.delayMs.load(), [&echo] (float v) { echo.setDelayMs (v); });
    rate.getSlider().setSkewFactorFromMidPoint (400.0);
    addDelayKnob (*made, 1, "FEEDBACK", 0.0, 0.98, echo.feedback.load(), [&echo] (float v) { echo.setFeedback (v); });
    addDelayKnob (*made, 2, "WET", 0.0, 1.0, echo.mix.load(), [&echo] (float v) { echo.setMix (v); });
    addDelayKnob (*made, 3, "TONE", 0.0, 1.0, echo.damp.load(), [&echo] (float v) { echo.setDamp (v); });
    addDelayKnob (*made, 4, "OUTPUT", 0.0, 1.0, echo.output.load(), [&echo] (float v) { echo.setOutput (v); });

    auto* caption = new juce::Label ({}, "VINYL STOP / REWIND DELAY");
    caption->setBounds (0, 104, 520, 14);
    caption->setFont (juce::Font (9.0f, juce::Font::bold));
    caption->setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::accent)));
    caption->setJustificationType (juce::Justification::centred);
    made->addAndMakeVisible (caption);
    return made;
}
