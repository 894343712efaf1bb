#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes every button anywhere below `root` act on mouse-down instead of
// mouse-up, so a performer's press lands at once. `root` itself is left as it
// is. Run on the main component at the end of its construction, and on each
// drawer when it is built.
// Message thread only.
void makeButtonsTriggerOnMouseDown (juce::Component& root);
