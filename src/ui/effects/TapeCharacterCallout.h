#pragma once

#include "controls/DelayControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The delay panel's TAPE CHARACTER call-out: eight knobs on the echo's wow,
// flutter, drive, head low-pass and sample-and-hold, built fresh each time it
// opens. They set the echo through its controls, as a controller does; the
// values live in the echo only and the call-out keeps nothing of its own. The
// framework owns the box; this dismisses it, its knobs removed at once, when
// asked or when it goes, so no knob outlives the echo it writes.
//
// Message thread only.
class TapeCharacterCallout
{
public:
    // `controls` outlives this.
    explicit TapeCharacterCallout (DelayControls& controls) : delayControls (controls) {}
    ~TapeCharacterCallout() { close(); }

    // The call-out next to `screenArea`, launched asynchronously; one at a
    // time: a second replaces the first.
    void show (juce::Rectangle<int> screenArea);
    void close();

    // The call-out's content: a title, two section captions and eight knobs that
    // set the echo through `controls` as they move, each starting (and
    // double-clicking back) at the value the echo holds now.
    static std::unique_ptr<juce::Component> makeContent (DelayControls& controls);

    // The open call-out and its content; null when none is open.
    juce::Component::SafePointer<juce::CallOutBox> callout;
    juce::Component::SafePointer<juce::Component> content;

private:
    DelayControls& delayControls;

    JUCE_DECLARE_NON_COPYABLE (TapeCharacterCallout)
};
