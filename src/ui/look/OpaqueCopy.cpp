#include "ui/look/OpaqueCopy.h"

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
        return (renderer.*(&StateOfRenderer::stack)).operator->();
    }
};

RendererState* softwareState (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? StateOfRenderer::current (*renderer) : nullptr;
}

void copyRows (const juce::Image::BitmapData& in, juce::Point<int> from, const juce::Image::BitmapData& out,
               juce::Rectangle<int> to)
{
    const auto bytes = static_cast<size_t> (to.getWidth() * out.pixelStride);
    auto* target = out.getPixelPointer (to.getX(), to.getY());
    const auto* source = in.getPixelPointer (from.x, from.y);
    // A column one pixel wide, the waveform's drawn in layers, row by row without a call per row.
    if (bytes == 4 || bytes == 3)
    {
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
} // namespace

juce::Image::PixelFormat opaqueCopy::targetFormat (juce::Graphics& g)
{
    const auto* state = softwareState (g);
    return state != nullptr && state->image.isValid() ? state->image.getFormat() : juce::Image::ARGB;
}

std::optional<juce::Point<int>> opaqueCopy::targetOffset (juce::Graphics& g)
{
    const auto* state = softwareState (g);
    if (state == nullptr || ! state->transform.isOnlyTranslated)
        return std::nullopt;
    return state->transform.offset;
}

void opaqueCopy::draw (juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    auto* state = softwareState (g);
    auto* clip = state != nullptr ? dynamic_cast<RendererState::RectangleListRegionType*> (state->clip.get()) : nullptr;
    if (clip == nullptr || ! state->transform.isOnlyTranslated || state->fillType.colour.getAlpha() != 0xff
        || ! state->image.isValid() || state->image.getFormat() != picture.getFormat())
    {
        g.drawImageAt (picture, x, y);
        return;
    }
    const auto placed = picture.getBounds() + juce::Point<int> (x, y) + state->transform.offset;
    const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (state->image, juce::Image::BitmapData::readWrite);
    for (const auto& part : clip->clip)
    {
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
    area = area.getIntersection (source.getBounds()).getIntersection (target.getBounds() - offset);
    if (area.isEmpty())
        return;
    to = area.getPosition() + offset;
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (target, juce::Image::BitmapData::readWrite);
    if (source.getFormat() == target.getFormat())
    {
        copyRows (in, area.getPosition(), out, area.withPosition (to));
        return;
    }
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            out.setPixelColour (to.x + x, to.y + y, in.getPixelColour (area.getX() + x, area.getY() + y));
}
