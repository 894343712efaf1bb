#pragma once

#include "platform/FrameClock.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <functional>
#include <memory>

// The start screen: black, with the artwork at the top, a dub quotation that
// fades in and out every five seconds, the version line and the two illustrated
// choices, "FULL CONTROL" and "COMPACT PLAYER". It only reports which was
// pressed; the main window fades it in, acts on the choice and deletes it.
// Message thread only. The 33 ms timer counts frames and repaints until the
// screen goes; every animation is a function of frameCount alone.
class WelcomeScreen final : public juce::Component, public FrameTimer
{
public:
    static constexpr int frameIntervalMs = 33;
    static constexpr int framesPerQuotation = 150, fadeFrames = 25, numQuotations = 9;
    static constexpr int promptFrames = 40;   // "CHOOSE YOUR EXPERIENCE" shows until this frame

    // Encoded pictures (PNG, JPEG or GIF); either may fail to decode.
    struct Artwork
    {
        const void* logoData = nullptr;
        size_t logoSize = 0;
        const void* pictureData = nullptr;
        size_t pictureSize = 0;
    };
    // The pictures built into the program.
    static Artwork embeddedArtwork();

    class ChoiceBtn;

    explicit WelcomeScreen (const Artwork& artwork = embeddedArtwork());
    ~WelcomeScreen() override;

    // false for "FULL CONTROL", true for "COMPACT PLAYER"; empty until the window sets it.
    std::function<void (bool compact)> onChoice;
    // Frames since construction; the timer adds one per tick.
    int frameCount = 0;
    // The artwork; invalid when it did not decode, and then nothing is drawn in its place.
    juce::Image logo;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    ChoiceBtn& fullControlButton() noexcept;
    ChoiceBtn& compactButton() noexcept;

    // Which quotation a frame shows, and how visible it is (0..1).
    static int quotationIndex (int frame) noexcept;
    static float quotationVisibility (int frame) noexcept;
    // Font heights for a screen `width` px wide.
    static float quotationFontHeight (float width) noexcept;
    static float attributionFontHeight (float width) noexcept;

private:
    void paintQuotation (juce::Graphics& g, float w, float h) const;
    void paintCornerMarks (juce::Graphics& g, float w, float h) const;
    void paintFooter (juce::Graphics& g, float w, float h) const;

    std::unique_ptr<ChoiceBtn> fullControl, compact;
    // The logo at the size the screen shows it, made when the size changes so
    // that thirty repaints a second do not each resample the full picture.
    juce::Image scaledLogo;
    juce::Point<int> scaledLogoPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WelcomeScreen)
};

// One illustrated choice: a picture (or line art) above its name, framed in its
// accent colour, brighter while the mouse is over it. Message thread only.
class WelcomeScreen::ChoiceBtn final : public juce::Button
{
public:
    // `artwork` is shown when `compactArt` is false and it is valid; otherwise line art.
    ChoiceBtn (const juce::String& name, juce::Colour accent, bool compactArt, bool secondary, juce::Image artwork);

    const juce::Colour accentColour;
    const bool compactArt;   // the compact-player line art; a smaller label and label band
    const bool secondary;    // a dimmer idle border
    const juce::Image artwork;

    // The border's alpha in a state (idle, hovered, pressed).
    float borderAlpha (bool highlighted, bool down) const noexcept;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area, float pictureOpacity) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceBtn)
};
