#pragma once

#include "platform/window/BackBufferKeeper.h"
#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class HubCore;
class MainComponent;
class WelcomeScreen;

// The program's one main window. It opens on the welcome screen; the choice puts
// the main component in place, starts the audio device and, for the compact
// face, shrinks to the compact player. Afterwards the main component switches
// it between the full-control face and the always-on-top compact face, both
// titled with the program's name, each where the window stood. Closing it
// quits the application. The main component works on `core`, which the window
// never outlives.
// Message thread only.
class MainWindow final : public juce::DocumentWindow
{
public:
    static constexpr int largestWidth = 1440, largestHeight = 800;
    static constexpr int fallbackWidth = 1280, fallbackHeight = 720;
    static constexpr int maximumWidth = 3840, maximumHeight = 2160;
    static constexpr int compactWidth = 470, compactMinimumHeight = 278;

    MainWindow (const juce::String& title, HubCore& core);
    ~MainWindow() override;

    // The full-control size for a display: 0.9 of its user area, at most
    // 1440 x 800; 1280 x 720 without a main display.
    static juce::Point<int> chooseInitialSize (const juce::Displays::Display* mainDisplay);

    // WelcomeScreen::onChoice: false for "FULL CONTROL", true for "COMPACT PLAYER".
    void handleWelcomeChoice (bool compact);
    // CompactFace::onModeChanged.
    void setCompactWindow (bool compact);

    void closeButtonPressed() override;
    void focusGained (FocusChangeType) override;

    MainComponent* getMainComponent() const noexcept { return mainComponent.get(); }
    WelcomeScreen* getWelcomeScreen() const noexcept { return welcomeScreen.get(); }
    juce::Point<int> getFullMinimumSize() const noexcept { return fullMinimumSize; }
    // A face switch still waits for the window to show where it stood.
    bool isKeepingPlace() const { return placeKeeper.isTimerRunning(); }

private:
    void startAudioAfterChoice (bool compact);
    void deleteWelcomeScreen();
    int compactHeight() const;
    juce::Rectangle<int> onScreen (juce::Rectangle<int> bounds) const;
    void keepPlaceAt (juce::Point<int> topLeft);
    void checkPlace();

    // Runs one action once, after a delay; goes with the window if that closes first.
    struct OneShot final : juce::Timer
    {
        std::function<void()> action;
        void timerCallback() override
        {
            stopTimer();
            if (action)
                action();
        }
    };

    std::unique_ptr<MainComponent> mainComponent;
    std::unique_ptr<WelcomeScreen> welcomeScreen;
    std::unique_ptr<juce::Component> welcomeOverlay;
    juce::Point<int> fullMinimumSize { fallbackWidth, fallbackHeight };
    juce::Rectangle<int> savedFullBounds;
    juce::String savedTitle;
    OneShot welcomeCleanUp;
    // Keeps the open menus of this and the program's other titled windows from
    // closing on a repaint after a rest (see BackBufferKeeper).
    BackBufferKeeper backBuffers;
    // The frame clock ticks in this window's own refresh ticks: the framework
    // wakes once a refresh to paint the window anyway, and what a tick marks is
    // painted in the same refresh.
    juce::VBlankAttachment displayFrames { this, [] { FrameClock::shared().displayFrame(); } };

    // Where a face switch left the window, held until the window manager has
    // framed the window made anew (see keepPlaceAt).
    struct PlaceKeeper final : juce::Timer
    {
        std::function<void()> check;
        void timerCallback() override { check(); }
    };
    PlaceKeeper placeKeeper;
    juce::Point<int> placeToKeep;
    // The window manager's frame as last known (none before it framed the window).
    juce::BorderSize<int> lastFrame;
    int placeRequestsLeft = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
