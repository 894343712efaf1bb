/*
 * Turns numbers, colours and rectangles handed in by callers into meter movement, drawn surfaces,
 * fonts and text. The meter steps clean their inputs, advance floats the caller passes by
 * reference and report whether a change is worth a repaint. The painters draw back to front into
 * the given Graphics, taking theme colours from Palette and shading some of them with towardsWhite
 * and towardsBlack. Interface fonts pass through one family name that is resolved on first use and
 * then kept in a static.
 */
#include "ui/look/SharedPainters.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"

#include <cmath>

namespace
{
// A time constant, not the length of the whole fall: after 0.13 s about 37% of the gap to the
// target is left.
constexpr float fallTimeSeconds = 0.13f;
constexpr float peakFallTimeSeconds = 0.4f;
constexpr float peakHoldSeconds = 0.5f;
// An exponential fall never quite reaches zero, so values under this are snapped to it.
constexpr float silenceFloor = 0.0001f;
constexpr float visibleChange = 0.0005f;

float finiteOrZero (float value) noexcept { return std::isfinite (value) ? value : 0.0f; }

// Clamps before the cast, because converting a float outside the range of uint8 is undefined. The
// cast drops the fraction: 166.7 becomes 166.
juce::uint8 clampChannel (float value) noexcept
{
    return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, value));
}

// Runs the marker through rise, hold and fall, one stage per call. It uses its arguments
// unchecked, so the caller must pass finite values and a dt that is not negative.
void updatePeak (float& peak, float& holdSeconds, float target, float dt)
{
    // Equality counts as a rise, so a steady signal at the peak keeps renewing the hold.
    if (target >= peak)
    {
        peak = target;
        holdSeconds = peakHoldSeconds;
    }
    else if (holdSeconds > 0.0f)
    {
        // This may end slightly below zero. The excess is not carried over; the fall starts on the
        // next call.
        holdSeconds -= dt;
    }
    else if (peak > silenceFloor)
    {
        // Falls towards zero rather than towards the target. Once the marker drops to the target
        // or below, the first branch picks it up on the next call. A step of 1/60 s takes off
        // about 4%.
        peak -= (1.0f - std::exp (-dt / peakFallTimeSeconds)) * peak;
        if (peak < silenceFloor)
            peak = 0.0f;
    }
    else
    {
        peak = 0.0f;
    }
}
}   // namespace

bool applyMeterBallistics (float& level, float target, float dtSeconds)
{
    target = std::max (0.0f, finiteOrZero (target));
    level = finiteOrZero (level);
    // A negative step would make the fall factor negative and push the level up; at zero the level
    // simply stays.
    const auto dt = std::max (0.0f, finiteOrZero (dtSeconds));
    // Taken after the clean-up, so turning a non-finite level into 0 does not itself count as
    // movement.
    const auto before = level;
    // The exponential makes the fall independent of the frame rate: two 8 ms steps land where one
    // 16 ms step does. With 16 ms and a silent target, 1.0 falls to about 0.884.
    if (target > level)
        level = target;
    else
        level += (1.0f - std::exp (-dt / fallTimeSeconds)) * (target - level);
    if (level < silenceFloor)
        level = 0.0f;
    // False does not mean the level is at rest: the steps late in a fall can each be smaller than
    // this threshold.
    return std::abs (level - before) > visibleChange;
}

bool applyMeterBallisticsWithPeak (float& level, float& peak, float& holdSeconds, float target, float dtSeconds)
{
    // Cleaned here as well as in applyMeterBallistics, because updatePeak receives the same
    // values.
    target = std::max (0.0f, finiteOrZero (target));
    peak = finiteOrZero (peak);
    holdSeconds = finiteOrZero (holdSeconds);
    const auto dt = std::max (0.0f, finiteOrZero (dtSeconds));
    // Kept in a variable so that the peak is stepped even when the level has already moved;
    // putting both calls in one || expression would skip the second.
    const auto levelMoved = applyMeterBallistics (level, target, dt);
    const auto peakBefore = peak;
    updatePeak (peak, holdSeconds, target, dt);
    return levelMoved || std::abs (peak - peakBefore) > visibleChange;
}

// With a divisor of 1.2 a channel of 200 becomes 166. Divisors above 1 darken.
juce::Colour towardsBlack (juce::Colour colour, float divisor)
{
    return juce::Colour (clampChannel (colour.getRed() / divisor), clampChannel (colour.getGreen() / divisor),
                         clampChannel (colour.getBlue() / divisor), colour.getAlpha());
}

// With a factor of 1.3 a channel of 0 rises to 58, while 255 stays where it is. Factors above 1
// brighten.
juce::Colour towardsWhite (juce::Colour colour, float factor)
{
    auto lift = [factor] (juce::uint8 c) { return clampChannel (255.0f - (255.0f - c) / factor); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}

// Shades the bar from a lighter top to a darker bottom, then lays a translucent gloss over its
// upper part if there is room.
void paintMeterBar (juce::Graphics& g, juce::Rectangle<float> bar, juce::Colour colour)
{
    if (bar.isEmpty())
        return;
    g.setGradientFill (juce::ColourGradient (towardsWhite (colour, 1.3f), bar.getCentreX(), bar.getY(),
                                             towardsBlack (colour, 1.2f), bar.getCentreX(), bar.getBottom(), false));
    g.fillRect (bar);
    // At the smallest size that passes, the gloss is 3.8 wide and 1 high, starting 0.5 below the
    // top edge, so it still leaves a rim of the bar visible.
    if (bar.getWidth() >= 5.0f && bar.getHeight() >= 2.5f)
    {
        g.setColour (juce::Colour (0x38ffffffu));
        g.fillRect (bar.getX() + 0.6f, bar.getY() + 0.5f, bar.getWidth() - 1.2f, std::max (0.3f * bar.getHeight(), 1.0f));
    }
}

void fillRoundedGround (juce::Graphics& g, juce::Rectangle<int> area, float corner)
{
    // The outline's corners are clamped to half of each side apiece, as the path's are.
    const auto reachX = static_cast<int> (std::ceil (std::min (corner, static_cast<float> (area.getWidth()) / 2.0f))) + 1;
    // Rounded up plus one pixel, so the tested box covers the whole curve. A corner of 8 on a side
    // of 10 is cut to 5 and gives a reach of 6.
    const auto reachY = static_cast<int> (std::ceil (std::min (corner, static_cast<float> (area.getHeight()) / 2.0f))) + 1;
    const auto cornerReached = [&] {
        // Pairs both x positions with both y positions, giving the four corner boxes, and stops at
        // the first one the clip touches.
        for (const auto x : { area.getX(), area.getRight() - reachX })
            for (const auto y : { area.getY(), area.getBottom() - reachY })
                if (g.clipRegionIntersects ({ x, y, reachX, reachY }))
                    return true;
        return false;
    };
    if (cornerReached())
        g.fillRoundedRectangle (area.toFloat(), corner);
    else
        g.fillRect (area);
}

bool clipReachesEdges (const juce::Graphics& g, juce::Rectangle<int> area, int reach)
{
    // The four strips between this inner rectangle and the area are tested in turn. For a 100 x 40
    // area and a reach of 3, the top strip is rows 0 to 2 and the bottom strip rows 37 to 39.
    const auto inner = area.reduced (reach);
    return g.clipRegionIntersects (area.withBottom (inner.getY())) || g.clipRegionIntersects (area.withTop (inner.getBottom()))
           || g.clipRegionIntersects (area.withRight (inner.getX())) || g.clipRegionIntersects (area.withLeft (inner.getRight()));
}

// Draws a dark, rounded hollow: gradient ground, a shadow line under the top edge, then a grey
// outline. dx and dy are taken off on both sides, so the slot shrinks by twice each.
void paintRecessedSlot (juce::Graphics& g, juce::Rectangle<float> area, float dx, float dy)
{
    if (area.getWidth() < 2.0f || area.getHeight() < 2.0f)
        return;
    const juce::Rectangle<float> r (area.getX() + dx, area.getY() + dy, std::max (0.0f, area.getWidth() - 2.0f * dx),
                                    std::max (0.0f, area.getHeight() - 2.0f * dy));
    const auto k = 0.35f * r.getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0b0905u), r.getX(), r.getY(),
                                             juce::Colour (0xff15110au), r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, k);
    g.setColour (juce::Colour (0x33000000u));
    // Starts and ends one corner radius in, so the line stays off the curved ends.
    g.drawLine (r.getX() + k, r.getY() + 0.8f, r.getRight() - k, r.getY() + 0.8f, 0.8f);
    g.setColour (juce::Colour (0xb2383838u));
    g.drawRoundedRectangle (r.getX() + 0.4f, r.getY() + 0.4f, std::max (r.getWidth() - 0.8f, 0.0f),
                            std::max (r.getHeight() - 0.8f, 0.0f), k, 1.0f);
}

// Paints in the panel's own coordinates, from (0, 0), with ground first, then border, stripe and
// title on top of it.
void paintPanelFrame (juce::Graphics& g, const juce::Component& panel, const PanelFrameStyle& style)
{
    const auto w = static_cast<float> (panel.getWidth());
    const auto h = static_cast<float> (panel.getHeight());
    if (w < 4.0f || h < 4.0f)
        return;
    g.setColour (juce::Colour (Palette::getColour (Palette::panel)));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (juce::Colour (Palette::getColour (Palette::border)));
    // The half-pixel inset centres the one-pixel line within the outermost pixels, so the
    // component's bounds do not cut it.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 1.0f);
    if (style.showStripe && h > 16.0f)
    {
        const juce::Colour accent (style.accent);
        g.setColour (style.tint ? towardsWhite (accent, 1.25f) : accent.withAlpha (static_cast<juce::uint8> (0x99)));
        g.fillRoundedRectangle (1.0f, 4.0f, 3.0f, std::max (h - 8.0f, 1.0f), 1.5f);
    }
    if (style.title.isNotEmpty())
    {
        g.setFont (makeHeaderFont());
        g.setColour (juce::Colour (Palette::getColour (Palette::text)));
        // From a panel width of 120 up, the title box ends 68 pixels before the right edge, clear
        // of the expand sign, which starts 28 pixels before it. Longer titles get an ellipsis.
        g.drawText (style.title, 12, 4, std::max (panel.getWidth() - 80, 40), 22, juce::Justification::centredLeft, true);
    }
}

void paintExpandIndicator (juce::Graphics& g, const juce::Component& panel, const PanelFrameStyle& style)
{
    const auto w = panel.getWidth();
    const auto h = panel.getHeight();
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::bold));
    g.setColour (readableOn (juce::Colour (0xffaaaaaau), juce::Colour (Palette::getColour (Palette::panel))));
    // The 20 x 20 sign must stay inside the box foldBoxArea returns, in both states, or a press on
    // the sign would miss. Change the two together.
    const auto y = style.expanded ? 6 : (h - 20) / 2;
    g.drawText (style.expanded ? "-" : "+", w - 28, y, 20, 20, juce::Justification::centred, true);
}

juce::Rectangle<int> foldBoxArea (int width, int height, bool expanded)
{
    constexpr int boxWidth = 24, boxHeight = 26, rightInset = 6, openTop = 6;
    // A folded panel of 300 x 34 gives a box at (270, 4); open, the box is at (270, 6) whatever
    // the height.
    return { width - boxWidth - rightInset, expanded ? openTop : (height - boxHeight) / 2, boxWidth, boxHeight };
}

void flipFoldOnPress (juce::Component& panel, juce::Rectangle<int> box, juce::Point<int> position, bool& expanded,
                      const std::function<void()>& onExpandToggled)
{
    if (! box.contains (position))
        return;
    // Flipped before the callback, so the callback sees the new state. The panel is used again
    // afterwards, so the callback must not delete it.
    expanded = ! expanded;
    if (onExpandToggled)
        onExpandToggled();
    // Called directly, because a component whose size has not changed gets no resized() of its
    // own.
    panel.resized();
    panel.repaint();
}

// Paints the glows first, then the body over them, then a highlight. A lit lamp draws beyond its
// radius: with the default style and a radius of 4 the outer glow reaches 10.4 pixels from the
// centre.
void paintSwitchLamp (juce::Graphics& g, float cx, float cy, float r, bool lit, const LampStyle& style)
{
    // Fades to the same colour at zero alpha exactly at the ellipse's edge, so the glow shows no
    // rim.
    auto radial = [&g, cx, cy] (juce::uint32 inner, float radius) {
        g.setGradientFill (juce::ColourGradient (juce::Colour (inner), cx, cy, juce::Colour (inner).withAlpha (0.0f),
                                                 cx + radius, cy, true));
        g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    };
    if (lit)
    {
        radial (0x3ddc5005u, style.outerGlow * r);
        radial (0x85ff6408u, style.innerGlow * r);
    }
    // The gradient's centre sits up and to the left, as if lit from there. Its end lies about 1.77
    // radii away, beyond the body's farthest point at about 1.42.
    juce::ColourGradient body (juce::Colour (lit ? 0xffffa032u : 0xff1e1c18u), cx - 0.3f * r, cy - 0.3f * r,
                               juce::Colour (lit ? 0xff5a1600u : style.unlitRim), cx + 0.95f * r, cy + 0.95f * r, true);
    body.addColour (0.5, juce::Colour (lit ? 0xffdc5005u : 0xff141210u));
    g.setGradientFill (body);
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xd9000000u));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 0.5f);
    if (lit)
    {
        g.setColour (juce::Colour (0x61ffd278u));
        g.fillEllipse (cx - 0.58f * r, cy - 0.6f * r, 0.6f * r, 0.6f * r);
    }
}

int buttonWidthForText (const juce::String& text, int buttonHeight)
{
    // The text height follows the button: 20 gives 11, while 16 would give 8.8 and is raised to 9.
    // The 24 pixels added below are the padding for both sides together.
    const auto height = juce::jlimit (9.0f, 12.0f, 0.55f * static_cast<float> (buttonHeight));
    return static_cast<int> (makeUiFont (height, true).getStringWidthFloat (text)) + 24;
}

juce::String resolveFontFamily (const juce::String& wanted)
{
    // Fonts a Linux machine is likely to have, most alike first; the first is
    // the one the screenshot references are drawn with.
    static const char* const fallbacks[] = { "DejaVu Sans", "Liberation Sans", "FreeSans", "Noto Sans" };
    // Listing the fonts is done once, so a font installed while the program runs is not noticed.
    // The lookups ignore case.
    static const auto names = juce::Font::findAllTypefaceNames();
    if (names.contains (wanted, true))
        return wanted;
    for (auto* family : fallbacks)
        if (names.contains (family, true))
            return family;
    return juce::Font::getDefaultSansSerifFontName();
}

const juce::String& getUiFontName()
{
    static const juce::String name = resolveFontFamily ("Helvetica Neue");
    return name;
}

juce::Font makeUiFont (float height, bool bold)
{
    return juce::Font (getUiFontName(), height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font makeSmallBoldFont() { return makeUiFont (10.0f, true); }

// The extra spacing is a share of the font height: 0.04 of 14 is about half a pixel per character.
juce::Font makeHeaderFont() { return makeUiFont (14.0f, true).withExtraKerningFactor (0.04f); }

juce::Font makeMonoFont (float height, bool bold)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::String formatGainDb (double dB)
{
    // Negative numbers bring their own sign, so only the plus has to be added.
    return (dB > 0.0 ? "+" : "") + juce::String (dB, 1) + " dB";
}

juce::String formatFrequency (double hz)
{
    // Judged by magnitude, so -1500 also reads in kHz.
    if (std::abs (hz) >= 1000.0)
        return juce::String (hz / 1000.0, 1) + " kHz";
    return juce::String (juce::roundToInt (hz)) + " Hz";
}

namespace
{
// Dark text is taken as the sign of a light theme. The palette is asked on each call, so the
// answer follows its current text colour.
bool paletteTextIsDark() { return juce::Colour (Palette::getColour (Palette::text)).getPerceivedBrightness() < 0.5f; }
}   // namespace

juce::Colour textOnDarkSlot()
{
    return paletteTextIsDark() ? juce::Colour (0xffe8dcc8u) : juce::Colour (Palette::getColour (Palette::text));
}

juce::Colour textOnPanel (juce::Colour lightChoice)
{
    return paletteTextIsDark() ? juce::Colour (Palette::getColour (Palette::text)) : lightChoice;
}

void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom)
{
    const auto clip = g.getClipBounds().getIntersection (area);
    if (clip.isEmpty())
        return;
    // Samples at the middle of a row and measures from the top of the area, not of the clip, so a
    // partial repaint gives a row the same colour as a full one. Four rows sample at 0.125, 0.375,
    // 0.625 and 0.875.
    const auto colourAt = [&] (int y) {
        return top.interpolatedWith (bottom, ((float) (y - area.getY()) + 0.5f) / (float) area.getHeight());
    };
    auto bandTop = clip.getY();
    auto colour = colourAt (bandTop);
    // Runs one step past the last row so that the final band is drawn too. For rows coloured A A B
    // B B, step 2 fills the two A rows and step 5 the three B rows.
    for (auto y = bandTop + 1; y <= clip.getBottom(); ++y)
    {
        const auto next = y < clip.getBottom() ? colourAt (y) : colour;
        if (y < clip.getBottom() && next == colour)
            continue;
        g.setColour (colour);
        g.fillRect (clip.getX(), bandTop, clip.getWidth(), y - bandTop);
        bandTop = y;
        colour = next;
    }
}
