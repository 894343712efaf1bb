#pragma once

#include "engine/AudioEngine.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/playlist/CompactPlayerComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The root of the full-control face: owns the look-and-feel, the engine and the
// panels, and switches into and out of the compact player. So far it holds the
// engine and the compact player; the panels join with their own work.
// Message thread only.
class MainComponent final : public juce::Component
{
public:
    static constexpr int initialWidth = 1440, initialHeight = 800;

    // Installs the look-and-feel as the framework default and applies the start
    // theme from the settings file before anything else is built.
    MainComponent();
    // Stores the audio keys, clears the default look-and-feel, then the members
    // go: the compact player, the engine, last the look-and-feel.
    ~MainComponent() override;

    // true: the compact player (built on first use) covers everything;
    // false: the full-control layout returns. Ends by telling onCompactModeChanged.
    void setCompactMode (bool compact);
    bool compactMode = false;

    // The main window sets its geometry from this.
    std::function<void (bool compact)> onCompactModeChanged;

    void resized() override;

private:
    // Declared first, so it is built before and destroyed after everything it draws.
    RudovEzezareLookAndFeel lookAndFeel;

public:
    // Destroyed before the look-and-feel and after the panels declared below it.
    AudioEngine engine;
    // Empty until the first switch to the compact face.
    std::unique_ptr<CompactPlayerComponent> compactPlayer;

private:
    void resizeWindowForCompactPlayer (int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
