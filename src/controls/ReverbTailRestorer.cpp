#include "controls/ReverbTailRestorer.h"

#include "engine/SpringReverb.h"

ReverbTailRestorer::ReverbTailRestorer (SpringReverb& springReverb, float roomSize, float damping, float wetLevel,
                                        std::function<void()> onRestored)
    : reverb (springReverb), room (roomSize), damp (damping), wet (wetLevel), restored (std::move (onRestored))
{
    startTimer (tickMs);
}

ReverbTailRestorer::~ReverbTailRestorer() { stopTimer(); }

void ReverbTailRestorer::tick()
{
    // Written as "not below" so a level that is not a number counts as loud.
    if (! (reverb.outputLevel.load() < quietLevel))
    {
        quietCount = 0;
        return;
    }
    if (++quietCount < quietTicksNeeded)
        return;

    stopTimer();
    // Each setter recomputes the combs itself.
    reverb.setRoomSize (room);
    reverb.setDamping (damp);
    reverb.setWetLevel (wet);

    // Taken out first: running it may destroy this object and the original.
    const auto done = restored;
    if (done)
        done();
}
