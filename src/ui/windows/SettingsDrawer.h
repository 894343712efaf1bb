#pragma once

#include "ui/windows/SlideDrawer.h"

// The 300 px scrolling drawer titled SETTINGS, with a 40 px header of key-faced
// AUTO-HIDE and close buttons. Message thread only (see SlideDrawer).
class SettingsDrawer final : public SlideDrawer
{
public:
    static constexpr int headerHeight = 40;

    SettingsDrawer() : SlideDrawer ({ "SETTINGS", 14.0f, headerHeight, 6, 28, 8, 300, true }) {}
};
