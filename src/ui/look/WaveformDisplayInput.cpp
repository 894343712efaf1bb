// The waveform display's mouse gestures and wheel zoom.

#include "ui/look/WaveformDisplay.h"

#include "engine/AudioFilePlayer.h"
#include "platform/BrowserLauncher.h"

#include <cmath>

namespace
{
constexpr float spinDistance = 12.0f;   // pixels left of the press
constexpr float clickSlack = 5.0f;
constexpr double minZoomSeconds = 2.0, maxZoomSeconds = 60.0;
constexpr int minSpinMs = 400, maxSpinMs = 2000;
// Counted up from the bottom edge: two rows more than the 30 the strip's marks start at, so it
// begins where stripBoxArea() does.
constexpr int inputStripReach = 32;
}   // namespace

// Only notes where the press fell; whether it becomes a seek or a spin is settled in mouseDrag and
// mouseUp. The support button is tested before the track length, so it works with no track loaded.
void WaveformDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (tooSmallForGestures())
        return;
    if (radioMode && supportButtonArea.contains (e.getPosition()))
    {
        const auto page = supportPage.isNotEmpty() ? supportPage : stations.stationAt (0).supportPage;
        BrowserLauncher::openPage (page);
        return;
    }
    if (trackLength() <= 0.0)
        return;
    downX = e.position.x;
    downY = e.position.y;
    spinning = false;
    dragged = false;
}

void WaveformDisplay::startSpin (float dx)
{
    spinning = true;
    if (onSpinStart)
        onSpinStart();
    // 8 ms per pixel pulled: 100 pixels give 800 ms, while 30 give 240, raised to 400. The cap of
    // 1.0e6 keeps the float within int range before the cast.
    const auto delayMs = juce::jlimit (minSpinMs, maxSpinMs, static_cast<int> (std::min (std::abs (dx) * 8.0f, 1.0e6f)));
    endSpinAt (juce::Time::getMillisecondCounterHiRes() + delayMs);
}

// The framework's one-shot timer counts from its thread's last wake-up, so it
// can fire up to one timer period early; a call that comes early waits out the rest.
void WaveformDisplay::endSpinAt (double dueMs)
{
    const auto remainingMs = dueMs - juce::Time::getMillisecondCounterHiRes();
    // The wait can outlast the component, so the callback holds a SafePointer and does nothing
    // once the display is gone.
    juce::Timer::callAfterDelay (juce::jmax (1, static_cast<int> (std::ceil (remainingMs))),
                                 [safe = juce::Component::SafePointer<WaveformDisplay> (this), dueMs] {
                                     auto* display = safe.getComponent();
                                     if (display == nullptr)
                                         return;
                                     if (juce::Time::getMillisecondCounterHiRes() < dueMs)
                                         display->endSpinAt (dueMs);
                                     else if (display->onSpinStop)
                                         display->onSpinStop();
                                 });
}

void WaveformDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (tooSmallForGestures() || trackLength() <= 0.0)
        return;
    dragged = true;
    // Once a spin has begun, the rest of the drag is ignored, even over the strip, so one gesture
    // starts one spin.
    if (spinning)
        return;
    const auto dx = e.position.x - downX;
    const auto inStrip = e.position.y >= static_cast<float> (getHeight() - inputStripReach);
    if (dx < -spinDistance && ! inStrip)
        startSpin (dx);
    else if (inStrip)
        seekTo (e.position.x, e.position.y);
}

void WaveformDisplay::mouseUp (const juce::MouseEvent& e)
{
    if (tooSmallForGestures() || trackLength() <= 0.0)
        return;
    // A spin's release never seeks; its end comes from the timer set in startSpin.
    if (spinning)
    {
        spinning = false;
        dragged = false;
        return;
    }
    // A drag that ends under 5 pixels sideways from the press still counts as a click.
    if (! dragged || std::abs (e.position.x - downX) < clickSlack)
        seekTo (e.position.x, e.position.y);
    dragged = false;
}

void WaveformDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (tooSmallForGestures() || trackLength() <= 0.0)
        return;
    // 10 seconds become 8 one way and 12.5 the other; opposite steps cancel unless a limit cuts
    // one short.
    zoomSeconds = juce::jlimit (minZoomSeconds, maxZoomSeconds, zoomSeconds * (wheel.deltaY > 0.0f ? 0.8 : 1.25));
    invalidateCache();
    repaint();
}
