// The waveform display's file-mode painting: background, grid, empty deck,
// detail view, overview strip, playhead and the near-end warning.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/look/WaveformPlayedLook.h"

#include <cmath>

namespace
{
// The rows the shade under the top edge can darken: its gradient ends at row 6,
// and the renderer's rounding lets it touch the next row.
constexpr int shadeRows = 8;

// The waveform's colours that are not the music's own, in one place.
namespace look
{
using waveformLook::background;
const juce::Colour grid (0xff1c3322u);
// The overview strip: its box, its played part and its bars.
const juce::Colour stripBox (0xff020604u);
juce::Colour stripPlayedVeil() { return juce::Colour (0xff1a2030u).withAlpha (0.14f); }
constexpr float stripPlayedAlpha = 0.35f, stripUnplayedAlpha = 0.72f;
}   // namespace look

// Desaturated towards its luminance, for the overview strip.
juce::Colour desaturated (juce::Colour c)
{
    const auto y = (0.3f * c.getFloatRed() + 0.59f * c.getFloatGreen() + 0.11f * c.getFloatBlue()) * 0.25f;
    auto f = [y] (float v) { return std::min (1.0f, 0.75f * v + y); };
    return juce::Colour::fromFloatRGBA (f (c.getFloatRed()), f (c.getFloatGreen()), f (c.getFloatBlue()), c.getFloatAlpha());
}
}   // namespace

bool WaveformDisplay::wantsDetailView() const
{
    if (radioMode || getWidth() <= 19 || getHeight() <= 39 || ! analysisReady || colourBlocks.empty() || trackLength() <= 0.0)
        return false;
    const auto detail = detailArea();
    // Over a see-through background the display draws the area itself, over what lies behind it.
    return detail.getWidth() > 3.0f && detail.getHeight() > 3.0f && look::background().isOpaque();
}

void WaveformDisplay::paint (juce::Graphics& g)
{
    if (getWidth() <= 19 || getHeight() <= 39)
        return;
    if (radioMode)
        paintRadioMode (g);
    else
        paintFileMode (g);
}

void WaveformDisplay::paintFileMode (juce::Graphics& g)
{
    const auto detail = detailArea();
    const auto detailShown = detailView->isVisible();
    paintBackground (g);
    if (! detailShown)
        paintGrid (g, detail);
    const auto length = trackLength();
    if (length <= 0.0)
    {
        paintEmptyDeck (g);
        return;
    }
    paintFrame (g, isNearEnd() && blinkOn);
    if (detail.getWidth() <= 3.0f || detail.getHeight() <= 3.0f)
        return;
    const auto view = viewWindow();
    if (analysisReady && ! colourBlocks.empty())
    {
        if (! detailShown)
            paintAnalysedDetail (g, detail, view, analysedPlayheadX (view));
        // The strip's view draws the box, but the accent line above it lies outside.
        paintOverviewStrip (g, view);
    }
    else
    {
        paintPlainWaveform (g, detail, playheadX());
    }
}

// The box's inside with the accent line over it, its outline above and at its
// sides, and the display's ground and frame to its right edge; its bottom row
// and outline stay with the display. The mark and the window move within the
// box's inside rows. The view's right edge is the display's, and the renderer
// cuts a shape at the right edge of what it paints a fraction short: so the
// pixels there come out as they do when the display paints itself whole.
juce::Rectangle<int> WaveformDisplay::stripBoxArea() const
{
    const auto top = getHeight() - 30;
    return { 2, top - 2, std::max (1, getWidth() - 2), 30 };
}

// The view lies on the display's ground, clear of the detail area and its
// grid, and paints what the display paints there, in the same order.
void WaveformDisplay::paintStripBox (juce::Graphics& g)
{
    g.setOrigin (-stripView->getPosition());
    paintBackground (g);
    paintFrame (g, isNearEnd() && blinkOn);
    paintOverviewStrip (g, viewWindow());
}

void WaveformDisplay::paintDetailLayers (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view, bool warn)
{
    paintDetailGround (g, detail, warn, true);
    paintAnalysedDetail (g, detail, view, analysedPlayheadX (view));
}

void WaveformDisplay::paintDetailGround (juce::Graphics& g, juce::Rectangle<float> detail, bool warn, bool verticalLines)
{
    g.setColour (look::background());
    g.fillRect (detail);
    paintShade (g);
    paintGrid (g, detail, verticalLines);
    if (warn)
    {
        g.setColour (Palette::colour (Palette::red).withAlpha (0.07f));
        g.fillRect (detail);
    }
}

void WaveformDisplay::paintOverChildren (juce::Graphics& g)
{
    if (radioMode || getWidth() <= 19 || getHeight() <= 39 || trackLength() <= 0.0)
        return;
    const auto detail = detailArea();
    if (detail.getWidth() <= 3.0f || detail.getHeight() <= 3.0f)
        return;
    paintPlayhead (g, playheadX(), detail);
    if (isNearEnd())
        paintRemainingTime (g);
}

void WaveformDisplay::paintBackground (juce::Graphics& g)
{
    g.setColour (look::background());
    fillRoundedGround (g, getLocalBounds(), 4.0f);
    paintShade (g);
}

// The shade under the top edge. Below its rows it is transparent: filling
// there would cost a whole gradient pass over the display and change no pixel.
void WaveformDisplay::paintShade (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion ({ 0, 0, getWidth(), shadeRows }))
        return;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x30000000u), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f,
                                             6.0f, false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void WaveformDisplay::paintGrid (juce::Graphics& g, juce::Rectangle<float> detail, bool verticalLines)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (detail.getSmallestIntegerContainer());
    for (int i = 1; i <= 9 && verticalLines; ++i)
    {
        g.setColour (look::grid.withAlpha (i == 5 ? 0.42f : 0.2f));
        g.drawVerticalLine (gridLineX (detail, i), detail.getY(), detail.getBottom());
    }
    for (int j = 1; j <= 7; ++j)
    {
        g.setColour (look::grid.withAlpha (j == 4 ? 0.5f : 0.2f));
        g.fillRect (detail.getX(), detail.getY() + static_cast<float> (j) * detail.getHeight() / 8.0f, detail.getWidth(), 1.0f);
    }
}

int WaveformDisplay::gridLineX (juce::Rectangle<float> detail, int line)
{
    return static_cast<int> (detail.getX() + static_cast<float> (line) * detail.getWidth() / 10.0f);
}

void WaveformDisplay::paintEmptyDeck (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (Palette::colour (Palette::border));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
    if (emblem.isValid())
    {
        const auto side = 0.52f * std::min (w, h);
        const juce::Rectangle<float> square (w / 2.0f - side / 2.0f, h / 2.0f - 10.0f - side / 2.0f, side, side);
        g.setOpacity (0.07f);
        g.drawImage (emblem, square, juce::RectanglePlacement::centred);
        g.setOpacity (1.0f);
    }
    g.setColour (readableOn (towardsWhite (Palette::colour (Palette::textdim), 1.0f / 0.71428573f), towardsBlack (Palette::colour (Palette::bg), 1.3f)));
    g.setFont (juce::Font (13.0f));
    g.drawText ("Drop an audio file or click Load", juce::Rectangle<float> (0.0f, 0.65f * h, w, h - 0.65f * h),
                juce::Justification::centred, true);
}

void WaveformDisplay::paintFrame (juce::Graphics& g, bool warn)
{
    const auto bounds = getLocalBounds().toFloat();
    if (warn)
    {
        const auto red = Palette::colour (Palette::red);
        g.setColour (red.withAlpha (0.07f));
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (red.withAlpha (0.85f));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 3.0f);
        return;
    }
    if (! clipReachesEdges (g, getLocalBounds(), 2))
        return;
    g.setColour (Palette::colour (Palette::border));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);
}

void WaveformDisplay::paintAnalysedDetail (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view,
                                           float playheadAt)
{
    updateCache (detail, view);
    if (! cacheImage.isValid())
        return;
    const auto split = juce::jlimit (detail.getX(), detail.getRight(), playheadAt);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (juce::Rectangle<float> (detail.getX(), detail.getY(), split - detail.getX(), detail.getHeight())
                                .getSmallestIntegerContainer());
        layCache (g, detail, true, split);
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (detail.withLeft (split).getSmallestIntegerContainer());
    layCache (g, detail, false, split);
}

// Only the part of the cache the clip reaches is handed to the renderer, which
// otherwise rasterises the whole image's area before it clips it.
void WaveformDisplay::layCache (juce::Graphics& g, juce::Rectangle<float> detail, bool played, float veilRight)
{
    const auto origin = detail.getPosition().toInt();
    const auto reached = (g.getClipBounds() - origin).getIntersection ({ cacheWidth, cacheHeight });
    if (reached.isEmpty())
        return;
    // The view's columns stand from cacheOrigin on (WaveformDisplayCache.cpp).
    const auto part = cacheImage.getClippedImage (reached.translated (cacheOrigin, 0));
    const auto at = origin + reached.getPosition();
    if (! played)
    {
        g.setOpacity (1.0f);
        g.drawImageAt (part, at.x, at.y);
        return;
    }
    const auto dimmed = waveformLook::playedPart (look::background());
    g.setOpacity (dimmed.waveformOpacity);
    g.drawImageAt (part, at.x, at.y);
    g.setColour (dimmed.veil);
    g.fillRect (detail.withRight (veilRight));
}

void WaveformDisplay::renderStripBars (int width)
{
    const auto length = trackLength();
    const auto last = static_cast<int> (colourBlocks.size()) - 1;
    stripBars.resize (static_cast<size_t> (width));
    for (int i = 0; i < width; ++i)
    {
        const auto from = i / static_cast<double> (width) * length;
        const auto to = (i + 1) / static_cast<double> (width) * length;
        float low = 0.0f, high = 0.0f;
        thumbnail->getApproximateMinMax (from, to, 0, low, high);
        const auto peak = std::min (1.0f, std::max (std::abs (low), std::abs (high)));
        const auto index = juce::jlimit (0, last, static_cast<int> (blocksPerSecond * from));
        const auto colour = desaturated (colourForBlock (colourBlocks[static_cast<size_t> (index)]));
        auto& bar = stripBars[static_cast<size_t> (i)];
        bar.halfHeight = std::max (0.5f, peak * 13.0f * 0.96f);
        bar.played = applyWaveformMono (colour.withAlpha (look::stripPlayedAlpha));
        bar.unplayed = applyWaveformMono (colour.withAlpha (look::stripUnplayedAlpha));
    }
    stripBarsWidth = width;
    stripAppearance = Palette::appearanceStamp();
}

void WaveformDisplay::paintOverviewStrip (juce::Graphics& g, const ViewWindow& view)
{
    const auto length = trackLength();
    const auto top = static_cast<float> (getHeight() - 30);
    const auto width = static_cast<float> (std::max (1, getWidth() - 8));
    const auto centre = top + 14.0f;
    const auto playX = 4.0f + static_cast<float> (playPosition() / length) * width;
    if (! g.clipRegionIntersects (juce::Rectangle<float> (3.0f, top - 2.0f, width + 2.0f, 31.0f).getSmallestIntegerContainer()))
        return;

    // Inside its outline and rounded corners the box is one colour: where a frame
    // repaints only there (the mark and the window move there), it is filled
    // plainly, without the renderer's passes over the whole outline.
    const auto clip = g.getClipBounds();
    const juce::Rectangle<int> inside (6, getHeight() - 30, std::max (0, getWidth() - 12), 28);
    g.setColour (look::stripBox);
    if (inside.contains (clip))
    {
        g.fillRect (clip);
    }
    else
    {
        g.setColour (Palette::colour (Palette::accent).withAlpha (0.15f));
        g.fillRect (4.0f, top - 2.0f, width, 1.0f);
        g.setColour (look::stripBox);
        g.fillRoundedRectangle (3.0f, top - 1.0f, width + 2.0f, 30.0f, 3.0f);
        g.setColour (Palette::colour (Palette::border).withAlpha (0.25f));
        g.drawRoundedRectangle (3.0f, top - 1.0f, width + 2.0f, 30.0f, 3.0f, 0.5f);
    }

    const auto bars = static_cast<int> (width);
    if (stripBarsWidth != bars || stripAppearance != Palette::appearanceStamp())
        renderStripBars (bars);
    // Only the bars the repainted area reaches: a frame repaints a few around the mark.
    const auto first = juce::jlimit (0, bars, clip.getX() - 4), end = juce::jlimit (0, bars, clip.getRight() - 4);
    for (int i = first; i < end; ++i)
    {
        const auto x = 4.0f + static_cast<float> (i);
        const auto& bar = stripBars[static_cast<size_t> (i)];
        g.setColour (x < playX ? bar.played : bar.unplayed);
        g.fillRect (x, centre - bar.halfHeight, 1.0f, 2.0f * bar.halfHeight);
    }
    g.setColour (look::stripPlayedVeil());
    g.fillRect (4.0f, top, std::max (0.0f, playX - 4.0f), 28.0f);
    g.setColour (juce::Colour (0x14ffffffu));
    g.fillRect (4.0f, centre, width, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0xd9)));
    g.fillRect (playX, top, 1.0f, 28.0f);
    const auto window = stripWindow (view);
    g.setColour (juce::Colour (0x1affffffu));
    g.fillRect (window);
    g.setColour (juce::Colours::white);
    g.drawRect (window, 1.4f);
}

juce::Rectangle<float> WaveformDisplay::stripWindow (const ViewWindow& view) const
{
    const auto length = trackLength();
    const auto width = static_cast<float> (std::max (1, getWidth() - 8));
    return { 4.0f + static_cast<float> (view.start / length) * width, static_cast<float> (getHeight() - 30),
             std::max (2.0f, static_cast<float> (view.span / length) * width), 28.0f };
}

void WaveformDisplay::paintPlainWaveform (juce::Graphics& g, juce::Rectangle<float> detail, float playheadAt)
{
    if (thumbnail == nullptr)
        return;
    const auto length = trackLength();
    const auto area = detail.getSmallestIntegerContainer();
    const auto split = juce::jlimit (area.getX(), area.getRight(), static_cast<int> (playheadAt));
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (area.withRight (split));
        g.setColour (juce::Colour (0xff4a4238u).withAlpha (0.6f));
        thumbnail->drawChannels (g, area, 0.0, length, 0.85f);
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.withLeft (split));
    g.setColour (juce::Colour (0xbf8a7e70u));
    thumbnail->drawChannels (g, area, 0.0, length, 0.85f);
}

void WaveformDisplay::paintPlayhead (juce::Graphics& g, float x, juce::Rectangle<float> detail)
{
    const auto h = static_cast<float> (getHeight());
    g.setColour (juce::Colour (0x55000000u));
    g.fillRect (x + 1.0f, 0.0f, 1.0f, h);
    g.setColour (juce::Colours::white);
    g.fillRect (x, 0.0f, 1.0f, h);
    juce::Path marks;
    marks.addTriangle (x - 7.0f, 0.0f, x + 7.0f, 0.0f, x, 9.8f);
    marks.addTriangle (x - 7.0f, h, x + 7.0f, h, x, h - 9.8f);
    g.fillPath (marks);
    g.setColour (Palette::colour (Palette::accent));
    g.fillEllipse (x - 3.0f, 6.0f + detail.getHeight() / 2.0f - 3.0f, 6.0f, 6.0f);
}

void WaveformDisplay::paintRemainingTime (juce::Graphics& g)
{
    const auto left = static_cast<int> (std::ceil (trackLength() - playPosition()));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (Palette::colour (Palette::red));
    g.drawText ("-" + juce::String (left) + "s", remainingTimeArea(), juce::Justification::centredRight, false);
}

juce::Rectangle<int> WaveformDisplay::remainingTimeArea() const
{
    const auto boxWidth = std::min (getWidth(), 44) - 8;
    return { getWidth() - 4 - boxWidth, 2, boxWidth, 14 };
}
