/*
 * Puts finished pictures into a software renderer's target by copying pixel memory instead of
 * going through its general image fill. The drawing functions first look up the renderer's current
 * state and check that a plain copy gives the same result; if not, one falls back to the ordinary
 * image call and the span version returns false, leaving the drawing to its caller. The area
 * copies work between two images and need no graphics context. Raw copies need matching pixel
 * formats, so other cases are blended or converted pixel by pixel.
 */
#include "ui/look/OpaqueCopy.h"

#include <algorithm>
#include <cstring>

namespace
{
using RendererState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The renderer keeps its current state (target, clip, origin, opacity) to
// itself: this reaches it through the member the renderer shares with classes
// built on it. Never made; only its member pointer is used.
struct StateOfRenderer final : juce::LowLevelGraphicsSoftwareRenderer
{
    static RendererState* current (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        // The stack is protected, so it cannot be named directly on a plain renderer. Taking the
        // member pointer through the derived type is allowed, and that pointer then works on any
        // renderer. The state returned is the top of the stack, so it should not be kept across a
        // save or restore.
        return (renderer.*(&StateOfRenderer::stack)).operator->();
    }
};

RendererState* softwareState (juce::Graphics& g)
{
    // Gives null for any other kind of drawing context, such as a native one, and the callers must
    // allow for that.
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? StateOfRenderer::current (*renderer) : nullptr;
}

// The renderer's state when `g` draws in software onto a picture at full
// opacity, moving what it draws by whole pixels only: where a copy can stand
// for the renderer's own drawing. Null otherwise.
RendererState* plainState (juce::Graphics& g)
{
    auto* state = softwareState (g);
    // The opacity is read from the current fill's alpha, so a see-through colour set earlier on g
    // also rules the copy out.
    return state != nullptr && state->transform.isOnlyTranslated && state->fillType.colour.getAlpha() == 0xff
                   && state->image.isValid()
               ? state
               : nullptr;
}

// Expects both images to have the same pixel format and the whole rectangle to lie inside each;
// nothing is checked here. The row length comes from the target's pixel stride: 10 pixels of 4
// bytes give 40.
void copyRows (const juce::Image::BitmapData& in, juce::Point<int> from, const juce::Image::BitmapData& out,
               juce::Rectangle<int> to)
{
    const auto bytes = static_cast<size_t> (to.getWidth() * out.pixelStride);
    auto* target = out.getPixelPointer (to.getX(), to.getY());
    const auto* source = in.getPixelPointer (from.x, from.y);
    // A column one pixel wide, the waveform's drawn in layers, row by row without a call per row.
    if (bytes == 4 || bytes == 3)
    {
        // With the size a constant, the compiler can turn each memcpy into a simple load and
        // store.
        for (int row = 0; row < to.getHeight(); ++row, target += out.lineStride, source += in.lineStride)
        {
            if (bytes == 4)
                std::memcpy (target, source, 4);
            else
                std::memcpy (target, source, 3);
        }
        return;
    }
    for (int row = 0; row < to.getHeight(); ++row, target += out.lineStride, source += in.lineStride)
        std::memcpy (target, source, bytes);
}

// Blends premultiplied ARGB pixels over a target of either format. The source pixels must lie side
// by side, while the target advances by its own stride.
template <typename Target>
void blendRun (const juce::Image::BitmapData& in, int inX, int inY, const juce::Image::BitmapData& out, int outX,
               int outY, int width)
{
    auto* from = reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (inX, inY));
    auto* to = out.getPixelPointer (outX, outY);
    for (int i = 0; i < width; ++i, to += out.pixelStride)
        reinterpret_cast<Target*> (to)->blend (from[i]);
}

// Copies an opaque picture through a clip that is an edge table (a clip with
// rounded or excluded parts, as a learn mode's glowing controls leave): the
// runs the clip covers whole are copied row by row, the partly covered pixels
// blended at the clip's level, exactly as the renderer's own image fill does
// it (it treats levels from 0xfe on as whole).
template <typename Pixel>
struct EdgeTableCopy
{
    const juce::Image::BitmapData& in;
    const juce::Image::BitmapData& out;
    juce::Point<int> placed;   // the picture's top left in the target
    Pixel* destLine = nullptr;
    const Pixel* sourceLine = nullptr;

    // The edge table calls this before the handlers of each row. The source pointer is shifted
    // back by placed.x so that one target x indexes both rows: with placed.x at 10, sourceLine[12]
    // is the picture's column 2.
    void setEdgeTableYPos (int y) noexcept
    {
        destLine = reinterpret_cast<Pixel*> (out.getLinePointer (y));
        sourceLine = reinterpret_cast<const Pixel*> (in.getLinePointer (y - placed.y)) - placed.x;
    }
    void handleEdgeTablePixel (int x, int level) const noexcept { destLine[x].blend (sourceLine[x], (juce::uint32) level); }
    // Plain assignment is enough here because the picture is opaque: nothing beneath would show
    // through.
    void handleEdgeTablePixelFull (int x) const noexcept { destLine[x] = sourceLine[x]; }
    void handleEdgeTableLine (int x, int width, int level) const noexcept
    {
        if (level >= 0xfe)
            return handleEdgeTableLineFull (x, width);
        for (int i = x; i < x + width; ++i)
            destLine[i].blend (sourceLine[i], (juce::uint32) level);
    }
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        std::memcpy (static_cast<void*> (destLine + x), sourceLine + x, (size_t) width * sizeof (Pixel));
    }
};

template <typename Pixel>
void copyThroughEdgeTable (const juce::EdgeTable& clip, const juce::Image::BitmapData& in, const juce::Image::BitmapData& out,
                           juce::Rectangle<int> placed)
{
    // Works on a copy, since clipToRectangle changes the table and the original is the renderer's
    // live clip.
    juce::EdgeTable reached (clip);
    reached.clipToRectangle (placed);
    // Nothing of the picture is left inside the clip, so there are no rows to visit.
    if (reached.isEmpty())
        return;
    EdgeTableCopy<Pixel> copy { in, out, placed.getPosition() };
    reached.iterate (copy);
}
}   // namespace

// A picture made in this format passes the format test in draw and can be copied raw. ARGB is the
// answer when the target cannot be seen.
juce::Image::PixelFormat opaqueCopy::targetFormat (juce::Graphics& g)
{
    const auto* state = softwareState (g);
    return state != nullptr && state->image.isValid() ? state->image.getFormat() : juce::Image::ARGB;
}

// Gives the whole-pixel shift from g's coordinates to the target's, or nothing when g is scaled or
// rotated or is not a software renderer.
std::optional<juce::Point<int>> opaqueCopy::targetOffset (juce::Graphics& g)
{
    const auto* state = softwareState (g);
    if (state == nullptr || ! state->transform.isOnlyTranslated)
        return std::nullopt;
    return state->transform.offset;
}

void opaqueCopy::draw (juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    auto* state = plainState (g);
    auto* clip = state != nullptr ? dynamic_cast<RendererState::RectangleListRegionType*> (state->clip.get()) : nullptr;
    // Looked for only when the clip is not a plain list of rectangles; a clip of any other kind
    // leaves both pointers null.
    auto* edges = state != nullptr && clip == nullptr ? dynamic_cast<RendererState::EdgeTableRegionType*> (state->clip.get()) : nullptr;
    const auto pixelFormat = picture.getFormat();
    // The order matters: state may be null, but then clip and edges are null too and the test
    // stops before state->image is read.
    if ((clip == nullptr && edges == nullptr) || state->image.getFormat() != pixelFormat
        || (pixelFormat != juce::Image::ARGB && pixelFormat != juce::Image::RGB))
    {
        g.drawImageAt (picture, x, y);
        return;
    }
    // From g's coordinates to the target's: a 50 by 20 picture drawn at (5, 5) under an offset of
    // (100, 40) lands at (105, 45).
    const auto placed = picture.getBounds() + juce::Point<int> (x, y) + state->transform.offset;
    const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (state->image, juce::Image::BitmapData::readWrite);
    if (edges != nullptr)
    {
        const auto within = placed.getIntersection (state->image.getBounds());
        if (pixelFormat == juce::Image::ARGB)
            copyThroughEdgeTable<juce::PixelARGB> (edges->edgeTable, in, out, within);
        else
            copyThroughEdgeTable<juce::PixelRGB> (edges->edgeTable, in, out, within);
        return;
    }
    for (const auto& part : clip->clip)
    {
        // Trimmed to the clip part, the picture and the target, so copyRows stays in bounds.
        // Subtracting the placed corner gives the picture pixel: a part starting at 110 with the
        // picture at 105 reads from column 5.
        const auto to = part.getIntersection (placed).getIntersection (state->image.getBounds());
        if (! to.isEmpty())
            copyRows (in, to.getPosition() - placed.getPosition(), out, to);
    }
}

void opaqueCopy::copyArea (const juce::Image& source, juce::Image& target, juce::Rectangle<int> area)
{
    copyArea (source, area, target, area.getPosition());
}

void opaqueCopy::copyArea (const juce::Image& source, juce::Rectangle<int> area, juce::Image& target, juce::Point<int> to)
{
    // Only what lies inside both pictures.
    const auto offset = to - area.getPosition();
    // The target's bounds are moved back into source coordinates so that one rectangle can be
    // trimmed by both images.
    area = area.getIntersection (source.getBounds()).getIntersection (target.getBounds() - offset);
    if (area.isEmpty())
        return;
    // Trimming may have moved the area's corner, so the destination is worked out again. An area
    // at (0, 0) sent to (-3, 0) is cut to start at x = 3 and lands at 0.
    to = area.getPosition() + offset;
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (target, juce::Image::BitmapData::readWrite);
    if (source.getFormat() == target.getFormat())
    {
        copyRows (in, area.getPosition(), out, area.withPosition (to));
        return;
    }
    // Differing formats cannot share bytes, so each pixel is converted through a colour, which is
    // much slower.
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            out.setPixelColour (to.x + x, to.y + y, in.getPixelColour (area.getX() + x, area.getY() + y));
}

// Draws only the listed runs of a picture placed at g's origin. The spans are in picture
// coordinates and must be sorted by y. A false return means nothing was drawn and the caller has
// to paint it another way; that includes an edge-table clip, which draw accepts.
bool opaqueCopy::drawSpans (juce::Graphics& g, const juce::Image& picture, const std::vector<Span>& spans)
{
    auto* state = plainState (g);
    auto* clip = state != nullptr ? dynamic_cast<RendererState::RectangleListRegionType*> (state->clip.get()) : nullptr;
    if (clip == nullptr || picture.getFormat() != juce::Image::ARGB)
        return false;
    const auto format = state->image.getFormat();
    if (format != juce::Image::ARGB && format != juce::Image::RGB)
        return false;
    const auto placed = picture.getBounds() + state->transform.offset;
    const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (state->image, juce::Image::BitmapData::readWrite);
    const auto blend = format == juce::Image::ARGB ? &blendRun<juce::PixelARGB> : &blendRun<juce::PixelRGB>;
    for (const auto& part : clip->clip)
    {
        const auto to = part.getIntersection (placed).getIntersection (state->image.getBounds());
        if (to.isEmpty())
            continue;
        // Puts the visible part into picture coordinates, where it can be compared with the spans.
        const auto top = to.getY() - placed.getY(), bottom = to.getBottom() - placed.getY();
        const auto left = to.getX() - placed.getX(), right = to.getRight() - placed.getX();
        // Jumps to the first span on or below the part's top row. This binary search is what needs
        // the order by y; spans sharing a row may come in any order.
        auto span = std::lower_bound (spans.begin(), spans.end(), top, [] (const Span& s, int y) { return s.y < y; });
        for (; span != spans.end() && span->y < bottom; ++span)
        {
            // Cuts the run to the visible columns: a span at 10 with width 30 and a part from 20
            // to 35 leaves 20 to 35.
            const auto from = juce::jmax (span->x, left), stop = juce::jmin (span->x + span->width, right);
            if (from >= stop)
                continue;
            const auto outX = from + placed.getX(), outY = span->y + placed.getY();
            // Opaque runs can be copied as bytes only into an ARGB target; an RGB one has another
            // pixel layout, so even opaque runs go through the blend. The flag is taken at its
            // word and the pixels' alpha is not checked.
            if (span->opaque && format == juce::Image::ARGB)
                std::memcpy (out.getPixelPointer (outX, outY), in.getPixelPointer (from, span->y),
                             static_cast<size_t> (stop - from) * sizeof (juce::PixelARGB));
            else
                blend (in, from, span->y, out, outX, outY, stop - from);
        }
    }
    // True also when no span fell inside the clip: there was nothing to paint and the caller need
    // not try again.
    return true;
}
