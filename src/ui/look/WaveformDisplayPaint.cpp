// The waveform display's file-mode painting: background, grid, empty deck,
// detail view, overview strip, playhead and the near-end warning.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// How the played part of the detail view is dimmed, so the eye finds the
// playhead: the waveform's opacity there and the veil laid over it. On a dark
// ground, a faint waveform under a dark blue veil; on a light theme's ground
// that same dimming leaves a flat grey, the ground's own, so there the waveform
// keeps more of its colour under a veil of the ground's.
struct PlayedPartLook
{
    float waveformOpacity;
    juce::Colour veil;
};

PlayedPartLook playedPartLook (juce::Colour ground)
{
    if (ground.getPerceivedBrightness() < 0.5f)
        return { 0.2f, juce::Colour (0xff1a2030u).withAlpha (0.32f) };
    return { 0.6f, ground.withAlpha (0.35f) };
}

// Desaturated towards its luminance, for the overview strip.
juce::Colour desaturated (juce::Colour c)
{
    const auto y = (0.3f * c.getFloatRed() + 0.59f * c.getFloatGreen() + 0.11f * c.getFloatBlue()) * 0.25f;
    auto f = [y] (float v) { return std::min (1.0f, 0.75f * v + y); };
    return juce::Colour::fromFloatRGBA (f (c.getFloatRed()), f (c.getFloatGreen()), f (c.getFloatBlue()), c.getFloatAlpha());
}
} // namespace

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
    paintBackgroundAndGrid (g, detail);
    const auto length = trackLength();
    if (length <= 0.0)
    {
        paintEmptyDeck (g);
        return;
    }
    const auto warn = isNearEnd() && blinkOn;
    paintFrame (g, warn);
    if (detail.getWidth() <= 3.0f || detail.getHeight() <= 3.0f)
        return;
    const auto position = playPosition();
    const auto view = viewWindow();
    if (analysisReady && ! colourBlocks.empty())
    {
        const auto playheadX = 4.0f + static_cast<float> ((position - view.start) / view.span) * detail.getWidth();
        paintAnalysedDetail (g, detail, view, playheadX);
        paintOverviewStrip (g, view);
        paintPlayhead (g, playheadX, detail);
    }
    else
    {
        const auto playheadX = std::min (static_cast<float> (getWidth()),
                                         static_cast<float> (position / length) * static_cast<float> (getWidth()));
        paintPlainWaveform (g, detail, playheadX);
        paintPlayhead (g, playheadX, detail);
    }
    if (isNearEnd())
        paintRemainingTime (g);
}

void WaveformDisplay::paintBackgroundAndGrid (juce::Graphics& g, juce::Rectangle<float> detail)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (towardsBlack (Palette::colour (Palette::bg), 1.3f));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x30000000u), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f,
                                             6.0f, false));
    g.fillRoundedRectangle (bounds, 4.0f);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (detail.getSmallestIntegerContainer());
    const juce::Colour grid (0xff1c3322u);
    for (int i = 1; i <= 9; ++i)
    {
        g.setColour (grid.withAlpha (i == 5 ? 0.42f : 0.2f));
        const auto x = detail.getX() + static_cast<float> (i) * detail.getWidth() / 10.0f;
        g.drawVerticalLine (static_cast<int> (x), detail.getY(), detail.getBottom());
    }
    for (int j = 1; j <= 7; ++j)
    {
        g.setColour (grid.withAlpha (j == 4 ? 0.5f : 0.2f));
        g.fillRect (detail.getX(), detail.getY() + static_cast<float> (j) * detail.getHeight() / 8.0f, detail.getWidth(), 1.0f);
    }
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
    g.setColour (Palette::colour (Palette::border));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);
}

void WaveformDisplay::paintAnalysedDetail (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view,
                                           float playheadX)
{
    if (cacheNeedsRender (detail, view))
        renderCache (detail, view);
    if (! cacheImage.isValid())
        return;
    const auto split = juce::jlimit (detail.getX(), detail.getRight(), playheadX);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (juce::Rectangle<float> (detail.getX(), detail.getY(), split - detail.getX(), detail.getHeight())
                                .getSmallestIntegerContainer());
        const auto played = playedPartLook (towardsBlack (Palette::colour (Palette::bg), 1.3f));
        g.setOpacity (played.waveformOpacity);
        g.drawImageAt (cacheImage, static_cast<int> (detail.getX()), static_cast<int> (detail.getY()));
        g.setColour (played.veil);
        g.fillRect (detail.withRight (split));
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (detail.withLeft (split).getSmallestIntegerContainer());
    g.setOpacity (1.0f);
    g.drawImageAt (cacheImage, static_cast<int> (detail.getX()), static_cast<int> (detail.getY()));
}

void WaveformDisplay::paintOverviewStrip (juce::Graphics& g, const ViewWindow& view)
{
    const auto length = trackLength();
    const auto top = static_cast<float> (getHeight() - 30);
    const auto width = static_cast<float> (std::max (1, getWidth() - 8));
    const auto centre = top + 14.0f;
    const auto playX = 4.0f + static_cast<float> (playPosition() / length) * width;

    g.setColour (Palette::colour (Palette::accent).withAlpha (0.15f));
    g.fillRect (4.0f, top - 2.0f, width, 1.0f);
    g.setColour (juce::Colour (0xff020604u));
    g.fillRoundedRectangle (3.0f, top - 1.0f, width + 2.0f, 30.0f, 3.0f);
    g.setColour (Palette::colour (Palette::border).withAlpha (0.25f));
    g.drawRoundedRectangle (3.0f, top - 1.0f, width + 2.0f, 30.0f, 3.0f, 0.5f);

    const auto last = static_cast<int> (colourBlocks.size()) - 1;
    for (int i = 0; i < static_cast<int> (width); ++i)
    {
        const auto from = i / static_cast<double> (width) * length;
        const auto to = (i + 1) / static_cast<double> (width) * length;
        float low = 0.0f, high = 0.0f;
        thumbnail->getApproximateMinMax (from, to, 0, low, high);
        const auto peak = std::min (1.0f, std::max (std::abs (low), std::abs (high)));
        const auto half = std::max (0.5f, peak * 13.0f * 0.96f);
        const auto index = juce::jlimit (0, last, static_cast<int> (blocksPerSecond * from));
        const auto x = 4.0f + static_cast<float> (i);
        auto colour = desaturated (colourForBlock (colourBlocks[static_cast<size_t> (index)]));
        colour = applyWaveformMono (colour.withAlpha (x < playX ? 0.35f : 0.72f));
        g.setColour (colour);
        g.fillRect (x, centre - half, 1.0f, 2.0f * half);
    }
    g.setColour (juce::Colour (0xff1a2030u).withAlpha (0.14f));
    g.fillRect (4.0f, top, std::max (0.0f, playX - 4.0f), 28.0f);
    g.setColour (juce::Colour (0x14ffffffu));
    g.fillRect (4.0f, centre, width, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0xd9)));
    g.fillRect (playX, top, 1.0f, 28.0f);
    const juce::Rectangle<float> window (4.0f + static_cast<float> (view.start / length) * width, top,
                                         std::max (2.0f, static_cast<float> (view.span / length) * width), 28.0f);
    g.setColour (juce::Colour (0x1affffffu));
    g.fillRect (window);
    g.setColour (juce::Colours::white);
    g.drawRect (window, 1.4f);
}

void WaveformDisplay::paintPlainWaveform (juce::Graphics& g, juce::Rectangle<float> detail, float playheadX)
{
    if (thumbnail == nullptr)
        return;
    const auto length = trackLength();
    const auto area = detail.getSmallestIntegerContainer();
    const auto split = juce::jlimit (area.getX(), area.getRight(), static_cast<int> (playheadX));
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
    const auto boxWidth = std::min (getWidth(), 44) - 8;
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.setColour (Palette::colour (Palette::red));
    g.drawText ("-" + juce::String (left) + "s", getWidth() - 4 - boxWidth, 2, boxWidth, 14,
                juce::Justification::centredRight, false);
}
