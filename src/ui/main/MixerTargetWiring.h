#pragma once

#include "ui/midi/MixerTargets.h"

class MainComponent;

// What the limiter, equaliser, microphone, sample-pad and tap-tempo targets of
// `main` reach; the limiter panel through `main`'s own pointer, as it is at
// each call. Message thread.
MixerTargetParts mixerTargetParts (MainComponent& main);
