#pragma once

#include "platform/Notices.h"
#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

// The program's notices (Notices.h) where the performer looks, in a place of
// their own: the window's layout leaves them a band (on the full-control face
// between the decks and playlist above and the effect sections below; under
// the compact player, whose window grows by it), so no control is ever under
// a notice. Each plate says what happened (its title) and which file, why and
// what the program did (its detail), wrapped over as many lines as it takes and
// never cut, with a cross that closes it. The newest notices that stand side by
// side in the band show (one on the compact player); the others wait their
// turn, counted on the newest plate. A notice also goes by itself once it has
// been on screen for its reading time, counted on the program's clock only
// while its plate shows in a window on screen, so one that waited (or was told
// behind the welcome screen) still gets all of its time.
//
// Its owner lays the window out with heightFor() whenever onHeightChanged says
// the notices changed, and places the strip where the layout leaves it room.
// The strip takes clicks only on its plates. It owns `notices`' change call
// while it lives; `notices` and `clockMs` outlive it.
// Message thread only.
class NoticeStrip final : public juce::Component, private FrameTimer
{
public:
    NoticeStrip (Notices& notices, std::function<double()> clockMs);
    ~NoticeStrip() override;

    static constexpr int gap = 6, narrowestPlate = 560, widestPlate = 720;
    // How often the shown notices' reading times are looked at.
    static constexpr int checkIntervalMs = 250;

    // How many plates stand side by side in a strip `width` wide (at least one).
    static int platesAbreast (int width);
    // How long a notice stays on screen when nobody closes it: long enough to
    // read its words, however many.
    static double readingTimeMs (const Notices::Notice& notice);

    // The height a strip `width` wide needs to show its plates whole; 0 while
    // there is nothing to tell.
    int heightFor (int width) const;

    // The notices shown now, oldest first, and their plates and crosses in the
    // strip's own coordinates; the words of a plate as they are drawn there.
    std::vector<Notices::Notice> shownNotices() const;
    int waitingCount() const noexcept { return waiting; }
    juce::Rectangle<int> plateArea (int index) const;
    juce::Rectangle<int> closeArea (int index) const;
    const juce::GlyphArrangement& titleWords (int index) const;
    const juce::GlyphArrangement& detailWords (int index) const;

    // The notices changed: the owner lays the window out again (heightFor).
    std::function<void()> onHeightChanged;

    // Reads the notices again.
    void refresh();
    // Closes the notices that have shown for their reading time (the timer's call).
    void closeDue();

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    struct Plate
    {
        Notices::Notice notice;
        juce::Rectangle<int> area;
        juce::GlyphArrangement title, detail;
        int height = 0;   // what its words need
    };
    // How long a notice has shown before, and since when it shows now (below
    // zero: it does not show now).
    struct ShownTime
    {
        double beforeMs = 0.0, sinceMs = -1.0;
    };

    // The plates of the newest notices that stand in a strip `width` wide, each
    // laid out at its width and height at (0, 0).
    std::vector<Plate> platesFor (int width) const;
    Plate plateFor (const Notices::Notice& notice, int width, int waitingAfter) const;
    void layOutPlates();
    void noteShownTimes();
    void timerCallback() override { closeDue(); }
    void paintPlate (juce::Graphics& g, const Plate& plate) const;

    Notices& notices;
    const std::function<double()> clockMs;
    std::vector<Notices::Notice> all;   // oldest first
    std::vector<Plate> plates;          // shown, oldest first
    int waiting = 0;                    // notices not shown for want of room
    std::map<int, ShownTime> shownTimes;
    juce::Font titleFont, detailFont, crossFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeStrip)
};
