#pragma once

#include "controls/ControlListeners.h"
#include "controls/EchoDivisions.h"
#include "engine/TapeDelay.h"

#include <juce_core/juce_core.h>

// A small echo strip as a performer sets it (the siren's echo): ON, INF, the
// MS / SYNC lever with its note division at a fixed 120 BPM, TIME, FDBK and
// the siren's SPIN. The echo holds ON, INF, the time and the feedback (a
// session, the reset and the device's start-up settings write them there
// too); this object holds the lever, the division and the feedback FDBK keeps
// while SPIN throws the echo past its reach, applies TIME's law (milliseconds
// on a skewed travel, or a division under SYNC), writes the echo and tells
// every view. The strip and the mapper's targets both call it, so a mapped
// control works with or without a window.
//
// Message thread only. The echo's fields are atomics the render reads.
class EchoStripControls
{
public:
    static constexpr double syncTempoBpm = 120.0;
    static constexpr double middleTimeMs = 300.0;       // TIME's mid-travel
    static constexpr double maxFeedback = 0.95;         // FDBK's reach
    static constexpr float spinFeedback = 1.1f;         // a self-oscillating throw
    static constexpr float spinReleaseSeconds = 1.6f;   // the glide back to FDBK

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Something the strip shows changed (here or in the echo): show it.
        virtual void echoStripChanged (const EchoStripControls& controls) = 0;
    };

    // Writes `echo`, which outlives it; building it writes nothing.
    explicit EchoStripControls (TapeDelay& echo);

    void setOn (bool on);
    // INF: holding freezes the loop within 0.05 s; letting go fades it back
    // over 2.2 s. A release while nothing was held leaves the ramp as it is.
    void setHold (bool hold);
    // Engages or leaves SYNC: engaging sets the echo to the division's time;
    // leaving keeps the echo's time, which TIME then shows.
    void setSync (bool on);
    // A division 1..9 (others change nothing); under SYNC the echo takes its time.
    void setDivision (int id);
    // TIME moved to `value` in what it shows: under SYNC a division (limited
    // to 1..9, cut to a whole one), else milliseconds (limited to 1..2000).
    // A value where TIME already stands changes nothing.
    void setTime (double value);
    // The same by TIME's travel 0..1 (a controller): milliseconds with 300 at
    // mid-travel, or the nearest division step under SYNC.
    void setTimeTravel (float x);
    // FDBK: the feedback, limited to 0..0.95 (only SPIN goes past it). A value
    // where FDBK already stands changes nothing.
    void setFeedback (double feedback);
    // SPIN: on switches the echo on and throws its feedback to 1.1 over the
    // setter's short ramp; off glides it back to FDBK over 1.6 s.
    void setSpin (bool on);
    // The reset's part of the strip: the lever at MS with the first division
    // chosen (the echo is not written).
    void resetLever();
    // The echo was written behind these controls (a session, the reset, the
    // device's start-up settings): every view shows it.
    void engineChanged();

    bool on() const noexcept { return echo.enabled.load(); }
    bool held() const noexcept { return echo.hold.load(); }
    bool syncOn() const noexcept { return sync; }
    int division() const noexcept { return divisionId; }
    bool spinning() const noexcept { return spin; }
    // The echo's time, limited to what TIME shows (20..2000 ms).
    double timeMs() const noexcept;
    // Where TIME stands on its travel, 0..1.
    float timeTravel() const noexcept;
    // What FDBK shows: the echo's feedback (0..0.95), or while SPIN throws
    // the echo, the value it glides back to.
    double feedback() const noexcept;
    const TapeDelay& delay() const noexcept { return echo; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void applyDivision();
    void changed();

    TapeDelay& echo;
    bool sync = false, spin = false;
    int divisionId = defaultEchoDivisionId;
    double keptFeedback = 0.0;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (EchoStripControls)
};
