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

// How the renderer blends a picture drawn at `opacity` onto a pixel: the
// framework's image fill blends the first pixel of a run at the opacity's alpha
// plus one, and the pixels inside the run at that scaled by the full level,
// each pixel whole when that reaches the top.
struct CacheBlend
{
    juce::uint32 alpha = 256;
    bool scaled = false;   // blended at alpha, not whole

    static CacheBlend firstOfRun (float opacity)
    {
        return { static_cast<juce::uint32> (juce::Colours::black.withAlpha (opacity).getAlpha()) + 1u, true };
    }

    static CacheBlend insideRun (float opacity)
    {
        const auto alpha = (255u * firstOfRun (opacity).alpha) >> 8;
        return { alpha, alpha < 0xfe };
    }
};

// What lies over the ground in one column of the detail drawn in layers, in
// the order paintAnalysedDetail lays it: the played part's cache and its veil
// (of the level the veil's edge covers there), then the cache of the part to come.
struct ColumnLayers
{
    std::optional<CacheBlend> played;
    std::optional<juce::PixelARGB> veil;
    std::optional<CacheBlend> coming;
};

// Column x of `layer` (picture coordinates): the ground's column x with the
// cache's column cacheX in `layers` over it. The framework's own pixel blends, in
// the order the renderer applies them, give its pixels without its per-row work
// on a column one pixel wide. Where the cache is clear its blends change nothing.
void layColumn (const juce::Image::BitmapData& ground, const juce::Image::BitmapData& cache, int cacheX,
                const juce::Image::BitmapData& layer, int x, const ColumnLayers& layers)
{
    const auto waveRows = std::min (cache.height, ground.height);
    const auto blend = [] (juce::PixelARGB& pixel, const juce::PixelARGB& wave, const CacheBlend& how) {
        if (how.scaled)
            pixel.blend (wave, how.alpha);
        else
            pixel.blend (wave);
    };
    const auto* below = ground.getPixelPointer (x, 0);
    const auto* over = cache.getPixelPointer (cacheX, 0);
    auto* out = layer.getPixelPointer (x, 0);
    for (int y = 0; y < ground.height; ++y, below += ground.lineStride, over += cache.lineStride, out += layer.lineStride)
    {
        auto pixel = *reinterpret_cast<const juce::PixelARGB*> (below);
        const auto wave = y < waveRows ? *reinterpret_cast<const juce::PixelARGB*> (over) : juce::PixelARGB();
        const auto clear = wave.getNativeARGB() == 0;
        if (layers.played && ! clear)
            blend (pixel, wave, *layers.played);
        if (layers.veil)
            pixel.blend (*layers.veil);
        if (layers.coming && ! clear)
            blend (pixel, wave, *layers.coming);
        *reinterpret_cast<juce::PixelARGB*> (out) = pixel;
    }
}
}   // namespace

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
        ColumnLayers layers;
        if (played)
            layers = { CacheBlend::insideRun (dimmed.waveformOpacity), dimmed.veil.getPixelARGB(), std::nullopt };
        else
            layers.coming = CacheBlend::insideRun (1.0f);
        const juce::Image::BitmapData ground (plainGround, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData cache (cacheImage, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData layer (layerScratch, juce::Image::BitmapData::readWrite);
        for (const auto& [start, stop] : staleRuns)
            for (auto c = start; c < stop; ++c)
                layColumn (ground, cache, cacheOrigin + c, layer, c, layers);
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

// The columns whose look no copy gives, laid into the scratch picture as the
// display draws them in layers (see layColumn) and copied from there at once.
// Without a cache of the pictures' width, each is drawn in layers through the
// renderer from the column before it, as above, and copied before the next is
// laid (a neighbour's first column may be this one), one at a time: the renderer
// clips a shape to a list of narrow columns row by row, and draws the whole of
// an image before it clips it, so each draws only its part.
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
    if (layColumnsByHand (g, detail, split))
    {
        const juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (layeredColumns))
            opaqueCopy::draw (g, layerScratch, area.getX(), area.getY());
        return;
    }
    juce::Graphics layer (layerScratch);
    layer.setOrigin (-area.getPosition());
    for (const auto& column : layeredColumns)
    {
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

// Lays layeredColumns into the scratch picture as paintAnalysedDetail draws
// them onto `g`'s target: the played part clipped to the whole pixels up to the
// playhead at `split`, its run starting at the left edge, with the veil up to
// `split` (its edge rounded to 1/256 pixel where it lands on the target); the
// part to come clipped from the pixel under the playhead on, its run starting
// there. Returns false, laying nothing, where that cannot be worked out here.
bool WaveformDisplay::layColumnsByHand (juce::Graphics& g, juce::Rectangle<float> detail, float split)
{
    const auto area = picturesArea;
    const auto offset = opaqueCopy::targetOffset (g);
    if (cacheWidth != area.getWidth() || ! offset || ! groundPicture.isValid())
        return false;
    const juce::RenderingHelpers::FloatRectangleRasterisingInfo veilEdge (
        detail.withRight (split).translated (static_cast<float> (offset->x), static_cast<float> (offset->y)));
    if (veilEdge.topAlpha != 0 || veilEdge.bottomAlpha != 0)
        return false;
    const auto playedEnd = static_cast<int> (std::ceil (split)), comingStart = static_cast<int> (std::floor (split));
    const auto comingShown = split < detail.getRight();
    const auto dimmed = waveformLook::playedPart (waveformLook::background());
    const auto veil = dimmed.veil.getPixelARGB();
    // How much of the veil covers column x, in the renderer's walk of a rectangle's edges.
    const auto veilOver = [&] (int x) -> std::optional<juce::PixelARGB> {
        const auto onTarget = x + offset->x;
        auto level = 0;
        if (onTarget == veilEdge.totalLeft && veilEdge.leftAlpha != 0)
            level = veilEdge.leftAlpha;
        else if (onTarget == veilEdge.right && veilEdge.rightAlpha != 0)
            level = veilEdge.rightAlpha;
        else if (onTarget >= veilEdge.left && onTarget < veilEdge.right)
            return veil;
        if (level == 0)
            return std::nullopt;
        auto part = veil;
        part.multiplyAlpha (level);
        return part;
    };
    const juce::Image::BitmapData ground (groundPicture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData cache (cacheImage, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData layer (layerScratch, juce::Image::BitmapData::readWrite);
    for (const auto& column : layeredColumns)
    {
        const auto x = column.getX();
        ColumnLayers layers;
        if (x < playedEnd)
        {
            layers.played = x == area.getX() ? CacheBlend::firstOfRun (dimmed.waveformOpacity)
                                             : CacheBlend::insideRun (dimmed.waveformOpacity);
            layers.veil = veilOver (x);
        }
        if (comingShown && x >= comingStart)
            layers.coming = x == comingStart ? CacheBlend::firstOfRun (1.0f) : CacheBlend::insideRun (1.0f);
        layColumn (ground, cache, cacheOrigin + x - area.getX(), layer, x - area.getX(), layers);
    }
    return true;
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
