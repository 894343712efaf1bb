#pragma once

#include "ui/look/KeptPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The application-wide look-and-feel, installed as the framework default by the
// main component. Its framework colour ids come from the Palette; its painters
// read the Palette at every paint, so a theme change shows at the next repaint.
// Faces are chosen by component ID, component properties ("ringDimmed",
// "numTicks", "fontScale") and button text; the choosers live in ButtonSelectors.
// Sizes outside each painter's guards draw nothing.
// Message thread only.
class RudovEzezareLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Writes the whole colour table from the palette as it is now.
    RudovEzezareLookAndFeel();
    ~RudovEzezareLookAndFeel() override;

    // After a theme change: back to the framework's dark scheme, then the theme
    // colours again. Label backgrounds, alert windows and text editors keep the
    // dark scheme's colours from then on.
    void applyThemeColours();

    // Buttons (LookAndFeelButtons.cpp, LookAndFeelButtonText.cpp)
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool enabled, bool highlighted, bool down) override;

    // Alert windows (LookAndFeelWindows.cpp)
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Popup menus (RudovEzezareLookAndFeel.cpp)
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Combo boxes and labels (LookAndFeelWindows.cpp)
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Sliders (LookAndFeelSliders.cpp)
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Document windows, tooltips, call-outs (LookAndFeelWindows.cpp)
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton,
                                        juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;

    // Knob pictures drawn so far (not copied): a knob of a size and kind drawn
    // before costs none.
    std::uint64_t knobPicturesDrawn() const noexcept;

private:
    void writeThemeColours();
    void writeConstructorOnlyColours();

    void drawVerticalFader (juce::Graphics&, juce::Rectangle<float> bounds, float sliderPos, juce::Slider&);
    void drawHorizontalFader (juce::Graphics&, juce::Rectangle<float> bounds, float sliderPos, juce::Slider&);

    void paintSirenPadFace (juce::Graphics&, juce::Button&, bool down);
    void paintSirenSlotFace (juce::Graphics&, juce::Button&, bool highlighted, bool down);
    void paintLensFace (juce::Graphics&, juce::Button&, bool lit);
    void paintRewindFace (juce::Graphics&, juce::Button&, bool lit);
    void paintStandardFace (juce::Graphics&, juce::Button&, bool highlighted, bool down);
    void drawLensFaceText (juce::Graphics&, juce::TextButton&, bool lit);
    void drawStandardButtonText (juce::Graphics&, juce::TextButton&);
    juce::Colour unlitStandardLegend (const juce::TextButton&, const juce::String& text, juce::Colour textColour);

    // The faces and legends buttons share, kept between paints (the learn glows stay live on top).
    KeptFaces standardFaces, standardLegends, lensLegends, otherLegends, lensFaces, sirenKeys;

    // Knob pictures kept between paints (LookAndFeelKnobs.cpp).
    // Defined where they are drawn; the deleter lets every other file that
    // builds or destroys the look do without their definition.
    struct KnobStills;
    struct KnobStillsDeleter
    {
        void operator() (KnobStills*) const noexcept;
    };
    std::unique_ptr<KnobStills, KnobStillsDeleter> knobStills;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RudovEzezareLookAndFeel)
};

// Draws `text` one character at a time, centred on (centreX, centreY), with
// `spacing` extra pixels between letters, in the graphics context's current font.
void drawLetterSpacedText (juce::Graphics&, const juce::String& text, float centreX, float centreY, float spacing);
