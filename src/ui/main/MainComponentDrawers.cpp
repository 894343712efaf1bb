// The vinyl delay call-out.
#include "ui/main/MainComponent.h"

// The vinyl delay call-out hangs under SETTINGS, whose menus open it (AUDIO
// SETUP, the other way there, has no size on this face). Its knobs write the
// engine, so the main component closes a call-out still open when it goes.
void MainComponent::showVinylDelayCallout() { vinylDelayCallout.show (header.settingsButton.getScreenBounds()); }
