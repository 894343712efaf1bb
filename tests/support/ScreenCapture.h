#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

// Screenshots taken from the X display the tests run on (Xvfb), compared with
// reference images stored beside the tests. What the X server shows is what a
// performer sees, so these catch faults a software-rendered snapshot cannot
// (a window that never painted, a face drawn outside its window).
// Message thread only.
namespace test
{
// Puts `component` on the desktop at (x, y) without a title bar, waits until
// the window is mapped and painted, and returns the window's pixels as read from
// the X server. An invalid image when there is no display or nothing could be read.
juce::Image captureFromDisplay (juce::Component& component, int x = 40, int y = 40);

// What `component`'s window shows right now, read from the X server without
// mapping or repainting anything: only the window's own repaints change it.
// An invalid image when there is no display or nothing could be read.
juce::Image grabFromDisplay (const juce::Component& component);

// The pixels of a window already on the desktop (a program's own window, with
// its own title bar and flags), read from the X server after a repaint. An
// invalid image when there is no display or nothing could be read.
juce::Image captureShowing (juce::Component& window);

// Compares `shot` with tests/<referencePath> (a PNG). Two pixels differ when
// one of their channels differs by more than `channelTolerance`; the images match
// when no more than `maxDifferingShare` of the pixels differ and sizes agree.
// On a mismatch the shot and a difference map are written to the system temp
// folder and named in the message. With TWH_UPDATE_REFERENCES=1 in the
// environment a missing or differing reference is (re)written instead.
::testing::AssertionResult matchesReference (const juce::Image& shot,
                                             const juce::String& referencePath,
                                             int channelTolerance = 24,
                                             double maxDifferingShare = 0.002);

// The X display is shared with every test that runs alongside: while one of
// these is alive, other display tests wait before putting windows up.
class DisplayTurn
{
public:
    DisplayTurn();
    ~DisplayTurn();

private:
    int fd = -1;
    JUCE_DECLARE_NON_COPYABLE (DisplayTurn)
};

// Captures `component` from the display until `isRight` accepts the shot, a few
// times over some seconds: a window of another test may cover ours for a moment.
// Returns the last shot.
juce::Image captureUntil (juce::Component& component, juce::Point<int> position,
                          const std::function<bool (const juce::Image&)>& isRight);

// Shows `component` on the display at (40, 40), captures it until it matches
// tests/<referencePath> (another test's window may cover it a moment), takes it
// off the desktop again and returns the last comparison.
::testing::AssertionResult showsAsReference (juce::Component& component, const juce::String& referencePath);

// The folder holding the test sources, where reference images live.
juce::File testSourceFolder();
}   // namespace test
