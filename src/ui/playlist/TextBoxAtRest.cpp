#include "ui/playlist/TextBoxAtRest.h"

namespace
{
// The colours a text editor and its caret look up; the box passes on its own.
constexpr int editorColourIds[] = {
    juce::TextEditor::backgroundColourId,
    juce::TextEditor::textColourId,
    juce::TextEditor::highlightColourId,
    juce::TextEditor::highlightedTextColourId,
    juce::TextEditor::outlineColourId,
    juce::TextEditor::focusedOutlineColourId,
    juce::TextEditor::shadowColourId,
    juce::CaretComponent::caretColourId,
};
}   // namespace

// The live editor tells the box when the focus has left it.
class TextBoxAtRest::Editor final : public juce::TextEditor
{
public:
    explicit Editor (TextBoxAtRest& box) : owner (box) {}

    void focusLost (FocusChangeType cause) override
    {
        juce::TextEditor::focusLost (cause);
        // Not from inside the editor's own call: it goes on the next turn.
        juce::MessageManager::callAsync ([box = juce::Component::SafePointer<TextBoxAtRest> (&owner)] {
            if (box != nullptr)
                box->restIfUnfocused();
        });
    }

private:
    TextBoxAtRest& owner;
};

TextBoxAtRest::TextBoxAtRest()
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::IBeamCursor);
}

TextBoxAtRest::~TextBoxAtRest() = default;

void TextBoxAtRest::configure (juce::TextEditor& target) const
{
    target.setMultiLine (false);
    target.setFont (font);
    target.setJustification (justification);
    target.setTextToShowWhenEmpty (emptyText, emptyColour);
    for (const auto id : editorColourIds)
        if (isColourSpecified (id))
            target.setColour (id, findColour (id));
    target.setText (text, false);
}

void TextBoxAtRest::setTextToShowWhenEmpty (const juce::String& newText, juce::Colour colour)
{
    emptyText = newText;
    emptyColour = colour;
    if (editor != nullptr)
        editor->setTextToShowWhenEmpty (newText, colour);
    repaint();
}

void TextBoxAtRest::setFont (const juce::Font& newFont)
{
    font = newFont;
    if (editor != nullptr)
        editor->setFont (newFont);
    repaint();
}

void TextBoxAtRest::setJustification (juce::Justification newJustification)
{
    justification = newJustification;
    if (editor != nullptr)
        editor->setJustification (newJustification);
    repaint();
}

void TextBoxAtRest::setText (const juce::String& newText, bool sendTextChangeMessage)
{
    if (editor != nullptr)
    {
        editor->setText (newText, sendTextChangeMessage);   // its onTextChange keeps `text`
        text = editor->getText();
        return;
    }
    if (newText == text)
        return;
    text = newText;
    repaint();
    if (sendTextChangeMessage && onTextChange != nullptr)
        onTextChange();
}

void TextBoxAtRest::clear()
{
    if (editor != nullptr)
        editor->clear();
    text.clear();
    repaint();
}

void TextBoxAtRest::paint (juce::Graphics& g)
{
    if (editor != nullptr || getWidth() <= 0 || getHeight() <= 0)
        return;   // the editor paints itself
    juce::TextEditor picture;
    picture.setLookAndFeel (&getLookAndFeel());
    configure (picture);
    picture.setBounds (getLocalBounds());
    picture.paintEntireComponent (g, false);
    picture.setLookAndFeel (nullptr);
}

void TextBoxAtRest::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

juce::TextEditor& TextBoxAtRest::makeEditor()
{
    if (editor == nullptr)
    {
        editor = std::make_unique<Editor> (*this);
        configure (*editor);
        editor->moveCaretToEnd();
        editor->onTextChange = [this] {
            text = editor->getText();
            if (onTextChange != nullptr)
                onTextChange();
        };
        editor->onEscapeKey = [this] {
            if (onEscapeKey != nullptr)
                onEscapeKey();
        };
        editor->setBounds (getLocalBounds());
        addAndMakeVisible (*editor);
    }
    return *editor;
}

void TextBoxAtRest::restIfUnfocused()
{
    if (editor == nullptr || editor->hasKeyboardFocus (true))
        return;
    // The editor's own right-click menu takes the focus while it is open, and
    // its Cut, Copy or Paste comes back to the editor once an item is picked:
    // the editor stays until no menu or box is up.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        juce::Timer::callAfterDelay (100, [box = juce::Component::SafePointer<TextBoxAtRest> (this)] {
            if (box != nullptr)
                box->restIfUnfocused();
        });
        return;
    }
    // The editor tells of a change on a later turn, which never comes once it
    // has gone: a change it has not told yet is told here.
    const auto lastText = editor->getText();
    const bool untold = lastText != text;
    text = lastText;
    removeChildComponent (editor.get());
    editor.reset();
    repaint();
    if (untold && onTextChange != nullptr)
        onTextChange();
}

void TextBoxAtRest::focusGained (FocusChangeType)
{
    makeEditor().grabKeyboardFocus();
}

// The press that wakes the box is the editor's first: it places the caret.
void TextBoxAtRest::mouseDown (const juce::MouseEvent& event)
{
    auto& target = makeEditor();
    target.grabKeyboardFocus();
    target.mouseDown (event.getEventRelativeTo (&target));
}

void TextBoxAtRest::mouseDrag (const juce::MouseEvent& event)
{
    if (editor != nullptr)
        editor->mouseDrag (event.getEventRelativeTo (editor.get()));
}

void TextBoxAtRest::mouseUp (const juce::MouseEvent& event)
{
    if (editor != nullptr)
        editor->mouseUp (event.getEventRelativeTo (editor.get()));
}
