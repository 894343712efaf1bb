#include "ui/look/BuildAhead.h"

BuildAhead::BuildAhead (PlacesWhenOpen placesWhenOpenToUse, FrameClock& clock)
    : FrameTimer (clock), placesWhenOpen (std::move (placesWhenOpenToUse))
{
    startTimer (firstStepMs);
}

void BuildAhead::timerCallback()
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    if (! asked)
    {
        asked = true;
        if (placesWhenOpen != nullptr)
            places = placesWhenOpen();
        startTimer (stepMs);
    }
    // Controls that found room meanwhile (their section opened) were drawn by
    // the open itself: the step goes on to the next one still folded.
    while (next < places.size())
    {
        const auto& place = places[next++];
        if (place.control != nullptr && paintAtOpenPlace (*place.control, place.open))
        {
            ++painted;
            break;
        }
    }
    if (next >= places.size())
    {
        stopTimer();
        places = {};
    }
}

bool BuildAhead::paintAtOpenPlace (juce::Component& control, juce::Rectangle<int> open)
{
    const auto folded = control.getBounds();
    if (! folded.isEmpty() || open.isEmpty() || ! control.isVisible())
        return false;
    // Drawn at the pixel scale the window draws it at, so the pictures kept
    // for it are the ones the open copies.
    const auto scale = juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (&control));
    control.setBounds (open);
    {
        juce::Image scratch (juce::Image::ARGB, juce::roundToInt ((float) open.getWidth() * scale),
                             juce::roundToInt ((float) open.getHeight() * scale), true);
        juce::Graphics g (scratch);
        g.addTransform (juce::AffineTransform::scale (scale));
        control.paintEntireComponent (g, true);
    }
    control.setBounds (folded);
    return true;
}
