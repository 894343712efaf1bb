#include "ui/look/BuildAhead.h"

BuildAhead::BuildAhead (std::vector<PlacesWhenOpen> sectionsToBuild, FrameClock& clock)
    : FrameTimer (clock), sections (std::move (sectionsToBuild))
{
    startTimer (firstStepMs);
}

void BuildAhead::timerCallback()
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    if (! stepping)
    {
        stepping = true;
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
            return;
        }
    }
    if (nextSection < sections.size())
    {
        places = sections[nextSection] != nullptr ? sections[nextSection]() : std::vector<Place>();
        sections[nextSection++] = nullptr;
        next = 0;
        return;
    }
    stopTimer();
    places = {};
    sections = {};
}

bool BuildAhead::paintAtOpenPlace (juce::Component& control, juce::Rectangle<int> open)
{
    const auto folded = control.getBounds();
    if (! folded.isEmpty() || open.isEmpty() || ! control.isVisible())
        return false;
    control.setBounds (open);
    // A control that keeps its picture is painted through it, as the window
    // paints it: the picture is then made here, not by the open.
    paintAtWindowScale (control, open.getWidth(), open.getHeight(), [&control] (juce::Graphics& g) {
        if (auto* kept = control.getCachedComponentImage())
            kept->paint (g);
        else
            control.paintEntireComponent (g, true);
    });
    control.setBounds (folded);
    return true;
}

void BuildAhead::paintAtWindowScale (const juce::Component& component, int width, int height,
                                     const std::function<void (juce::Graphics&)>& paint)
{
    const auto scale = juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (&component));
    juce::Image scratch (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                         juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (scratch);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
}

bool BuildAhead::whileLaidOutOpen (juce::Component& panel, juce::Rectangle<int> open,
                                   const std::function<void (bool open)>& setOpen, const std::function<void()>& whileOpen)
{
    if (open.isEmpty() || ! panel.isVisible() || panel.hasKeyboardFocus (true) || panel.isMouseOverOrDragging (true))
        return false;
    const auto folded = panel.getBounds();
    panel.setVisible (false);
    setOpen (true);
    panel.setBounds (open);
    panel.resized();
    whileOpen();
    setOpen (false);
    panel.setBounds (folded);
    panel.resized();
    panel.setVisible (true);
    return true;
}

std::vector<BuildAhead::Place> BuildAhead::placesByLayingOut (juce::Component& panel, juce::Rectangle<int> open,
                                                              const std::function<void (bool open)>& setOpen)
{
    std::vector<Place> found;
    whileLaidOutOpen (panel, open, setOpen, [&panel, &found] {
        for (auto* child : panel.getChildren())
            found.push_back ({ child, child->getBounds() });
    });
    return found;
}
