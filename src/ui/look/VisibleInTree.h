#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// False once the component or any of its parents below the top of its tree is
// hidden (the compact player hides the full-control face): what it draws cannot
// be seen, so its timer's work can wait. The top component's own flag is left
// out: that is the window's business, and a tree not on the desktop (a picture
// being taken, a test) still counts as seen.
// Message thread only.
inline bool isVisibleInTree (const juce::Component& component) noexcept
{
    for (auto* c = &component; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}
