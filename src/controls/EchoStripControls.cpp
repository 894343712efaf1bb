/*
 * Turns a performer's moves on an echo strip into writes to the echo, then tells the listeners.
 * The echo itself holds the time and the feedback, so the getters read them back from it and limit
 * them to what the strip can show. Only the lever, the division and the feedback to return to
 * after a throw live here. Travel and division moves both end in the same setters, which drop
 * repeats before anything is written.
 */
#include "controls/EchoStripControls.h"

#include <cmath>

namespace
{
// TIME's travel in milliseconds: 20..2000 with 300 at the middle.
juce::NormalisableRange<double> stripTimeTravel()
{
    juce::NormalisableRange<double> range (shortestStripEchoMs, longestStripEchoMs);
    range.setSkewForCentre (EchoStripControls::middleTimeMs);
    return range;
}

double stripTimeShown (float ms)
{
    // A NaN or infinite time would pass through or distort the limit, so it shows as 20 ms.
    return std::isfinite (ms) ? juce::jlimit (shortestStripEchoMs, longestStripEchoMs, (double) ms) : shortestStripEchoMs;
}
}   // namespace

EchoStripControls::EchoStripControls (TapeDelay& delay) : echo (delay) {}

void EchoStripControls::setOn (bool on)
{
    echo.enabled.store (on);
    changed();
}

void EchoStripControls::setHold (bool hold)
{
    echo.setHold (hold);
    changed();
}

void EchoStripControls::setSync (bool on)
{
    sync = on;
    applyDivision();
    changed();
}

void EchoStripControls::setDivision (int id)
{
    if (id < 1 || id > numEchoDivisions)
        return;
    divisionId = id;
    applyDivision();
    changed();
}

void EchoStripControls::setTime (double value)
{
    if (! std::isfinite (value))
        return;
    if (sync)
    {
        // The cast cuts, so 3.9 picks division 3; the limit before it keeps the cast within int.
        const auto id = static_cast<int> (juce::jlimit (1.0, static_cast<double> (numEchoDivisions), value));
        if (id != divisionId)
            setDivision (id);
        return;
    }
    const auto ms = static_cast<float> (juce::jlimit (1.0, longestStripEchoMs, value));
    if (ms == echo.delayMs.load())
        return;
    echo.delayMs.store (ms);
    echo.updateDelayTime();
    changed();
}

void EchoStripControls::setTimeTravel (float x)
{
    if (! std::isfinite (x))
        return;
    const auto travel = juce::jlimit (0.0, 1.0, static_cast<double> (x));
    // Rounded here because setTime cuts: travel 0.7 gives 1 + 5.6 + 0.5 = 7.1, so division 7.
    if (sync)
        setTime (std::floor (1.0 + travel * (numEchoDivisions - 1) + 0.5));
    else
        setTime (stripTimeTravel().convertFrom0to1 (travel));
}

void EchoStripControls::setFeedback (double feedback)
{
    if (! std::isfinite (feedback))
        return;
    const auto value = juce::jlimit (0.0, maxFeedback, feedback);
    // Compared as floats, since a double such as 0.3 would never equal the value read back from
    // the echo.
    if (static_cast<float> (value) == static_cast<float> (this->feedback()))
        return;
    keptFeedback = value;
    echo.setFeedback (static_cast<float> (value));
    changed();
}

void EchoStripControls::setSpin (bool on)
{
    if (on)
    {
        if (! spin)
            keptFeedback = feedback();
        spin = true;
        echo.enabled.store (true);
        echo.setFeedback (spinFeedback);
    }
    else
    {
        // Read before spin is cleared: afterwards feedback() would read the thrown 1.1 and return
        // 0.95 instead of the kept value.
        const auto back = feedback();
        spin = false;
        echo.setFeedbackWithRamp (static_cast<float> (back), spinReleaseSeconds);
    }
    changed();
}

void EchoStripControls::resetLever()
{
    // Set directly, not through setDivision or setSync, so the echo's time stays untouched.
    divisionId = defaultEchoDivisionId;
    sync = false;
    changed();
}

void EchoStripControls::engineChanged() { changed(); }

double EchoStripControls::timeMs() const noexcept { return stripTimeShown (echo.delayMs.load()); }

float EchoStripControls::timeTravel() const noexcept
{
    if (sync)
        return static_cast<float> (divisionId - 1) / static_cast<float> (numEchoDivisions - 1);
    return static_cast<float> (stripTimeTravel().convertTo0to1 (timeMs()));
}

double EchoStripControls::feedback() const noexcept
{
    if (spin)
        return keptFeedback;
    const auto f = echo.feedback.load();
    return std::isfinite (f) ? juce::jlimit (0.0, maxFeedback, (double) f) : 0.0;
}

void EchoStripControls::applyDivision()
{
    if (! sync)
        return;
    // At 120 BPM a beat is 500 ms, so id 7 (0.75 beats) gives 375 ms.
    echo.delayMs.store (static_cast<float> (juce::jlimit (1.0, longestStripEchoMs, echoDivisionMs (divisionId, syncTempoBpm))));
    echo.updateDelayTime();
}

void EchoStripControls::changed()
{
    listeners.tell ([this] (Listener& l) { l.echoStripChanged (*this); });
}
