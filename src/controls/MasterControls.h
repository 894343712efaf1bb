#pragma once

#include "controls/ControlListeners.h"
#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

#include <array>

// The end of the master chain as a performer sets it: MASTER (the gain before
// the limiter), the limiter's switch, ceiling, attack and release, and the
// three one-click knees (SOFT, MEDIUM, HARD), one of which may be lit. The
// values live in the engine (a session or the reset writes them there too);
// this object applies the laws (ranges, the knees' settings, RESET), writes the
// engine and tells every view. The master panel and the mapper's targets call
// it, so a mapped control works before the master drawer was ever opened.
//
// Message thread only. The engine's fields are atomics the render reads.
class MasterControls
{
public:
    struct LimiterSetting
    {
        float ceiling, attackMs, releaseMs;
    };
    static constexpr int numKnees = 3;   // SOFT, MEDIUM, HARD
    static constexpr int noKnee = -1;
    static constexpr std::array<LimiterSetting, numKnees> kneeSettings { { { 0.944f, 10.0f, 400.0f },
                                                                           { 0.891f, 3.0f, 200.0f },
                                                                           { 0.794f, 0.5f, 60.0f } } };
    // What RESET returns the limiter to.
    static constexpr LimiterSetting resetSetting { 0.977f, 1.0f, 200.0f };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A value or the lit knee changed: show the engine's values and knee().
        virtual void masterChanged (const MasterControls& controls) = 0;
    };

    // Writes `engine`, which outlives it; building it writes nothing.
    explicit MasterControls (AudioEngine& engine);

    // A value that is not a number changes nothing; the others are limited to
    // what their control reaches (gain 0..1, the limiter's own ranges).
    void setMasterGain (float gain);
    void setLimiterOn (bool on);
    // Each of these three ends the lit knee.
    void setCeiling (float ceiling);
    void setAttackMs (float ms);
    void setReleaseMs (float ms);
    // Knee 0..2 lit and its setting written; the knee already lit stays lit and
    // writes nothing (a controller or an engine change may have moved the values
    // since). Other numbers change nothing. Views are told either way.
    void chooseKnee (int knee);
    // RESET: ceiling, attack and release to resetSetting, no knee lit.
    void resetLimiter();
    // The engine's limiter and master were written elsewhere (the reset): no
    // knee is lit and every view shows the engine.
    void engineReset();

    int knee() const noexcept { return litKnee; }
    float masterGain() const noexcept { return engine.masterGain.load(); }
    // The limiter as it runs: on, its ceiling and its times.
    bool limiterOn() const noexcept { return engine.limiter.enabled.load(); }
    float ceiling() const noexcept { return engine.limiter.ceiling.load(); }
    float attackMs() const noexcept { return engine.limiter.attackMs.load(); }
    float releaseMs() const noexcept { return engine.limiter.releaseMs.load(); }
    const MasterLimiter& limiter() const noexcept { return engine.limiter; }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void writeLimiter (const LimiterSetting& setting);
    // A limiter value that is a number, limited to lowest..highest and written; the knee goes out.
    template <typename Write>
    void changeLimiter (float value, float lowest, float highest, Write write);
    void changed();

    AudioEngine& engine;
    int litKnee = noKnee;
    ControlListeners<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (MasterControls)
};
