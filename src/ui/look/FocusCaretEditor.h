#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A one-line text box whose caret exists only while the box has the keyboard
// focus. The framework's caret blinks on a timer of its own from the moment the
// box is made, focused or not (it only hides itself when unfocused), so a search
// box nobody types in would wake the program three times a second for nothing.
// Without the focus the caret is never drawn, so the box looks as before.
// Message thread only.
class FocusCaretEditor : public juce::TextEditor
{
public:
    FocusCaretEditor() { setCaretVisible (false); }

    void focusGained (FocusChangeType cause) override
    {
        setCaretVisible (true);
        juce::TextEditor::focusGained (cause);
    }

    void focusLost (FocusChangeType cause) override
    {
        juce::TextEditor::focusLost (cause);
        setCaretVisible (false);
    }
};
