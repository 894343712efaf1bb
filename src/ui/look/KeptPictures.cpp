#include "ui/look/KeptPictures.h"

#include "ui/look/LearnGlowPictures.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/OpaqueCopy.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
// The framework's buffering, plus the theme: a repaint of the component (or of
// one of its children) marks the part it names; a theme change, another size
// or another pixel scale marks the whole picture. While a learn mode waits the
// glow pulses: then the picture is a pulsing one.
// A folded section's controls are put at no size and back at their own: the
// framework marks the whole picture each time, but a control without children
// shows at its old size what it showed before, unless something asked for a
// repaint meanwhile. So the picture survives a fold and an open (and a paint
// ahead at the open place): only a repaint at an unchanged size marks it. A
// control with children keeps the framework's rule, since a child's repaint
// does not reach a parent that has no size.
class ThemedPicture final : public juce::CachedComponentImage
{
public:
    explicit ThemedPicture (juce::Component& c) : owner (c), knownSize (c.getLocalBounds()) {}

    void paint (juce::Graphics& g) override
    {
        if (midiLearnModeOn || keyAssignModeOn)
            return pulsing.paint (g, owner);

        const auto bounds = owner.getLocalBounds();
        knownSize = bounds;
        if (bounds.isEmpty())
            return;
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto pixels = bounds * scale;
        const auto stamp = Palette::appearanceStamp();
        if (picture.isNull() || picture.getBounds() != pixels || stamp != pictureStamp)
        {
            picture = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
            valid.clear();
            pictureStamp = stamp;
        }
        if (! valid.containsRectangle (bounds))
            redrawInvalid (bounds, scale);
        valid = bounds;

        g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale), false);
    }

    bool invalidateAll() override
    {
        // The framework asks this after the new size is set.
        const auto size = owner.getLocalBounds();
        const auto onlyResized = size != knownSize && owner.getNumChildComponents() == 0;
        knownSize = size;
        if (! onlyResized)
            valid.clear();
        pulsing.forget();
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        valid.subtract (area);
        pulsing.forget();
        return true;
    }

    void releaseResources() override
    {
        picture = {};
        pulsing.release();
    }

private:
    void redrawInvalid (juce::Rectangle<int> bounds, float scale)
    {
        juce::Graphics layer (picture);
        auto& context = layer.getInternalContext();
        context.addTransform (juce::AffineTransform::scale (scale));
        for (const auto& r : valid)
            context.excludeClipRectangle (r);
        context.setFill (juce::Colours::transparentBlack);
        context.fillRect (bounds, true);
        context.setFill (juce::Colours::black);
        owner.paintEntireComponent (layer, true);
    }

    juce::Component& owner;
    juce::Image picture;
    juce::RectangleList<int> valid;
    juce::Rectangle<int> knownSize;   // the owner's size at the last paint or invalidateAll()
    juce::uint64 pictureStamp = 0;
    PulsingPicture pulsing;   // while a learn mode waits
};
}   // namespace

void keepPictureOf (juce::Component& component)
{
    component.setCachedComponentImage (nullptr);
    component.setCachedComponentImage (new ThemedPicture (component));
}

bool KeptLayer::needsDrawing (juce::Rectangle<int> area, float scale) const
{
    return picture.isNull() || area != pictureArea || scale != pictureScale || Palette::appearanceStamp() != pictureStamp;
}

void KeptLayer::startDrawing (juce::Rectangle<int> area, float scale)
{
    const auto pixels = area.withZeroOrigin() * scale;
    picture = juce::Image (juce::Image::ARGB, juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()), true);
    pictureArea = area;
    pictureScale = scale;
    pictureStamp = Palette::appearanceStamp();
    areaFound = false;
    ++drawnEverywhere;
}

void KeptLayer::findOpaqueArea()
{
    if (areaFound)
        return;
    areaFound = true;
    opaqueArea = {};
    if (picture.getFormat() != juce::Image::ARGB)
        return;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    const auto opaque = [&pixels] (int x, int y) {
        return reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y))[x].getAlpha() == 0xff;
    };
    // The longest opaque run of row y.
    const auto longestRun = [&] (int y) {
        juce::Range<int> best;
        for (int x = 0; x < pixels.width;)
        {
            if (! opaque (x, y))
            {
                ++x;
                continue;
            }
            auto end = x;
            while (end < pixels.width && opaque (end, y))
                ++end;
            if (end - x > best.getLength())
                best = { x, end };
            x = end;
        }
        return best;
    };
    // A panel's face has an antialiased column at its edges, where its rounded
    // ground ends off the pixel grid: whole rows are rarely opaque.
    auto row = pixels.height / 2;
    auto columns = pixels.height > 0 ? longestRun (row) : juce::Range<int>();
    for (int y = 0; columns.getLength() * 2 < pixels.width && y < pixels.height; ++y)
        if (const auto run = longestRun (y); run.getLength() * 2 >= pixels.width)
        {
            row = y;
            columns = run;
        }
    if (columns.isEmpty())
        return;
    const auto rowIsOpaque = [&] (int y) {
        for (auto x = columns.getStart(); x < columns.getEnd(); ++x)
            if (! opaque (x, y))
                return false;
        return true;
    };
    auto top = row, bottom = row + 1;
    while (top > 0 && rowIsOpaque (top - 1))
        --top;
    while (bottom < pixels.height && rowIsOpaque (bottom))
        ++bottom;
    opaqueArea = { columns.getStart(), top, columns.getLength(), bottom - top };
}

void KeptLayer::copyTo (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    if (pictureScale == 1.0f)
    {
        // The covered block lands as it is: copied. The bands around it are
        // blended, each on its own (excluding the block from a clip that is an
        // edge table costs more than the blend). Only the part the clip reaches
        // goes to the renderer, which otherwise rasterises the whole picture
        // before it clips it: a level bar over a kept face repaints a few rows.
        const auto clipBounds = g.getClipBounds();
        const auto blend = [&] (juce::Rectangle<int> part) {
            const auto reached = clipBounds.getIntersection (part + pictureArea.getPosition());
            if (! reached.isEmpty())
                g.drawImageAt (picture.getClippedImage (reached - pictureArea.getPosition()), reached.getX(), reached.getY());
        };
        const auto whole = picture.getBounds();
        if (opaqueArea.isEmpty())
            return blend (whole);
        const auto reachedBlock = clipBounds.getIntersection (opaqueArea + pictureArea.getPosition());
        if (! reachedBlock.isEmpty())
            opaqueCopy::draw (g, picture.getClippedImage (reachedBlock - pictureArea.getPosition()), reachedBlock.getX(),
                              reachedBlock.getY());
        blend (whole.withBottom (opaqueArea.getY()));
        blend (whole.withTop (opaqueArea.getBottom()));
        blend (opaqueArea.withX (0).withWidth (opaqueArea.getX()));
        blend (opaqueArea.withLeft (opaqueArea.getRight()).withRight (whole.getRight()));
        return;
    }
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / pictureScale).translated ((float) pictureArea.getX(), (float) pictureArea.getY()),
                            false);
}

int ShelfPicture::scaleFor (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    return scale >= 1.0f && scale == std::floor (scale) ? (int) scale : 0;
}

namespace
{
// The smallest area holding every pixel of `image` that is not fully transparent.
juce::Rectangle<int> paintedArea (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto argb = image.getFormat() == juce::Image::ARGB;
    const auto alphaAt = [&pixels, argb] (int x, int y) {
        return argb ? reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y))[x].getAlpha()
                    : pixels.getPixelColour (x, y).getAlpha();
    };
    int left = pixels.width, right = 0, top = pixels.height, bottom = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (alphaAt (x, y) != 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }
    return left < right ? juce::Rectangle<int> (left, top, right - left, bottom - top) : juce::Rectangle<int>();
}
}   // namespace

void ShelfPicture::keep (const juce::Image& whole, int drawnScale)
{
    const auto area = paintedArea (whole);
    painted = area.isEmpty() ? juce::Image() : whole.getClippedImage (area);
    origin = area.getPosition();
    scale = drawnScale;
}

void ShelfPicture::copyTo (juce::Graphics& g, juce::Point<int> at) const
{
    if (painted.isNull())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (painted, juce::AffineTransform::translation (origin.toFloat())
                                         .scaled (1.0f / (float) scale)
                                         .translated (at.toFloat()));
}
