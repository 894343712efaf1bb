/*
 * Gathers the frame timers of a component tree once, then fires them by hand as simulated time
 * passes. Each entry keeps its own unspent time, so short advances add up to a full interval. The
 * entries are plain pointers: the components must outlive this object, and ones added later are
 * not driven.
 */
#include "support/TimerFrames.h"

#include "ui/decks/PlayerPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/effects/BandMeter.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/ExtInputPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/VUMeter.h"
#include "ui/look/WaveformDisplay.h"
#include "ui/main/MainComponent.h"
#include "ui/playlist/PlaylistPanel.h"

namespace test
{
namespace
{
template <typename... Timed>
void collect (juce::Component& component, std::vector<FrameTimer*>& found)
{
    (
        [&] {
            // The cast to the private base is resolved at compile time, so the concrete type must
            // be established first.
            if (auto* timed = dynamic_cast<Timed*> (&component))
                found.push_back (&(FrameTimer&) *timed);
        }(),
        ...);
    for (auto* child : component.getChildren())
        collect<Timed...> (*child, found);
}
}   // namespace

TimerFrames::TimerFrames (juce::Component& root)
{
    std::vector<FrameTimer*> found;
    collect<PlayerPanel, WaveformDisplay, VUMeter, BandMeter, CrossoverPanel, DelayPanel, ReverbPanel, SirenPanel,
            SamplePadPanel, MasterLimiterPanel, ExtInputPanel, MiniDelayControls, PlaylistPanel, MainComponent> (root, found);
    for (auto* timer : found)
        timers.push_back ({ timer, (double) timer->getTimerInterval() });   // each fires at the first frame
}

int TimerFrames::advance (double ms)
{
    int fired = 0;
    for (auto& due : timers)
    {
        if (! due.timer->isTimerRunning())
            continue;
        const auto interval = (double) due.timer->getTimerInterval();
        due.sinceFiredMs += ms;
        // The remainder carries over: a 40 ms timer starting with 40 and advanced by 100 fires
        // three times and keeps 20.
        while (due.sinceFiredMs >= interval)
        {
            due.sinceFiredMs -= interval;
            due.timer->timerCallback();
            ++fired;
        }
    }
    return fired;
}
}   // namespace test
