#pragma once

#include <juce_graphics/juce_graphics.h>

// One column of the waveform display's detail cache: the waveform's column at
// x of an ARGB picture, `half` pixels above and below the picture's middle row,
// in `colour` (the music's, already made mono if the look asks for it). A faint
// body a little taller than the column in the colour, then from the middle
// outwards a gradient from a lighter colour to the colour at 140/255.
//
// Drawn straight into the picture's pixels with the framework's own fills, as
// its renderer draws the same floating-point rectangles and gradients through
// a clip of the whole picture, to the pixel (the pictures the display keeps and
// what it draws in layers must agree), without the renderer's per-shape clip
// work: a playing deck draws a few new columns every frame. The column must be
// transparent before; a half below 0.3 pixels draws nothing.
// Any thread that owns the picture (the message thread for the display).
namespace waveformCacheColumn
{
void draw (const juce::Image::BitmapData& picture, int x, float half, juce::Colour colour);
}   // namespace waveformCacheColumn
