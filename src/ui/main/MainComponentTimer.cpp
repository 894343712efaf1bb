// The main component's 100 ms timer: the one loop that carries out what the
// audio thread asks of the message thread and polls the engine for the
// interface. It never waits; the only lock it takes is the radio streamer's text
// lock, for one string copy. Each step repaints only what it changed.
#include "ui/look/ButtonSelectors.h"
#include "ui/look/LearnGlowPictures.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"

#include <algorithm>
#include <vector>

namespace
{
// Whether `control` pulses while a learn mode waits. Only sliders, buttons and
// the deck pads draw the glow (sliders only in MIDI learn); the siren's keycaps
// glow mapped or not.
bool glowsWhileLearning (juce::Component& control)
{
    if (dynamic_cast<juce::Slider*> (&control) != nullptr)
        return isLearnHighlightTarget (control, true);
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return isSirenSlotButton (*button) || isLearnHighlightTarget (control, false);
    if (dynamic_cast<PlayerPanel::SamplePadButton*> (&control) != nullptr)
        return isLearnHighlightTarget (control, false);
    return false;
}

// Where the glowing controls lie, in the coordinates of the component whose
// window shows them, each cut to what its parents let show.
// `still`: the controls that do not glow (mapped ones, or sliders in key
// assign), which a joined area must not take in.
struct GlowAreas
{
    juce::Component* host = nullptr;
    std::vector<juce::Rectangle<int>> areas, still;
    std::vector<juce::Component*> glowing;   // the controls of `areas`, in order
    // The labels beside the controls (a knob's readout, a fader's name), each
    // with its area: those a joined area takes in are repainted with it.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> labels;
};

bool isLearnableControl (juce::Component& control)
{
    return dynamic_cast<juce::Slider*> (&control) != nullptr || dynamic_cast<juce::Button*> (&control) != nullptr
           || dynamic_cast<PlayerPanel::SamplePadButton*> (&control) != nullptr;
}

void collectGlowingControls (juce::Component& parent, juce::Component& host, juce::Rectangle<int> shown,
                             std::vector<GlowAreas>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (child->isOnDesktop())
        {
            collectGlowingControls (*child, *child, child->getLocalBounds(), found);
            continue;
        }
        const auto area = host.getLocalArea (child, child->getLocalBounds()).getIntersection (shown);
        if (area.isEmpty())
            continue;
        const auto glows = glowsWhileLearning (*child);
        const auto label = dynamic_cast<juce::Label*> (child) != nullptr && ! isLearnableControl (parent);
        if (glows || label || isLearnableControl (*child))
        {
            auto at = std::find_if (found.begin(), found.end(), [&host] (const GlowAreas& g) { return g.host == &host; });
            if (at == found.end())
                at = found.insert (found.end(), { &host, {}, {}, {}, {} });
            if (label)
                at->labels.emplace_back (child, area);
            else
                (glows ? at->areas : at->still).push_back (area);
            if (glows)
                at->glowing.push_back (child);
        }
        collectGlowingControls (*child, host, area, found);
    }
}

juce::int64 areaOf (juce::Rectangle<int> r) { return (juce::int64) r.getWidth() * r.getHeight(); }

// Two areas are repainted as one when the box around both adds little beyond
// them and takes in no control that stands still: a row or a block of
// glowing controls becomes one area with the gaps between them, while
// controls far apart, or with a still one between them, stay apart.
bool worthJoining (juce::Rectangle<int> a, juce::Rectangle<int> b, const std::vector<juce::Rectangle<int>>& still)
{
    const auto own = areaOf (a) + areaOf (b) - areaOf (a.getIntersection (b));
    const auto joined = a.getUnion (b);
    if (areaOf (joined) - own > own / 2)
        return false;
    return std::none_of (still.begin(), still.end(), [&joined] (const auto& s) { return joined.intersects (s); });
}

std::vector<juce::Rectangle<int>> joinNearAreas (std::vector<juce::Rectangle<int>> areas,
                                                 const std::vector<juce::Rectangle<int>>& still)
{
    std::sort (areas.begin(), areas.end(), [] (const auto& a, const auto& b) {
        return a.getY() != b.getY() ? a.getY() < b.getY() : a.getX() < b.getX();
    });
    for (auto joined = true; joined;)
    {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size();)
            {
                if (worthJoining (areas[i], areas[j], still))
                {
                    areas[i] = areas[i].getUnion (areas[j]);
                    areas.erase (areas.begin() + static_cast<std::ptrdiff_t> (j));
                    joined = true;
                    j = i + 1;   // the grown area may now reach one passed over
                }
                else
                {
                    ++j;
                }
            }
    }
    return areas;
}

// The controls waiting to be learnt pulse; everything else of a learn stands
// still (the badges are redrawn over whatever repaints beneath them), so only
// the glowing controls are repainted, not the whole face. They are asked for
// in a few joined areas, not one by one: the window paints the areas of a
// frame under one clip and copies each to the screen on its own, and a clip
// of a few hundred pieces makes every fill of every panel beneath walk them
// all, and the copies turn the message loop hundreds of times a tick.
// On the face itself the glowing controls are kept as pulsing pictures, so a
// tick mixes their glows into copies of them instead of drawing them again.
void repaintGlowingControls (juce::Component& face)
{
    std::vector<GlowAreas> found;
    collectGlowingControls (face, face, face.getLocalBounds(), found);
    for (const auto& glow : found)
    {
        auto* keeper = glow.host == &face ? LearnGlowKeeper::on (face) : nullptr;
        if (keeper != nullptr)
            for (size_t i = 0; i < glow.glowing.size(); ++i)
                keeper->keep (*glow.glowing[i], glow.areas[i]);
        const auto joined = joinNearAreas (glow.areas, glow.still);
        // A label a joined area takes in is repainted at every tick, though
        // it stands still: its picture is kept as the controls' are.
        if (keeper != nullptr)
            for (const auto& label : glow.labels)
            {
                const auto area = label.second;
                if (std::any_of (joined.begin(), joined.end(), [area] (const auto& a) { return a.intersects (area); }))
                    keeper->keepStill (*label.first, area);
            }
        for (const auto& area : joined)
        {
            if (keeper != nullptr)
                keeper->repaintGlows (area);
            else
                glow.host->repaint (area);
        }
    }
}
}   // namespace

void MainComponent::timerCallback()
{
    engine.processPendingDeckActions();
    core.learn.runDueSteps();
    learnOverlay.repaintAnimated();
    learnOverlay.refreshBadges();
    updateLimiterState();
    recordingControl.updateDisplay();
    radioFace.updateDisplay();
    if (midiLearnModeOn || keyAssignModeOn)
        repaintGlowingControls (*this);
    else
        LearnGlowKeeper::takeOff (*this);
    repaintPulsingDots();
    heldKeys.letGoOfKeysUp();
}

void MainComponent::updateLimiterState()
{
    limiterLight.follow (engine.limiter.gainReduction.load (std::memory_order_relaxed));
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        if (panel != nullptr)
            panel->showLimiter (limiterLight.active, limiterLight.hot);
}

// The REC and RADIO dots pulse while their buttons are on; only their own
// small areas are repainted.
void MainComponent::repaintPulsingDots()
{
    if (! dotsShown())
        return;
    if (header.recDotPulses())
        repaint (header.recDotArea());
    if (header.radioDotPulses())
        repaint (header.radioDotArea());
}
