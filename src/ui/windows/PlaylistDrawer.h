#pragma once

#include "platform/FrameClock.h"
#include "ui/windows/DrawerSlide.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The wide drawer that holds the playlist while it is popped out of the main
// column. It slides in from its parent's right edge like the settings drawer,
// but hosts its component as a direct child (inset 2 px; the owner keeps it),
// has no auto-hide, and reports every open or close request at once through
// onOpenChanged besides each completed close through onClosed. Its 33 ms timer
// runs only while it slides; a drag on its own left edge sets its width.
// Message thread only. The owner may set the public members directly, then
// call updateBounds() or resized().
class PlaylistDrawer final : public juce::Component, public FrameTimer
{
public:
    static constexpr int headerHeight = 36;

    PlaylistDrawer();
    ~PlaylistDrawer() override;

    std::function<void()> onClosed;              // each completed close: slid out and hidden
    std::function<void (bool open)> onOpenChanged;   // each open (true) or close (false) request
    juce::TextButton closeButton;
    juce::Label titleLabel;
    int drawerWidth = 700;
    float slidePosition = 0.0f;   // 0 out of sight, 1 fully in
    bool targetOpen = false;      // where the slide is heading: the drawer's open state

    // Takes `newContent` (null: none) as its child in place of the previous
    // one, which is removed without being deleted. Either this drawer or the
    // content may be destroyed first.
    void setContent (juce::Component* newContent);
    juce::Component* getContent() const noexcept { return content.getComponent(); }

    // Hides the title row and the close button: the owner opens and closes the drawer.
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

private:
    juce::Component::SafePointer<juce::Component> content;
    bool headerVisible = true;
    DrawerSlide::EdgeDrag edgeDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistDrawer)
};
