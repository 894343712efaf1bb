// The vinyl delay call-out.
#include "ui/look/KnobComponent.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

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

float unit (float value) { return juce::jlimit (0.0f, 1.0f, value); }

struct DelayCalloutContent final : juce::Component
{
    ~DelayCalloutContent() override { deleteAllChildren(); }
};
} // namespace

std::unique_ptr<juce::Component> MainComponent::makeVinylDelayContent()
{
    auto content = std::make_unique<DelayCalloutContent>();
    content->setSize (520, 120);
    auto& delay = engine.vinylDelay;
    auto& rate = addDelayKnob (*content, 0, "RATE ms", 1.0, 2000.0, delay.delayMs.load(), [&delay] (float v) {
        delay.delayMs = juce::jlimit (1.0f, 2000.0f, v);
        delay.updateDelayTime();
    });
    rate.getSlider().setSkewFactorFromMidPoint (400.0);
    addDelayKnob (*content, 1, "FEEDBACK", 0.0, 0.98, delay.feedback.load(), [&delay] (float v) { delay.setFeedback (v); });
    addDelayKnob (*content, 2, "WET", 0.0, 1.0, delay.mix.load(), [&delay] (float v) { delay.mix = unit (v); });
    addDelayKnob (*content, 3, "TONE", 0.0, 1.0, delay.damp.load(), [&delay] (float v) {
        delay.damp = unit (v);
        delay.updateToneFilter();
    });
    addDelayKnob (*content, 4, "OUTPUT", 0.0, 1.0, delay.output.load(), [&delay] (float v) { delay.output = unit (v); });

    auto* caption = new juce::Label ({}, "VINYL STOP / REWIND DELAY");
    caption->setBounds (0, 104, 520, 14);
    caption->setFont (juce::Font (9.0f, juce::Font::bold));
    caption->setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::accent)));
    caption->setJustificationType (juce::Justification::centred);
    content->addAndMakeVisible (caption);
    return content;
}

// The call-out hangs under SETTINGS, whose menus open it (AUDIO SETUP, the
// other way there, has no size on this face). Its knobs write the engine, so
// the main component deletes a call-out still open when it goes.
void MainComponent::showVinylDelayCallout()
{
    const auto anchor = header.settingsButton.getScreenBounds();
    auto content = makeVinylDelayContent();
    vinylDelayContent = content.get();
    vinylDelayCallout = &juce::CallOutBox::launchAsynchronously (std::move (content), anchor, nullptr);
}
