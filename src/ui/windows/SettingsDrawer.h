#pragma once

#include "platform/FrameClock.h"
#include "ui/windows/DrawerSlide.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The face of the settings drawer's two header buttons: a dark rounded key,
// amber-edged while toggled on. Message thread only.
class DrawerButtonLAF final : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// A panel that slides in from its parent's right edge and shows one hosted
// component in a scrolling viewport; the owner keeps the component. Its 33 ms
// timer runs only while it slides, or while it watches the idle time with
// AUTO-HIDE on. Its width follows a drag on its left edge, and it reports each
// completed close through onClosed (never on destruction). Mouse moves,
// presses, drags and wheel turns over it or its hosted component count as
// interaction for auto-hide.
// Message thread only: the owner's calls, the timer and the mouse handlers all
// run there. The owner may set the public members directly, then call
// updateBounds() or resized().
class SettingsDrawer final : public juce::Component, public FrameTimer
{
public:
    static constexpr int headerHeight = 40;
    static constexpr juce::uint32 autoHideAfterMs = 30000;

    SettingsDrawer();
    ~SettingsDrawer() override;

    std::function<void()> onClosed;   // each time a close completes: slid out and hidden
    int drawerWidth = 300;
    bool fitToContent = false;        // height follows the content instead of the parent
    int contentHeight = 700;          // height given to the hosted component
    float slidePosition = 0.0f;       // 0 out of sight, 1 fully in
    bool targetOpen = false;          // where the slide is heading: the drawer's open state
    juce::uint32 openedAt = 0;        // millisecond counter at the last open
    bool showAutoHideButton = true;   // clear it together with hiding autoHideButton
    juce::uint32 lastInteraction = 0; // millisecond counter at the last interaction

    // Hosts `newContent` (null: none) at `newContentHeight`; stops listening to
    // the previous content when it still exists. Either this drawer or the
    // content may be destroyed first.
    void setContent (juce::Component* newContent, int newContentHeight);
    juce::Component* getContent() const noexcept { return content.getComponent(); }

    void hideHeader();
    bool isHeaderVisible() const noexcept { return headerVisible; }
    void open();
    void close();
    void updateBounds();
    bool isDragging() const noexcept { return edgeDrag.dragging; }

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    DrawerButtonLAF buttonLookAndFeel;   // declared before the buttons it draws, so it outlives them

public:
    juce::Label titleLabel;
    juce::TextButton autoHideButton, closeButton;
    juce::Viewport viewport;

private:
    void noteInteraction() noexcept;
    void autoHideClicked();
    void layoutHeader (int headerBottom);

    juce::Component::SafePointer<juce::Component> content;
    DrawerSlide::EdgeDrag edgeDrag;
    bool headerVisible = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsDrawer)
};
