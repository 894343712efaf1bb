#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A one-line text box that has a framework editor only while it is used.
// Every framework text editor listens to every mouse press of the process for
// its whole life, which keeps the desktop polling the pointer ten times a
// second, and its caret blinks on a timer of its own: a search box nobody types
// in would wake the program for nothing. At rest this box holds the text and
// paints what the editor would show, through an editor made for that paint
// alone; a press or the keyboard focus makes the editor, which goes again once
// the focus has left it.
// Message thread only.
class TextBoxAtRest : public juce::Component
{
public:
    TextBoxAtRest();
    ~TextBoxAtRest() override;

    // The editor's settings, kept for each editor made.
    void setTextToShowWhenEmpty (const juce::String& text, juce::Colour colour);
    void setFont (const juce::Font& font);
    void setJustification (juce::Justification justification);

    juce::String getText() const { return editor != nullptr ? editor->getText() : text; }
    void setText (const juce::String& newText, bool sendTextChangeMessage = true);
    // Empties the box and its undo history.
    void clear();

    std::function<void()> onTextChange, onEscapeKey;

    // The editor while the box is used; null at rest.
    juce::TextEditor* liveEditor() const noexcept { return editor.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void focusGained (FocusChangeType cause) override;
    void colourChanged() override { repaint(); }
    void lookAndFeelChanged() override { repaint(); }

private:
    class Editor;
    void configure (juce::TextEditor& target) const;
    juce::TextEditor& makeEditor();
    void restIfUnfocused();

    juce::String text, emptyText;
    juce::Colour emptyColour;
    juce::Font font;
    juce::Justification justification { juce::Justification::centredLeft };
    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (TextBoxAtRest)
};
