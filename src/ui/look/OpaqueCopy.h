#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Puts an opaque picture on screen as fast as the memory can copy it.
//
// The framework's software renderer draws an image pixel by pixel: it converts
// an RGB picture onto the window's ARGB back buffer and blends an ARGB one,
// even when every pixel is opaque and the result is a plain copy. A picture
// in the format of the target, drawn at full opacity with a translation only
// into a clip made of rectangles, is copied here row by row into the target's
// pixels instead; anything else is drawn by the renderer as before. Both give
// the same pixels: an opaque pixel blended onto another replaces it.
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

// Copies the opaque `area` of `source` to the same place in `target`, rows at
// a time when both have one format and pixel by pixel otherwise.
void copyArea (const juce::Image& source, juce::Image& target, juce::Rectangle<int> area);
// The same from `area` of `source` to `target` with its top left at `to`.
void copyArea (const juce::Image& source, juce::Rectangle<int> area, juce::Image& target, juce::Point<int> to);
} // namespace opaqueCopy
