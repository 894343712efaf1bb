#pragma once

#include "ui/windows/SlideDrawer.h"

// The wide plain drawer that holds the playlist while it is popped out of the
// main column: 700 px, a 36 px header titled PLAYLIST with a close button.
// Message thread only (see SlideDrawer).
class PlaylistDrawer final : public SlideDrawer
{
public:
    static constexpr int headerHeight = 36;

    PlaylistDrawer() : SlideDrawer ({ "PLAYLIST", 13.0f, headerHeight, 5, 26, 4, 700, false }) {}
};
