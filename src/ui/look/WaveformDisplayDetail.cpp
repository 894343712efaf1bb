// The waveform display's detail view: an opaque child over the detail area, so a
// frame of a playing deck repaints that area alone and not the panels behind the
// display. A frame copies the detail's pictures, the played one left of the
// playhead and the other right of it: opaque pictures in the target's format,
// whose rows go to the target as they are (OpaqueCopy.h). Only the columns a
// copy cannot stand for are drawn in layers: the grid's vertical lines, which
// stand still while the waveform scrolls, the column under the playhead, where
// the played part ends part way, and the left edge (see layStaleColumns). While
// the near-end warning blinks, the whole area is drawn in layers.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/OpaqueCopy.h"
#include "ui/look/Palette.h"
#include "ui/look/WaveformPlayedLook.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
void forgetShift (std::vector<juce::uint32>& laid, int columnsOn)
{
    const auto step = static_cast<std::ptrdiff_t> (std::abs (columnsOn));
    if (columnsOn > 0)
    {
        std::move (laid.begin() + step, laid.end(), laid.begin());
        std::fill (laid.end() - step, laid.end(), 0u);
    }
    else
    {
        std::move_backward (laid.begin(), laid.end() - step, laid.end());
        std::fill (laid.begin(), laid.begin() + step, 0u);
    }
}

// How much of a picture drawn at `opacity` the renderer lets through on a pixel
// inside a run (not the first of the run, which gets a level more): the
// framework's image fill scales the opacity's alpha plus one by the full level.
juce::uint32 runAlpha (float opacity)
{
    const auto extra = static_cast<juce::uint32> (juce::Colours::black.withAlpha (opacity).getAlpha()) + 1u;
    return (255u * extra) >> 8;
}

// Column x of `layer` (picture coordinates), an interior column wholly on one
// side of the playhead, as paintAnalysedDetail lays it there from the column
// before: the ground, the cache's column cacheX blended at `alpha` (the renderer
// copies a run at full alpha by blending each pixel whole), then the veil over a
// played part. The framework's own pixel blends, in the order the renderer
// applies them, give its pixels without its per-row work on a column one pixel wide.
void layColumn (const juce::Image& ground, const juce::Image& cache, int cacheX, juce::Image& layer, int x,
                juce::uint32 alpha, std::optional<juce::PixelARGB> veil)
{
    const juce::Image::BitmapData from (ground, x, 0, 1, ground.getHeight());
    const juce::Image::BitmapData over (cache, cacheX, 0, 1, std::min (cache.getHeight(), ground.getHeight()));
    juce::Image::BitmapData to (layer, x, 0, 1, ground.getHeight(), juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < to.height; ++y)
    {
        auto pixel = *reinterpret_cast<const juce::PixelARGB*> (from.getLinePointer (y));
        if (y < over.height)
        {
            const auto& wave = *reinterpret_cast<const juce::PixelARGB*> (over.getLinePointer (y));
            if (alpha < 0xfe)
                pixel.blend (wave, alpha);
            else
                pixel.blend (wave);
        }
        if (veil)
            pixel.blend (*veil);
        *reinterpret_cast<juce::PixelARGB*> (to.getLinePointer (y)) = pixel;
    }
}
} // namespace

WaveformDisplay::AreaView::AreaView (WaveformDisplay& owner, Painter painterOfArea) : display (owner), painter (painterOfArea)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void WaveformDisplay::paintDetail (juce::Graphics& g)
{
    const auto detail = detailArea();
    g.setOrigin (-detail.getPosition().toInt());
    const auto view = viewWindow();
    const auto warn = isNearEnd() && blinkOn;
    updateCache (detail, view);
    if (warn || ! cacheImage.isValid())
    {
        paintDetailLayers (g, detail, view, warn);
        return;
    }
    const auto area = detail.getSmallestIntegerContainer();
    const auto split = juce::jlimit (detail.getX(), detail.getRight(), analysedPlayheadX (view));
    const auto splitX = juce::jlimit (area.getX(), area.getRight() - 1, static_cast<int> (std::floor (split)));
    preparePictures (area, opaqueCopy::targetFormat (g));
    layStaleColumns (detail, true, area.getX(), splitX);
    layStaleColumns (detail, false, splitX + 1, area.getRight());
    // The pictures hold the view's columns from the cache's origin on.
    {
        juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (area.withRight (splitX)))
            opaqueCopy::draw (g, playedPicture, area.getX() - cacheOrigin, area.getY());
    }
    {
        juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (area.withLeft (splitX + 1)))
            opaqueCopy::draw (g, comingPicture, area.getX() - cacheOrigin, area.getY());
    }
    paintColumnsInLayers (g, detail, view, split);
}

// Another size, place, theme or target format lays both pictures again. They
// take the target's format, so a frame copies their rows (OpaqueCopy.h), and
// are as wide as the cache's picture, the view's columns sliding along them.
void WaveformDisplay::preparePictures (juce::Rectangle<int> area, juce::Image::PixelFormat format)
{
    if (playedPicture.isValid() && picturesArea == area && picturesBounds == getLocalBounds()
        && picturesAppearance == Palette::appearanceStamp() && playedPicture.getFormat() == format)
        return;
    const auto width = std::max (1, area.getWidth()), height = std::max (1, area.getHeight());
    if (playedPicture.getWidth() != 2 * width || playedPicture.getHeight() != height || playedPicture.getFormat() != format)
    {
        playedPicture = juce::Image (format, 2 * width, height, false, juce::SoftwareImageType());
        comingPicture = juce::Image (format, 2 * width, height, false, juce::SoftwareImageType());
        layerScratch = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        groundPicture = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        plainGround = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    }
    for (auto* picture : { &groundPicture, &plainGround })
    {
        juce::Graphics ground (*picture);
        ground.setOrigin (-area.getPosition());
        paintDetailGround (ground, area.toFloat(), false, picture == &groundPicture);
    }
    playedLaid.assign (static_cast<size_t> (width), 0u);
    comingLaid.assign (static_cast<size_t> (width), 0u);
    picturesArea = area;
    picturesBounds = getLocalBounds();
    picturesAppearance = Palette::appearanceStamp();
}

// Lays the columns between fromX and toX (display coordinates) of one picture
// whose cache column was drawn since: the ground without its vertical lines and
// the cache over it, as a frame in layers lays them. The renderer blends the
// first column of a clipped run of the dimmed cache a level brighter than the
// rest, so each column is laid as an inner column of a run: blended by hand as
// the renderer blends those (a frame brings in a column or two, and the
// renderer's pass over a clip of narrow runs costs far more than their pixels),
// or, without a cache of the pictures' width, painted in runs from the column
// before each, which is not taken.
void WaveformDisplay::layStaleColumns (juce::Rectangle<float> detail, bool played, int fromX, int toX)
{
    auto& laid = played ? playedLaid : comingLaid;
    if (laid.size() != columnDrawings.size())
        return;
    const auto area = picturesArea;
    const auto first = std::max (fromX, area.getX()) - area.getX(), end = std::min (toX, area.getRight()) - area.getX();
    const auto stale = [&] (int c) { return laid[static_cast<size_t> (c)] != columnDrawings[static_cast<size_t> (c)]; };
    staleRuns.clear();
    layRuns.clear();
    for (int c = first; c < end; ++c)
    {
        if (! stale (c))
            continue;
        const auto start = c;
        while (c + 1 < end && stale (c + 1))
            ++c;
        staleRuns.push_back ({ start, c + 1 });
        const auto lead = start > 0 ? 1 : 0;
        layRuns.add ({ area.getX() + start - lead, area.getY(), c + 1 - start + lead, area.getHeight() });
    }
    if (staleRuns.empty())
        return;
    if (cacheWidth == area.getWidth() && plainGround.isValid())
    {
        const auto dimmed = waveformLook::playedPart (waveformLook::background());
        const auto alpha = runAlpha (played ? dimmed.waveformOpacity : 1.0f);
        const auto veil = played ? std::optional<juce::PixelARGB> (dimmed.veil.getPixelARGB()) : std::nullopt;
        for (const auto& [start, stop] : staleRuns)
            for (auto c = start; c < stop; ++c)
                layColumn (plainGround, cacheImage, cacheOrigin + c, layerScratch, c, alpha, veil);
    }
    else
    {
        juce::Graphics layer (layerScratch);
        layer.setOrigin (-area.getPosition());
        layer.reduceClipRegion (layRuns);
        paintDetailGround (layer, detail, false, false);
        layCache (layer, detail, played, detail.getRight());
    }
    auto& picture = played ? playedPicture : comingPicture;
    for (const auto& [start, stop] : staleRuns)
    {
        opaqueCopy::copyArea (layerScratch, { start, 0, stop - start, picture.getHeight() }, picture, { cacheOrigin + start, 0 });
        for (auto c = start; c < stop; ++c)
            laid[static_cast<size_t> (c)] = columnDrawings[static_cast<size_t> (c)];
    }
}

// The columns whose look no copy gives, each drawn in layers into the scratch
// picture (from the column before it, as above) and copied from there. One at a
// time: the renderer clips a shape to a list of narrow columns row by row, and
// draws the whole of an image before it clips it, so each draws only its part.
void WaveformDisplay::paintColumnsInLayers (juce::Graphics& g, juce::Rectangle<float> detail, const ViewWindow& view,
                                            float split)
{
    const auto area = picturesArea;
    layeredColumns.clear();
    const auto add = [&] (int x) {
        const juce::Rectangle<int> column (x, area.getY(), 1, area.getHeight());
        if (x >= area.getX() && x < area.getRight() && g.clipRegionIntersects (column))
            layeredColumns.add (column);
    };
    add (area.getX());
    add (static_cast<int> (std::floor (split)));
    for (int line = 1; line <= 9; ++line)
        add (gridLineX (detail, line));
    if (layeredColumns.isEmpty())
        return;
    juce::Graphics layer (layerScratch);
    layer.setOrigin (-area.getPosition());
    const auto splitColumn = static_cast<int> (std::floor (split));
    const auto dimmed = waveformLook::playedPart (waveformLook::background());
    // Each column is copied before the next is laid: a neighbour's first column may be this one.
    for (const auto& column : layeredColumns)
    {
        const auto x = column.getX();
        if (x > area.getX() && x != splitColumn && cacheWidth == area.getWidth())
        {
            // Wholly on one side of the playhead, and not the first column: laid here.
            const auto played = x < splitColumn;
            layColumn (groundPicture, cacheImage, cacheOrigin + x - area.getX(), layerScratch, x - area.getX(),
                       runAlpha (played ? dimmed.waveformOpacity : 1.0f),
                       played ? std::optional<juce::PixelARGB> (dimmed.veil.getPixelARGB()) : std::nullopt);
            opaqueCopy::draw (g, layerScratch.getClippedImage (column - area.getPosition()), column.getX(), column.getY());
            continue;
        }
        const juce::Graphics::ScopedSaveState saved (layer);
        const auto laid = column.withLeft (std::max (area.getX(), column.getX() - 1));
        if (! layer.reduceClipRegion (laid))
            continue;
        // The ground is the same every frame: copied from its own picture.
        opaqueCopy::copyArea (groundPicture, layerScratch, laid - area.getPosition());
        paintAnalysedDetail (layer, detail, view, analysedPlayheadX (view));
        opaqueCopy::draw (g, layerScratch.getClippedImage (column - area.getPosition()), column.getX(), column.getY());
    }
}

// The pictures slide with the cache (WaveformDisplayCache.cpp), their columns
// keeping what they hold; the columns moved in from outside hold nothing yet.
// Returns whether they hold any, to be moved with the cache's when it moves its pixels.
bool WaveformDisplay::scrollPictures (int columnsOn)
{
    const auto width = static_cast<int> (playedLaid.size());
    if (width != cacheWidth || ! playedPicture.isValid() || playedPicture.getWidth() != cacheImage.getWidth()
        || std::abs (columnsOn) >= width)
    {
        std::fill (playedLaid.begin(), playedLaid.end(), 0u);
        std::fill (comingLaid.begin(), comingLaid.end(), 0u);
        return false;
    }
    forgetShift (playedLaid, columnsOn);
    forgetShift (comingLaid, columnsOn);
    // The first column was laid as a run's first, a level brighter: moved inwards it is laid again.
    if (columnsOn < 0)
        playedLaid[static_cast<size_t> (-columnsOn)] = 0u;
    return true;
}
