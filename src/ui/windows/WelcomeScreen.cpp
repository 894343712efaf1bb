/*
 * Draws a black start screen with a logo, rotating quotations and two choice buttons, and passes a
 * click on to a callback. The constructor decodes the pictures and starts the timer; from then on
 * a tick advances the frame counter and asks for a repaint, and the painters work out index and
 * opacity from that counter. Layout happens in resized(), which places the buttons and prepares
 * the scaled logo that paint() later copies. The buttons paint themselves in the same font, using
 * either a decoded picture or line art.
 */
#include "ui/windows/WelcomeScreen.h"

#include "app/ProgramVersion.h"
#include "ui/windows/WelcomeLineArt.h"
#include "ui/look/BinaryResources.h"
#include "ui/look/SharedPainters.h"

namespace
{
// The group width must equal fullWidth + gap + compactWidth: 188 + 40 + 112 = 340. Change one of
// them alone and the pair is no longer centred. The bottom margin of 118 leaves room below the
// buttons for the prompt, which starts 90 px from the bottom, and the version line at 44 px.
constexpr int groupWidth = 340, bottomMargin = 118, gap = 40;
constexpr int fullWidth = 188, fullHeight = 158, compactWidth = 112, compactHeight = 94;
constexpr juce::uint32 fullAccent = 0xffff9800, compactAccent = 0xff4fa45a;

struct Quotation
{
    const char* text;   // two parts are split by a line break
    const char* attribution;
};

// The array size comes from the header, and quotationIndex() wraps at the same number. Raising it
// without adding entries would leave null text pointers at the end, while extra entries do not
// compile.
const Quotation quotations[WelcomeScreen::numQuotations] = {
    { "\"Teodor sound is built on a principle,\nnot just equipment. Principle.\"", "Ras Teodor" },
    { "\"The bass shall inherit the earth.\nThe echo shall set you free.\"", "Duke Malvern" },
    { "\"In dub, silence is as important as sound\"", "Duke Malvern" },
    { "\"The bass is the master, the treble is the slave\"", "Elroy Quist" },
    { "\"Sound system is the university of the streets\"", "Martin Oswell" },
    { "\"When the bass drops, the spirit rises\"", "Ezra Kolade" },
    { "\"Dub is the mystical heartbeat of Jah creation\"", "Cyprian Vance" },
    { "\"One turntable, one mission.\nSpread the word through sound.\"", "Ras Teodor" },
    { "\"The sound system is the temple.\nThe bass is the prayer.\"", "Ravavoz Avu" },
};

const juce::String& welcomeFontName()
{
    // Looked up at the first call and then kept, so repaints do not search for the family again.
    static const juce::String name = resolveFontFamily ("Georgia");
    return name;
}

// The first of `wanted` the family has (the stand-in family may call its
// italic "Oblique" and its regular "Book").
juce::String findStyle (std::initializer_list<const char*> wanted)
{
    // The order of `wanted` decides, not the order of the family's list, and case is ignored. A
    // family with none of the wanted styles gives its first one, so asking for bold may return a
    // face that is not bold.
    const auto styles = juce::Font::findAllTypefaceStyles (welcomeFontName());
    for (const auto* style : wanted)
        if (styles.contains (style, true))
            return style;
    return styles.isEmpty() ? juce::String ("Regular") : styles[0];
}

enum class Face
{
    regular,
    italic,
    bold
};

juce::Font welcomeFont (float height, Face face)
{
    // The style names are static because listing a family's styles on every repaint would be
    // wasteful; only the height varies between calls.
    static const juce::String regular = findStyle ({ "Regular", "Book", "Roman" });
    static const juce::String italic = findStyle ({ "Italic", "Oblique" });
    static const juce::String bold = findStyle ({ "Bold" });
    return { welcomeFontName(), face == Face::italic ? italic : face == Face::bold ? bold
                                                                                   : regular,
             height };
}

juce::Image decode (const void* data, size_t size)
{
    // Missing data gives an invalid image, just as undecodable data does, so callers need a single
    // isValid() test.
    if (data == nullptr || size == 0)
        return {};
    return juce::ImageFileFormat::loadFrom (data, size);
}

// The logo's place: at most 310 px (0.351 of the height) tall, centred, 5 % down.
juce::Rectangle<float> logoArea (const juce::Image& logo, float w, float h)
{
    if (! logo.isValid() || w <= 0.0f || h <= 0.0f)
        return {};
    // The 310 px cap takes over at a height of about 883. At 800 the logo is 280.8 px tall with
    // its top at 40. The width follows from the picture's proportions and is not limited to the
    // screen's.
    const auto dh = juce::jmin (310.0f, 0.351f * h);
    const auto dw = dh * static_cast<float> (logo.getWidth()) / static_cast<float> (logo.getHeight());
    return { w / 2.0f - dw / 2.0f, 0.05f * h, dw, dh };
}
}   // namespace

WelcomeScreen::Artwork WelcomeScreen::embeddedArtwork()
{
    // Artwork holds bare pointers and owns nothing. The constructor decodes from them at once and
    // does not keep them.
    return { BinaryResources::welcomeLogoPng, static_cast<size_t> (BinaryResources::welcomeLogoPngSize),
             BinaryResources::fullControlPng, static_cast<size_t> (BinaryResources::fullControlPngSize) };
}

WelcomeScreen::WelcomeScreen (const Artwork& artwork)
    : logo (decode (artwork.logoData, artwork.logoSize)),
      fullControl (std::make_unique<ChoiceBtn> ("FULL CONTROL", juce::Colour (fullAccent), false, false,
                                                decode (artwork.pictureData, artwork.pictureSize))),
      compact (std::make_unique<ChoiceBtn> ("COMPACT PLAYER", juce::Colour (compactAccent), true, true, juce::Image()))
{
    setAlpha (0.0f);   // the main window fades it in
    // onChoice is read at the click, not here, so it can be set after construction; a click before
    // that does nothing.
    fullControl->onClick = [this] {
        if (onChoice)
            onChoice (false);
    };
    compact->onClick = [this] {
        if (onChoice)
            onChoice (true);
    };
    addAndMakeVisible (*fullControl);
    addAndMakeVisible (*compact);
    startTimer (frameIntervalMs);
}

WelcomeScreen::~WelcomeScreen()
{
    stopTimer();
}

WelcomeScreen::ChoiceBtn& WelcomeScreen::fullControlButton() noexcept { return *fullControl; }
WelcomeScreen::ChoiceBtn& WelcomeScreen::compactButton() noexcept { return *compact; }

void WelcomeScreen::timerCallback()
{
    ++frameCount;
    repaint();
}

int WelcomeScreen::quotationIndex (int frame) noexcept
{
    // Frames 0 to 149 give quotation 0, frame 150 gives 1, and frame 1350 is back at 0. Negative
    // frames count as 0, because a negative remainder would index before the array.
    return (juce::jmax (frame, 0) / framesPerQuotation) % numQuotations;
}

float WelcomeScreen::quotationVisibility (int frame) noexcept
{
    // Phase 0 gives 0, phase 24 gives 0.96, phases 25 to 125 give 1, and phase 149 gives 0.04. The
    // text changes at phase 0, when nothing is visible, so the switch is not seen.
    const auto phase = juce::jmax (frame, 0) % framesPerQuotation;
    if (phase < fadeFrames)
        return static_cast<float> (phase) / fadeFrames;
    if (phase > framesPerQuotation - fadeFrames)
        return static_cast<float> (framesPerQuotation - phase) / fadeFrames;
    return 1.0f;
}

// The caps take effect at widths of 1125 px here and about 1091 px for the attribution; at 1000 px
// the heights are 32 and 22.
float WelcomeScreen::quotationFontHeight (float width) noexcept { return juce::jmin (36.0f, 0.032f * width); }
float WelcomeScreen::attributionFontHeight (float width) noexcept { return juce::jmin (24.0f, 0.022f * width); }

void WelcomeScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // The logo may reach down to 0.401 of the height while the quotation's box starts at 0.36, so
    // the logo goes first and the text stays on top.
    if (scaledLogo.isValid())
        g.drawImageAt (scaledLogo, scaledLogoPosition.x, scaledLogoPosition.y);
    paintQuotation (g, w, h);
    paintCornerMarks (g, w, h);
    paintFooter (g, w, h);
}

void WelcomeScreen::paintQuotation (juce::Graphics& g, float w, float h) const
{
    const auto visibility = quotationVisibility (frameCount);
    const auto qf = quotationFontHeight (w), af = attributionFontHeight (w);
    // Below a width of 31.25 px the font would be under one pixel high, so the quotation is left
    // out altogether.
    if (visibility <= 0.0f || qf < 1.0f)
        return;
    const auto& quotation = quotations[quotationIndex (frameCount)];

    juce::AttributedString text;
    text.append (quotation.text, welcomeFont (qf, Face::italic), juce::Colour (0xfff0e8d8).withAlpha (0.85f * visibility));
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (0.3f * qf);   // lines 1.3 font heights apart
    juce::TextLayout layout;
    layout.createLayout (text, 0.76f * w);
    // The box is 3.5 font heights tall, enough for two lines at 1.3 each with some room to spare.
    layout.draw (g, { 0.12f * w, 0.36f * h, 0.76f * w, 3.5f * qf });

    // The attribution starts 12 px under the quotation's box, however many lines the text has. On
    // a 1000 by 800 screen that is 288 + 112 + 12 = 412.
    const auto ya = 0.36f * h + 3.5f * qf + 12.0f;
    g.setColour (juce::Colour (0xffff9800).withAlpha (0.3f * visibility));
    // The two short rules mirror each other about the centre, from 70 to 110 px out, and sit a
    // little above the middle of the attribution's line.
    g.fillRect (juce::Rectangle<float> (w / 2.0f - 110.0f, ya + 0.45f * af, 40.0f, 0.8f));
    g.fillRect (juce::Rectangle<float> (w / 2.0f + 70.0f, ya + 0.45f * af, 40.0f, 0.8f));

    g.setColour (juce::Colour (0xffc8a050).withAlpha (0.6f * visibility));
    g.setFont (welcomeFont (af, Face::regular));
    g.drawText (juce::String (quotation.attribution).toUpperCase(), juce::Rectangle<float> (0.2f * w, ya, 0.6f * w, af + 8.0f),
                juce::Justification::centred, true);
}

void WelcomeScreen::paintCornerMarks (juce::Graphics& g, float w, float h) const
{
    constexpr float inset = 20.0f, length = 25.0f;
    g.setColour (juce::Colour (0x30d49a1e));
    for (const auto left : { true, false })
        for (const auto top : { true, false })
        {
            // (x, y) is the pixel where the two bars of a mark meet. At a width of 1000 the
            // right-hand x is 979, so the horizontal bar runs from 955 to 980 and ends flush with
            // the vertical one, 20 px from the edge.
            const auto x = left ? inset : w - inset - 1.0f, y = top ? inset : h - inset - 1.0f;
            g.fillRect (juce::Rectangle<float> (left ? x : x + 1.0f - length, y, length, 1.0f));
            g.fillRect (juce::Rectangle<float> (x, top ? y : y + 1.0f - length, 1.0f, length));
        }
}

void WelcomeScreen::paintFooter (juce::Graphics& g, float w, float h) const
{
    g.setColour (juce::Colour (0x66e8dcc8));
    g.setFont (welcomeFont (14.0f, Face::italic));
    g.drawText (juce::String ("v") + programVersion::text(), juce::Rectangle<float> (0.0f, h - 44.0f, w, 20.0f), juce::Justification::centred, true);

    // This return has to stay below the version line, which remains on screen after the prompt has
    // gone.
    if (frameCount > promptFrames)
        return;
    // The prompt brightens up to its last frame: frame 20 gives 0.5 and frame 40 gives 1. The
    // factor multiplies the colour's own alpha, so full strength is still translucent.
    const auto fadeIn = juce::jlimit (0.0f, 1.0f, static_cast<float> (frameCount) / promptFrames);
    g.setColour (juce::Colour (0x88d49a1e).withMultipliedAlpha (fadeIn));
    g.setFont (welcomeFont (11.0f, Face::italic));
    g.drawText ("CHOOSE YOUR EXPERIENCE", juce::Rectangle<float> (0.0f, h - 90.0f, w, 16.0f), juce::Justification::centred, true);
}

void WelcomeScreen::resized()
{
    // Both stand on one line, 40 px apart, centred as one 340 px group.
    const auto x0 = (getWidth() - groupWidth) / 2;
    // The buttons share a bottom edge, not a top one. At a height of 800 that edge is 682, with
    // the tops at 524 and 588.
    const auto bottom = getHeight() - bottomMargin;
    fullControl->setBounds (x0, bottom - fullHeight, fullWidth, fullHeight);
    compact->setBounds (x0 + fullWidth + gap, bottom - compactHeight, compactWidth, compactHeight);

    const auto area = logoArea (logo, static_cast<float> (getWidth()), static_cast<float> (getHeight())).toNearestInt();
    // The position is set even when the size stays the same, since a wider window moves the logo
    // without resizing it.
    scaledLogoPosition = area.getPosition();
    // An invalid logo yields an empty area, so it never reaches the rescaling. The scaled copy is
    // made from the full picture, not from the previous copy, so repeated resizing does not blur
    // it further.
    if (area.isEmpty())
        scaledLogo = {};
    else if (scaledLogo.getBounds().getWidth() != area.getWidth() || scaledLogo.getHeight() != area.getHeight())
        scaledLogo = logo.rescaled (area.getWidth(), area.getHeight(), juce::Graphics::mediumResamplingQuality);
}

// The name is also the label that paintButton() draws, so changing it changes the visible text.
WelcomeScreen::ChoiceBtn::ChoiceBtn (const juce::String& name, juce::Colour accent, bool compactPicture,
                                     bool secondaryChoice, juce::Image picture)
    : juce::Button (name), accentColour (accent), compactArt (compactPicture), secondary (secondaryChoice),
      artwork (std::move (picture))
{
}

float WelcomeScreen::ChoiceBtn::borderAlpha (bool highlighted, bool down) const noexcept
{
    // Pressed is tested first because a pressed button is normally hovered too.
    if (down)
        return 1.0f;
    if (highlighted)
        return 0.7f;
    return secondary ? 0.2f : 0.32f;
}

void WelcomeScreen::ChoiceBtn::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto lit = highlighted || down;
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (accentColour.withAlpha (borderAlpha (highlighted, down)));
    // The half-pixel inset centres the idle 1 px stroke on the outermost pixels instead of
    // straddling the edge.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 5.0f, lit ? 1.6f : 1.0f);

    // Ten pixels are kept free at top and bottom, and the label band is taken from the rest. The
    // 158 px button has inner 138, picture 106 and label from 116 to 148; the 94 px one has 74, 44
    // and 54 to 84. Limiting the band to `inner` keeps the picture height from going negative on
    // tiny buttons.
    const auto inner = juce::jmax (h - 20.0f, 0.0f);
    const auto pw = juce::jmax (w - 16.0f, 0.0f);
    const auto band = juce::jmin (inner, compactArt ? 30.0f : 32.0f);
    const auto ph = inner - band, ly = inner + 10.0f - band;
    const juce::Rectangle<float> picture (8.0f, 10.0f, pw, ph);
    paintPicture (g, picture, lit ? 1.0f : 0.45f);
    if (lit)
    {
        // The tint goes over the picture but under the label, which is drawn afterwards and keeps
        // its own colour.
        g.setColour (accentColour.withAlpha (down ? 0.28f : 0.18f));
        g.fillRoundedRectangle (picture, 4.0f);
    }

    g.setColour (accentColour.withAlpha (down ? 1.0f : highlighted ? 0.95f
                                                                   : 0.82f));
    g.setFont (welcomeFont (compactArt ? 13.0f : 16.0f, Face::bold));
    // A name too wide for the band may wrap to two lines and be squeezed to 85 % of its width.
    g.drawFittedText (getName(), { 8, juce::roundToInt (ly), juce::roundToInt (pw), juce::roundToInt (band) },
                      juce::Justification::centred, 2, 0.85f);
}

void WelcomeScreen::ChoiceBtn::paintPicture (juce::Graphics& g, juce::Rectangle<float> area, float pictureOpacity) const
{
    if (compactArt)
    {
        // Eight pixels come off the bottom to separate the line art from the label: 44 becomes 36.
        WelcomeLineArt::paintCompactPlayer (g, area.withHeight (juce::jmax (area.getHeight() - 8.0f, 0.0f)), accentColour,
                                            pictureOpacity);
        return;
    }
    if (! artwork.isValid())
    {
        WelcomeLineArt::paintFullControl (g, area, accentColour, pictureOpacity);
        return;
    }
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (area, 4.0f);
    // The opacity must follow setColour(), which would replace it. Over the black backing, a lower
    // opacity simply darkens the picture.
    g.setOpacity (pictureOpacity);
    g.drawImage (artwork, { area.getX() + 1.5f, area.getY() + 1.5f, juce::jmax (area.getWidth() - 3.0f, 0.0f), juce::jmax (area.getHeight() - 3.0f, 0.0f) },
                 juce::RectanglePlacement::centred);
    // Opacity is state of the shared Graphics, so it is put back before the caller draws on.
    g.setOpacity (1.0f);
}
