#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// Puts an opaque picture on screen as fast as the memory can copy it, and a
// picture of opaque, transparent and blended stretches with work for the
// blended pixels alone.
//
// The framework's software renderer draws an image pixel by pixel: it converts
// an RGB picture onto the window's ARGB back buffer and blends an ARGB one,
// even when every pixel is opaque and the result is a plain copy. A picture
// in the format of the target, drawn at full opacity with a translation only,
// is copied here row by row into the target's pixels instead (through a clip
// made of rectangles, or run by run through a rounded or cut-out one, its
// partly covered edge pixels blended as the renderer blends them); anything
// else is drawn by the renderer as before. Both give the same pixels: an
// opaque pixel blended onto another replaces it.
//
// Whatever thread owns the Graphics (the message thread for a component's paint).
namespace opaqueCopy
{
// The pixel format `g` draws onto: its target's when it renders in software,
// ARGB otherwise.
juce::Image::PixelFormat targetFormat (juce::Graphics& g);

// Where `g`'s origin lies on its target, when it renders in software and only
// moves what it draws by whole pixels.
std::optional<juce::Point<int>> targetOffset (juce::Graphics& g);

// Draws `picture` (every pixel opaque) with its top left at (x, y), as
// g.drawImageAt (picture, x, y) would.
void draw (juce::Graphics& g, const juce::Image& picture, int x, int y);

// One row's stretch of an ARGB picture that is not transparent: opaque all
// along (copied), or with pixels to blend.
struct Span
{
    int y, x, width;
    bool opaque;
};

// Draws the ARGB `picture`, transparent outside `spans` (sorted by row), with
// its top left at the origin of `g`, giving the pixels g.drawImageAt
// (picture, 0, 0) would: the transparent pixels are skipped, the opaque ones
// copied and the others blended as the renderer blends them, within the clip.
// Draws nothing and answers false when `g` does not render in software at
// full opacity with a translation only into a clip made of rectangles.
bool drawSpans (juce::Graphics& g, const juce::Image& picture, const std::vector<Span>& spans);

// Copies the opaque `area` of `source` to the same place in `target`, rows at
// a time when both have one format and pixel by pixel otherwise.
void copyArea (const juce::Image& source, juce::Image& target, juce::Rectangle<int> area);
// The same from `area` of `source` to `target` with its top left at `to`.
void copyArea (const juce::Image& source, juce::Rectangle<int> area, juce::Image& target, juce::Point<int> to);
}   // namespace opaqueCopy
