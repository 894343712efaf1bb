#pragma once

#include "platform/FrameClock.h"
#include "ui/windows/DrawerSlide.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The face of a scrolling drawer's two header buttons: a dark rounded key,
// amber-edged while toggled on. Message thread only.
class DrawerButtonLAF final : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};

// A panel that slides in from its parent's right edge and hosts one component
// it does not own; either may be destroyed first. Its 33 ms timer runs only
// while it slides, or while it watches the idle time with AUTO-HIDE on. A drag
// on its left edge sets its width. It reports each open or close request at
// once through onOpenChanged, and each completed close through onClosed
// (never on destruction).
// Its Face picks one of two kinds. A scrolling drawer shows its content in a
// viewport, has the AUTO-HIDE button and counts mouse moves, presses, drags
// and wheel turns over it or its content as interaction. A plain drawer hosts
// its content as a direct child inset 2 px, with no auto-hide, and sees only
// its own mouse events.
// Message thread only: the owner's calls, the timer and the mouse handlers all
// run there. The owner may set the public members directly, then call
// updateBounds() or resized().
class SlideDrawer : public juce::Component, public FrameTimer
{
public:
    struct Face
    {
        const char* title;
        float titleSize;
        int headerHeight;
        int headerTop;   // the header's buttons stand this far from its top and bottom
        int closeWidth;
        int titleGap;   // between the title and the first button to its right
        int width;      // the drawer's width until the owner or a drag changes it
        bool scrolls;   // a scrolling drawer, as above; else a plain one
    };

    static constexpr juce::uint32 autoHideAfterMs = 30000;

    explicit SlideDrawer (const Face& face);
    ~SlideDrawer() override;

    std::function<void()> onClosed;                  // each completed close: slid out and hidden
    std::function<void (bool open)> onOpenChanged;   // each open (true) or close (false) request
    int drawerWidth;
    bool fitToContent = false;          // height follows the content instead of the parent
    int contentHeight = 700;            // height given to a scrolled component
    float slidePosition = 0.0f;         // 0 out of sight, 1 fully in
    bool targetOpen = false;            // where the slide is heading: the drawer's open state
    juce::uint32 openedAt = 0;          // millisecondClock at the last open
    bool showAutoHideButton;            // clear it together with hiding autoHideButton
    juce::uint32 lastInteraction = 0;   // millisecondClock at the last interaction
    // The clock of the opening and idle times above, in wrapping milliseconds:
    // the owner gives the program's, so its guards and this drawer agree (and
    // tests steer it). Empty: the drawer's frame clock.
    std::function<juce::uint32()> millisecondClock;

    // Hosts `newContent` (null: none) in place of the previous content, which
    // is let go undeleted; the second form also sets contentHeight.
    void setContent (juce::Component* newContent);
    void setContent (juce::Component* newContent, int newContentHeight);
    juce::Component* getContent() const noexcept { return content.getComponent(); }

    // Hides the title row and its buttons: the owner opens and closes the drawer.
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
    const Face face;
    DrawerButtonLAF buttonLookAndFeel;   // declared before the buttons it draws, so it outlives them

public:
    juce::Label titleLabel;
    juce::TextButton autoHideButton, closeButton;
    juce::Viewport viewport;   // a scrolling drawer's only

private:
    juce::uint32 nowMs() const;
    void noteInteraction();
    void autoHideClicked();
    void layoutHeader (int headerBottom);
    void letGoOfContent();

    juce::Component::SafePointer<juce::Component> content;
    DrawerSlide::EdgeDrag edgeDrag;
    bool headerVisible = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlideDrawer)
};
