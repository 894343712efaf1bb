/*
 * Draws the window furniture and text of the look: combo boxes, labels, title bars and their
 * buttons, tooltips, alert windows and call-out boxes. The framework calls each method with sizes
 * already worked out, and most paint from palette colours read at that moment, background first.
 * Some methods depend on each other through fixed margins: the tooltip is measured in one and
 * drawn in another with the same text layout, and the alert window is enlarged on creation before
 * its box is painted. Component IDs and properties choose between faces.
 */
#include "ui/look/ReadoutOnDark.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/SharedPainters.h"

#include "ui/look/LookAndFeelDrawing.h"

using namespace lookdraw;

namespace
{
// Used for both measuring and drawing through tooltipLayout, so a change here keeps the two in
// step.
constexpr float tooltipFontHeight = 12.5f;
// Longest line before the text wraps. With the 23 pixels of margin added in getTooltipBounds, a
// tooltip is at most about 343 wide.
constexpr float tooltipMaxWidth = 320.0f;

void fillComboArrow (juce::Graphics& g, int width, int height, juce::Colour c)
{
    const auto w = (float) width, h = (float) height;
    juce::Path arrow;
    // The arrow is 7 wide and 6 high and ends 7 pixels from the right edge: in a box of 100 by 24
    // it runs from (86, 9) and (93, 9) down to (89.5, 15).
    arrow.addTriangle (w - 14, h / 2 - 3, w - 7, h / 2 - 3, w - 10.5f, h / 2 + 3);
    g.setColour (c);
    g.fillPath (arrow);
}

void comboScanLines (juce::Graphics& g, float w1, float h1)
{
    g.setColour (argb (0x12000000));
    // w1 is the box width less one. The test means w1 is over 2, so the line width w1 - 2 is above
    // zero.
    if (w1 - 0.5f > 1.5f)
        for (float y = 2; y < h1 + 0.5f; y += 2)
            g.fillRect (rect (1.5f, (float) (int) y, w1 - 2, 1));
}

// Wraps by word at maxWidth. The colour has no effect on the size, so getTooltipBounds can pass
// black while drawTooltip passes the theme's text colour.
juce::TextLayout tooltipLayout (const juce::String& text, juce::Colour colour, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centredLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, makeUiFont (tooltipFontHeight, false), colour);
    juce::TextLayout layout;
    layout.createLayout (s, maxWidth);
    return layout;
}

bool isDisabledOrInsideDisabled (const juce::Component& c)
{
    // Climbs from the component itself to the top of the tree; one disabled ancestor is enough.
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (! p->isEnabled())
            return true;
    return false;
}
}   // namespace

void RudovEzezareLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool down, int, int, int, int,
                                            juce::ComboBox& box)
{
    if (width <= 4 || height <= 4 || width > 4000 || height > 4000)
        return;
    const auto w1 = (float) (width - 1), h1 = (float) (height - 1);
    // R is inset half a pixel so its edges run through pixel centres; inner lies another half
    // pixel in and carries the screen outlines.
    const auto R = rect (0.5f, 0.5f, w1, h1), inner = rect (1, 1, w1 - 1, h1 - 1);
    const auto id = box.getComponentID();
    // The two screen IDs have faces of their own and return early, with fixed arrow colours, so
    // the box's own arrowColourId counts only for the panel face below.
    if (id == "preset_screen" || id == "line_screen")
    {
        const auto lcd = id == "preset_screen";
        fillRounded (g, R, 3, argb (lcd ? 0xff020604 : 0xff050505));
        comboScanLines (g, w1, h1);
        if (lcd)
        {
            outlineRounded (g, inner, 3, 0.8f, argb (0xff00aa22).withAlpha (down ? 0.4f : 0.22f));
            outlineRounded (g, inner, 3, 1, argb (0x0d00ff44));
        }
        else
            outlineRounded (g, inner, 3, 0.8f, palette (Palette::border).withAlpha (down ? 0.85f : 0.55f));
        fillComboArrow (g, width, height, lcd ? palette (Palette::green, 0xb2) : argb (0xbfaaaaaa));
        return;
    }
    auto base = palette (Palette::panel2);
    // The press darkens the base before the gradient is built, so both of its ends shift together.
    if (down)
        base = base.darker (0.2f);
    fillRounded (g, R, 4, linear (base.brighter (0.06f), w1 / 2 + 0.5f, 0.5f, base.darker (0.06f), w1 / 2 + 0.5f, h1 + 0.5f));
    outlineRounded (g, R, 4, 0.8f, palette (Palette::border, 0x99));
    fillComboArrow (g, width, height, box.findColour (juce::ComboBox::arrowColourId));
}

juce::Font RudovEzezareLookAndFeel::getComboBoxFont (juce::ComboBox&) { return makeUiFont (11.0f, true); }

void RudovEzezareLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // A knob's readout sits on its dark slot in every theme, unless it says
    // it stands on the panel.
    const auto valueLabel = label.getComponentID() == "valueLabel";
    // A property that was never set reads as an empty var, which converts to false, so a value
    // label counts as standing on the slot until it is flagged otherwise.
    const auto onSlot = valueLabel && ! (bool) label.getProperties()[readoutOnPanelProperty];
    // Labels placed directly in a slider, such as its text box, get the same monospaced readout
    // style as a valueLabel.
    const auto valueStyle = valueLabel || dynamic_cast<juce::Slider*> (label.getParentComponent()) != nullptr;
    auto outline = label.findColour (juce::Label::outlineColourId);
    // During editing the text is left out, since the label's editor shows it; the background and
    // the outline are still drawn.
    if (! label.isBeingEdited())
    {
        const auto a = isDisabledOrInsideDisabled (label) ? 0.5f : 1.0f;
        const auto font = valueStyle ? juce::Font (juce::Font::getDefaultMonospacedFontName(), 11.0f, juce::Font::bold)
                                     : getLabelFont (label);
        // A readout keeps a colour its owner chose; otherwise one on a dark slot
        // reads in a colour that stays light, and the rest follow the theme.
        const auto ownColour = valueStyle && label.getProperties().contains (ownTextColourProperty);
        // Tested in order: a label that is no readout, or has a colour of its own, uses its
        // textColourId; then a readout on a dark ground takes the light colour; the remaining
        // readouts take the theme's text.
        const auto colour = ownColour || ! valueStyle           ? label.findColour (juce::Label::textColourId)
                            : onSlot || isReadoutOnDark (label) ? textOnDarkSlot()
                                                                : palette (Palette::text);
        g.setColour (colour.withMultipliedAlpha (a));
        g.setFont (font);
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        // Allows as many lines as fit the height, and at least one: an area 30 high with a font 13
        // high gives 2. The lower limit matters when the label is shorter than its font.
        g.drawFittedText (label.getText(), area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
        // A disabled label's outline fades by half along with its text.
        outline = outline.withMultipliedAlpha (a);
    }
    // Most labels have none: drawing it see-through would still walk the clip.
    if (! outline.isTransparent())
    {
        g.setColour (outline);
        g.drawRect (label.getLocalBounds());
    }
}

void RudovEzezareLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w,
                                                          int h, int titleSpaceX, int titleSpaceW, const juce::Image*,
                                                          bool drawTitleTextOnLeft)
{
    if (w <= 0 || h <= 0)
        return;
    g.setGradientFill (linear (palette (Palette::panel).brighter (0.05f), 0, 0, palette (Palette::bg), 0, (float) h));
    g.fillRect (0, 0, w, h);
    g.setColour (palette (Palette::border, 0xb2));
    g.fillRect (0, h - 1, w, 1);

    g.setColour (palette (Palette::text, 0xf2));
    // The title takes 55% of the bar's height, up to 20: a bar 30 high gives 16.5. The font must
    // be set before drawLetterSpacedText, which measures and draws with the font g currently
    // holds.
    g.setFont (makeUiFont (juce::jmin (0.55f * (float) h, 20.0f), true));
    const auto title = window.getName().toUpperCase();
    // Only the left-aligned title uses titleSpaceX and titleSpaceW; the spaced one is centred on
    // the whole bar, whatever room the buttons take.
    if (drawTitleTextOnLeft)
        g.drawText (title, titleSpaceX + 4, 0, titleSpaceW, h, juce::Justification::centredLeft, true);
    else
        drawLetterSpacedText (g, title, (float) w / 2, (float) h / 2, 2.2f);
}

// Measures each character alone, then places them one by one, so that a fixed gap can go between
// them. Kerning between pairs is therefore not applied.
void drawLetterSpacedText (juce::Graphics& g, const juce::String& text, float centreX, float centreY, float spacing)
{
    const auto font = g.getCurrentFont();
    juce::Array<float> advances;
    auto total = 0.0f;
    for (auto ch : text)
    {
        const auto advance = font.getStringWidthFloat (juce::String::charToString (ch));
        advances.add (advance);
        total += advance + spacing;
    }
    // total holds one gap after each character, including the last, so one gap is taken off before
    // centring: three characters of 10 with spacing 2 give 36, and the text spans 34. Empty text
    // draws nothing.
    auto x = centreX - (total - spacing) / 2;
    int i = 0;
    for (auto ch : text)
    {
        const auto advance = advances[i++];
        g.drawText (juce::String::charToString (ch), rect (x, centreY - font.getHeight() / 2, advance, font.getHeight()),
                    juce::Justification::centred, true);
        x += advance + spacing;
    }
}

// Builds the icon in a unit square, which the ShapeButton scales to its bounds. The window that
// asks for the button takes ownership of it. The colours are read once here, so a later palette
// change does not reach a button already made.
juce::Button* RudovEzezareLookAndFeel::createDocumentWindowButton (int buttonType)
{
    juce::Path shape;
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.16f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.16f);
    }
    else if (buttonType == juce::DocumentWindow::minimiseButton)
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.16f);
    else
    {
        shape.addLineSegment ({ 0.0f, 0.05f, 1.0f, 0.05f }, 0.096f);
        shape.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
    }
    auto* button = new juce::ShapeButton ({}, palette (Palette::textdim), palette (Palette::accent),
                                          palette (Palette::accent).brighter (0.3f));
    button->setShape (shape, true, true, false);
    return button;
}

// Places the close button only; the minimise and maximise buttons passed in are left where they
// are.
void RudovEzezareLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                             int titleBarW, int titleBarH, juce::Button*,
                                                             juce::Button*, juce::Button* closeButton,
                                                             bool positionTitleBarButtonsOnLeft)
{
    if (closeButton == nullptr)
        return;
    // The square leaves at least 6 pixels above and below and grows no larger than 18: a bar 26
    // high gives 14, one 40 high gives 18.
    const auto s = juce::jmin (titleBarH - 12, 18);
    const auto y = titleBarY + (titleBarH - s) / 2;
    const auto x = positionTitleBarButtonsOnLeft ? titleBarX + 12 : titleBarX + titleBarW - 12 - s;
    closeButton->setBounds (x, y, s, s);
}

juce::Rectangle<int> RudovEzezareLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                                juce::Point<int> screenPos,
                                                                juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout (tipText, juce::Colours::black, tooltipMaxWidth);
    // The margins are the 22 and 14 pixels drawTooltip leaves around its text, plus one to make up
    // for the fraction cut off. A layout 100.6 wide gives 123, and drawing then wraps at 101, so
    // the lines break as they were measured.
    const auto tw = (int) layout.getWidth() + 23, th = (int) layout.getHeight() + 15;
    const auto centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const auto centreY = parentArea.getY() + parentArea.getHeight() / 2;
    // In the right half of the area the tip goes to the left of the pointer: with an area from 0
    // to 1000, x = 900 and a width of 123, it starts at 765. The vertical placing works the same
    // way.
    const auto x = screenPos.x > centreX ? screenPos.x - tw - 12 : screenPos.x + 18;
    const auto y = screenPos.y > centreY ? screenPos.y - th - 8 : screenPos.y + 10;
    // Moves the tip inside the area, and shrinks it if it is larger than the area.
    return juce::Rectangle<int> (x, y, tw, th).constrainedWithin (parentArea);
}

void RudovEzezareLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    fillRounded (g, rect (0, 0, w, h), 5, palette (Palette::panel));
    outlineRounded (g, rect (0.75f, 0.75f, w - 1.5f, h - 1.5f), 5, 1, argb (0x80888888));
    fillRounded (g, rect (2.5f, 3.5f, 2.5f, h - 7), 1, argb (0xffef8c20));
    // The 22 matches the text's 11 pixel margin on each side and the size worked out in
    // getTooltipBounds; the lower limit keeps the wrapping width above zero.
    const auto maxWidth = (float) juce::jmax (width - 22, 1);
    tooltipLayout (text, palette (Palette::text), maxWidth).draw (g, rect (11, 7, w - 22, h - 14));
}

juce::AlertWindow* RudovEzezareLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                               const juce::String& button1,
                                                               const juce::String& button2,
                                                               const juce::String& button3,
                                                               juce::MessageBoxIconType iconType, int numButtons,
                                                               juce::Component* associatedComponent)
{
    // The base class creates the window and lays it out first, because the steps below shift
    // positions it has already set. The window is passed on to the caller, who owns it.
    auto* alert = LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                     associatedComponent);
    // More air around the message than the framework's tight layout; the
    // buttons move with it and take the header face and legend.
    alert->setBounds (alert->getBounds().expanded (25));
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            // Growing by 25 on every side moves the window's corner but not its children's
            // coordinates. Adding 25 to x keeps the buttons centred; adding 40 to y puts them 15
            // lower than before on screen, with 10 more pixels beneath them.
            button->setTopLeftPosition (button->getX() + 25, button->getY() + 40);
            button->setComponentID ("header");
        }
    return alert;
}

void RudovEzezareLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                            const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    const auto w = (float) alert.getWidth(), h = (float) alert.getHeight();
    fillRounded (g, rect (0, 0, w, h), 6, palette (Palette::panel));
    outlineRounded (g, rect (0.75f, 0.75f, w - 1.5f, h - 1.5f), 6, 1.5f, argb (0x8c888888));
    g.setColour (palette (Palette::text));
    // The layout arrives already wrapped and is only placed in the text area, so changes to fonts
    // belong in the font methods below.
    layout.draw (g, textArea.toFloat());
}

juce::Font RudovEzezareLookAndFeel::getAlertWindowTitleFont() { return makeUiFont (17.0f, true); }

juce::Font RudovEzezareLookAndFeel::getAlertWindowMessageFont() { return makeUiFont (13.5f, false); }

// Follows the message font, so changing that one changes both.
juce::Font RudovEzezareLookAndFeel::getAlertWindowFont() { return getAlertWindowMessageFont(); }

// The outline path comes ready from the framework, arrow included. It is filled and stroked afresh
// on each call, without using the image offered for caching.
void RudovEzezareLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics& g, const juce::Path& outline,
                                                        juce::Image&)
{
    g.setColour (palette (Palette::panel));
    g.fillPath (outline);
    g.setColour (argb (0x8c888888));
    g.strokePath (outline, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
