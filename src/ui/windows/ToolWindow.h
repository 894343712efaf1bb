#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A tool window beside the main one (audio settings, MIDI mappings): made once,
// then closed and shown again as often as the performer likes, keeping its
// content in between.
//
// Closing it (its title bar's button, a CLOSE inside it, the window manager's
// close) hides it and takes it off the desktop, so its native window goes
// with it. Hidden alone, a window the window system still had a press queued
// for is mapped again by the framework when that press arrives (a press on a
// button that acts on mouse-down comes after the motion that already acted on
// it): under a window manager it then stays on screen, framed and stacked but
// dead to the mouse, until the program quits.
// Message thread only.
class ToolWindow : public juce::DocumentWindow
{
public:
    using juce::DocumentWindow::DocumentWindow;

    void closeButtonPressed() override;
    // Back on the desktop where it was, in front and with the keyboard focus.
    void show();
};
