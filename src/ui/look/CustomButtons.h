#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Small buttons the panels place as members. None owns a timer or a thread.
// Message thread only.

// A transport-style button drawn as a vector glyph on a dark face. Glyphs: 0 back
// to start, 1 play, 2 pause, 3 to the end, 4 a bar without a face (minimize),
// 5 a ring of dots (siren presets); other numbers draw the face alone.
class GlyphButton : public juce::Button
{
public:
    GlyphButton();

    // Repaints only when the glyph changes.
    void setGlyph (int newGlyph);
    // Repaints always.
    void setGlyphColour (juce::Colour colour);

    int getGlyph() const noexcept { return glyph; }
    juce::Colour getGlyphColour() const noexcept { return glyphColour; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void paintFace (juce::Graphics& g, bool highlighted, bool down) const;
    void paintGlyph (juce::Graphics& g) const;

    int glyph = 1;
    juce::Colour glyphColour;
};

// An on/off lever switch with a pilot lamp; each click flips it and notifies.
class VintageSwitch : public juce::Button
{
public:
    VintageSwitch();
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

// A green previous (left) or next (right) triangle on a dark box.
class PresetArrow : public juce::TextButton
{
public:
    explicit PresetArrow (bool pointsLeftward);
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    const bool pointsLeft;
};

// A text button that is on only while it is held; a release over it still clicks.
class HoldTextButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    std::function<void (bool)> onHoldChanged;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
};

// A sample pad's button: a right press reports the pad number and never clicks.
class SamplePadButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    int padIndex = 0;
    std::function<void (int)> onRightClick;

    void mouseDown (const juce::MouseEvent& e) override;
};

namespace twh
{
// An up or down triangle over the look-and-feel's button face (preset steps).
class StepArrowButton : public juce::TextButton
{
public:
    explicit StepArrowButton (bool pointsDownward);
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    const bool pointsDown;
};
}   // namespace twh

// Colour with its alpha byte replaced by round(alpha x 255), limited to 0..255.
juce::Colour withAlphaRounded (juce::Colour colour, float alpha);
