#include "midi/PadBusTargets.h"

#include "controls/PadBusControls.h"
#include "midi/TargetPair.h"

using namespace midiTargets;

void registerPadBusTargets (MidiMapper& mapper, PadBusControls& controls)
{
    registerPair (mapper, "sample_vol", "Sample Master Volume", Kind::continuous,
                  { [&controls] (float x) { controls.setVolume (x); }, [&controls] { return controls.volume(); } });
    // Both decks' knobs take the level; the getter reads it whether DELAY is on or not.
    registerPair (mapper, "sample_delay", "Sample Delay Send", Kind::continuous,
                  { [&controls] (float x) { controls.setDelayLevelOnBoth (x); }, [&controls] { return controls.delayLevel (0); } });
}
