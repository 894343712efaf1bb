#pragma once

#include "app/Notices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The program's notices (Notices.h) where the performer looks: plates stacked
// at the bottom of the window, over whichever face shows (the full-control face
// or the compact player, both children of the window's main component), the
// newest lowest. Each plate says what happened (its title) and which file, why
// and what the program did (its detail, up to three lines), with a cross that
// closes it. Nothing else asks for an answer: the strip takes clicks only on its
// plates, so every control around and under it works on, and it has no size
// while there is nothing to tell. The newest notices that fit in half the
// window show; the newest plate counts the ones waiting above.
//
// Follows its parent's size by itself and `notices` through its change call,
// which it owns while it lives; `notices` outlives it.
// Message thread only.
class NoticeStrip final : public juce::Component
{
public:
    explicit NoticeStrip (Notices& notices);
    ~NoticeStrip() override;

    static constexpr int plateHeight = 78, gap = 6, margin = 8, widest = 640;

    // Where the plates of `count` notices go in a parent of `area`: centred at
    // its bottom, at most `widest` wide, as many as fit in half its height (at
    // least one). Empty for none. Pure: tested without a window.
    static juce::Rectangle<int> stripArea (juce::Rectangle<int> area, int count);
    static int platesThatFit (juce::Rectangle<int> area, int count);

    // The notices shown now, oldest first, and their plates and crosses in the
    // strip's own coordinates.
    const std::vector<Notices::Notice>& shownNotices() const noexcept { return shown; }
    int waitingAbove() const noexcept { return waiting; }
    juce::Rectangle<int> plateArea (int index) const;
    juce::Rectangle<int> closeArea (int index) const;

    // Reads the notices again and places itself in its parent.
    void refresh();

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void parentSizeChanged() override { refresh(); }

private:
    void paintPlate (juce::Graphics& g, int index);

    Notices& notices;
    std::vector<Notices::Notice> shown;
    int waiting = 0;   // notices not shown for want of room
    juce::Font titleFont, detailFont, crossFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeStrip)
};
