#include "midi/SirenEchoTargets.h"

#include "controls/EchoStripControls.h"
#include "midi/TargetRows.h"

using namespace midiTargets;

// Named, not anonymous: the unity build puts every family's rows in one unit.
namespace sirenEchoTargetRows
{
using Controls = EchoStripControls*;

// TIME by its own travel (its skew, and its division steps under SYNC).
Pair time (const Controls& c)
{
    return { [c] (float x) { c->setTimeTravel (x); }, [c] { return clamp01 (c->timeTravel()); } };
}

Pair feedback (const Controls& c)
{
    constexpr auto reach = EchoStripControls::maxFeedback;
    return { [c] (float x) { c->setFeedback (reach * clamp01 (x)); },
             [c] { return clamp01 (static_cast<float> (c->feedback() / reach)); } };
}

// Switched only when the state changes, so a repeated value changes nothing
// (a second release of INF keeps the ramp it set).
Pair hold (const Controls& c)
{
    return { [c] (float x) {
                if (c->held() != on (x))
                    c->setHold (on (x));
            },
             [c] { return flag (c->held()); } };
}

Pair sync (const Controls& c)
{
    return { [c] (float x) {
                if (c->syncOn() != on (x))
                    c->setSync (on (x));
            },
             [c] { return flag (c->syncOn()); } };
}

const Row<Controls> rows[] = {
    { "siren_echo_time", "Siren Echo Time", Kind::continuous, time },
    { "siren_echo_fb", "Siren Echo Feedback", Kind::continuous, feedback },
    { "siren_echo_inf", "Siren Echo INF", Kind::toggle, hold },
    { "siren_echo_sync", "Siren Echo Sync", Kind::toggle, sync },
};
}   // namespace sirenEchoTargetRows

void registerSirenEchoTargets (MidiMapper& mapper, EchoStripControls& controls)
{
    registerRows (mapper, sirenEchoTargetRows::rows, sirenEchoTargetRows::Controls (&controls),
                  { "siren_echo_time", "siren_echo_fb", "siren_echo_inf", "siren_echo_sync" });
}
