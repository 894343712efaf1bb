// The waveform display's detail view: an opaque child over the detail area, so a
// frame of a playing deck repaints that area alone and not the panels behind the
// display. Its frames are copies: the cache laid over the detail's ground (the
// background, shade, grid and near-end tint) twice, once dimmed and veiled as the
// played part and once as it is, into two opaque pictures; a frame copies the
// played picture left of the playhead and the other right of it, and draws in
// layers only the column under the playhead, where the veil ends part way. The
// pictures scroll with the cache, and a column is laid again only when the cache
// drew it anew or the ground under its new place differs (a grid line).

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
bool sameColumn (const juce::Image::BitmapData& data, int a, int b) noexcept
{
    for (int y = 0; y < data.height; ++y)
        if (std::memcmp (data.getPixelPointer (a, y), data.getPixelPointer (b, y), static_cast<size_t> (data.pixelStride)) != 0)
            return false;
    return true;
}
} // namespace

WaveformDisplay::DetailView::DetailView (WaveformDisplay& owner) : display (owner)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void WaveformDisplay::DetailView::paint (juce::Graphics& g) { display.paintDetail (g); }

void WaveformDisplay::paintDetail (juce::Graphics& g)
{
    const auto detail = detailArea();
    g.setOrigin (-detail.getPosition().toInt());
    const auto view = viewWindow();
    const auto warn = isNearEnd() && blinkOn;
    updateCache (detail, view);
    const auto split = juce::jlimit (detail.getX(), detail.getRight(), analysedPlayheadX (view));
    updateComposites (detail, warn);
    const auto area = detail.getSmallestIntegerContainer();
    const auto left = static_cast<int> (std::floor (split)), right = static_cast<int> (std::ceil (split));
    // The column under the playhead in layers, with the played part's clip starting
    // a column before it as the whole played part's would (see updateComposites);
    // the copy of the played picture then covers that column again.
    if (right > left)
    {
        juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (area.withLeft (std::max (area.getX(), left - 1)).withRight (right)))
        {
            paintDetailGround (g, detail, warn);
            paintWaveformLayers (g, detail, split);
        }
    }
    {
        juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (area.withRight (left)))
            g.drawImageAt (playedImage, area.getX(), area.getY());
    }
    juce::Graphics::ScopedSaveState saved (g);
    if (g.reduceClipRegion (area.withLeft (right)))
        g.drawImageAt (unplayedImage, area.getX(), area.getY());
}

void WaveformDisplay::updateComposites (juce::Rectangle<float> detail, bool warn)
{
    const auto width = cacheWidth, height = cacheHeight;
    if (groundKinds.size() != static_cast<size_t> (width) || groundHeight != height || groundDisplayWidth != getWidth()
        || groundAppearance != Palette::appearanceStamp())
        measureGround (detail);
    if (! playedImage.isValid() || playedImage.getWidth() != width || playedImage.getHeight() != height)
    {
        playedImage = juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), false);
        unplayedImage = juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), false);
        composedDrawings.assign (static_cast<size_t> (width), 0);
    }
    if (warn != composedWarn)
    {
        composedWarn = warn;
        std::fill (composedDrawings.begin(), composedDrawings.end(), 0u);
    }
    composedGround.resize (static_cast<size_t> (width), -1);
    juce::RectangleList<int> stale;
    const auto area = detail.getSmallestIntegerContainer();
    for (size_t c = 0; c < static_cast<size_t> (width); ++c)
    {
        if (composedDrawings[c] == columnDrawings[c] && composedGround[c] == groundKinds[c])
            continue;
        composedDrawings[c] = columnDrawings[c];
        composedGround[c] = groundKinds[c];
        stale.addWithoutMerging ({ area.getX() + static_cast<int> (c), area.getY(), 1, height });
    }
    if (stale.isEmpty())
        return;
    stale.consolidate();
    // The renderer lays a translucent image on the first column of a clipped run a
    // level brighter than on the rest, and a frame's played part is one run from
    // the left edge: each stale run is laid from the column before it, which is
    // then put back as it was.
    juce::RectangleList<int> laid;
    keptColumns.clear();
    for (const auto& run : stale)
    {
        laid.add (run.withLeft (std::max (area.getX(), run.getX() - 1)));
        if (run.getX() > area.getX())
            keptColumns.push_back (run.getX() - 1 - area.getX());
    }
    for (auto* image : { &playedImage, &unplayedImage })
    {
        const auto kept = keptColumns.size();
        keptPixels.resize (kept * static_cast<size_t> (height));
        {
            const juce::Image::BitmapData data (*image, juce::Image::BitmapData::readOnly);
            for (size_t k = 0; k < kept; ++k)
                for (int y = 0; y < height; ++y)
                    keptPixels[k * static_cast<size_t> (height) + static_cast<size_t> (y)] = data.getPixelColour (keptColumns[k], y);
        }
        {
            juce::Graphics g (*image);
            g.setOrigin (-area.getPosition());
            g.reduceClipRegion (laid);
            paintDetailGround (g, detail, warn);
            layCache (g, detail, image == &playedImage, detail.getRight());
        }
        const juce::Image::BitmapData data (*image, juce::Image::BitmapData::writeOnly);
        for (size_t k = 0; k < kept; ++k)
            for (int y = 0; y < height; ++y)
                data.setPixelColour (keptColumns[k], y, keptPixels[k * static_cast<size_t> (height) + static_cast<size_t> (y)]);
    }
}

void WaveformDisplay::scrollComposites (int columnsOn)
{
    const auto width = static_cast<int> (composedDrawings.size());
    if (width != cacheWidth || ! playedImage.isValid() || std::abs (columnsOn) >= width)
    {
        std::fill (composedDrawings.begin(), composedDrawings.end(), 0u);
        return;
    }
    const auto step = static_cast<std::ptrdiff_t> (std::abs (columnsOn));
    for (auto* image : { &playedImage, &unplayedImage })
    {
        if (columnsOn > 0)
            image->moveImageSection (0, 0, columnsOn, 0, width - columnsOn, image->getHeight());
        else
            image->moveImageSection (-columnsOn, 0, 0, 0, width + columnsOn, image->getHeight());
    }
    // The columns moved in from outside hold nothing yet.
    if (columnsOn > 0)
    {
        std::move (composedDrawings.begin() + step, composedDrawings.end(), composedDrawings.begin());
        std::move (composedGround.begin() + step, composedGround.end(), composedGround.begin());
        std::fill (composedDrawings.end() - step, composedDrawings.end(), 0u);
    }
    else
    {
        std::move_backward (composedDrawings.begin(), composedDrawings.end() - step, composedDrawings.end());
        std::move_backward (composedGround.begin(), composedGround.end() - step, composedGround.end());
        std::fill (composedDrawings.begin(), composedDrawings.begin() + step, 0u);
    }
}

// Which columns of the detail's ground look alike: a column of the pictures moved
// onto a ground of another kind is laid again.
void WaveformDisplay::measureGround (juce::Rectangle<float> detail)
{
    const auto area = detail.getSmallestIntegerContainer();
    juce::Image ground (juce::Image::ARGB, std::max (1, area.getWidth()), std::max (1, area.getHeight()), true);
    {
        juce::Graphics g (ground);
        g.setOrigin (-area.getPosition());
        paintDetailGround (g, detail, false);
    }
    const juce::Image::BitmapData data (ground, juce::Image::BitmapData::readOnly);
    std::vector<int> firstOfKind;
    groundKinds.assign (static_cast<size_t> (area.getWidth()), 0);
    for (int c = 0; c < area.getWidth(); ++c)
    {
        auto kind = 0;
        while (kind < static_cast<int> (firstOfKind.size()) && ! sameColumn (data, c, firstOfKind[static_cast<size_t> (kind)]))
            ++kind;
        if (kind == static_cast<int> (firstOfKind.size()))
            firstOfKind.push_back (c);
        groundKinds[static_cast<size_t> (c)] = kind;
    }
    groundHeight = area.getHeight();
    groundDisplayWidth = getWidth();
    groundAppearance = Palette::appearanceStamp();
    std::fill (composedDrawings.begin(), composedDrawings.end(), 0u);
}
