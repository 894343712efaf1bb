#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <tuple>

// Pictures kept between paints, for faces that cost far more to draw than to
// copy and change far less often than they are shown.
// Message thread only.

// Keeps `component`'s whole picture (with its children) between paints, as
// the framework's buffering does, but also draws it again when the theme's
// colours change, and keeps it as a pulsing picture while a learn mode waits
// (its glow pulses).
// Replaces any picture-keeping the component had.
void keepPictureOf (juce::Component& component);

// One layer of a component's own paint kept as a picture of `area`: drawn
// again when the caller says what it shows has changed, or when the area, the
// pixel scale or the theme differs from last time; otherwise copied. Transparent where
// nothing was drawn. The block it covers entirely (a panel's face within its
// rounded corners and its antialiased edges) is copied straight into the
// window's pixels where the renderer allows (OpaqueCopy.h); the rest is blended.
class KeptLayer
{
public:
    // Copies the layer into `g` at `area`, first calling draw (Graphics&) into
    // the kept picture when it must be drawn again. `draw` works in the same
    // coordinates as `g` and sees only `area`.
    template <typename Draw>
    void paint (juce::Graphics& g, juce::Rectangle<int> area, bool changed, Draw&& draw)
    {
        if (area.isEmpty())
            return;
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        if (changed || needsDrawing (area, scale))
        {
            startDrawing (area, scale);
            juce::Graphics layer (picture);
            layer.addTransform (juce::AffineTransform::scale (scale));
            layer.setOrigin (-area.getPosition());
            draw (layer);
        }
        findOpaqueArea();
        copyTo (g);
    }

    void forget() { picture = {}; }

    // Layers drawn so far, by every kept layer (each draw that was not a copy).
    static std::uint64_t picturesDrawn() noexcept { return drawnEverywhere; }

private:
    static inline std::uint64_t drawnEverywhere = 0;

    bool needsDrawing (juce::Rectangle<int> area, float scale) const;
    void startDrawing (juce::Rectangle<int> area, float scale);
    void findOpaqueArea();
    void copyTo (juce::Graphics& g) const;

    juce::Image picture;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 1.0f;
    juce::uint64 pictureStamp = 0;   // the theme's, when drawn
    // A block the picture covers entirely, in its pixels: the opaque run of its
    // middle row (or of the first row that has one as wide as half the picture),
    // as far up and down as the rows stay opaque over it. areaFound: whether it
    // was looked for since the picture was last drawn.
    juce::Rectangle<int> opaqueArea;
    bool areaFound = false;
};

// What a face shared by many components shows: its legend, its size, a colour,
// a size of type and any switches its painter reads (lit, highlighted, ...).
struct FaceKey
{
    juce::String text;
    int w = 0, h = 0;
    juce::uint32 colour = 0;
    float size = 0.0f;
    int flags = 0;

    bool operator<(const FaceKey& other) const
    {
        return std::tie (w, h, colour, size, flags, text)
               < std::tie (other.w, other.h, other.colour, other.size, other.flags, other.text);
    }
};

// A kept picture: the painted part of what was drawn, where that part lies
// from the drawn area's top-left (in the picture's pixels), and at what pixel
// scale it was drawn.
struct ShelfPicture
{
    juce::Image painted;
    juce::Point<int> origin;
    int scale = 0;   // 0: not drawn yet
    std::uint64_t lastUse = 0;

    // A whole-number pixel scale a picture can be drawn at and copied exactly,
    // or 0 where `g` draws at a fractional one.
    static int scaleFor (juce::Graphics& g);
    // Keeps the painted part of `whole`, drawn at `scale`.
    void keep (const juce::Image& whole, int drawnScale);
    // Copies the painted part into `g` with the drawn area's top-left at `at`.
    void copyTo (juce::Graphics& g, juce::Point<int> at) const;
};

// Small pictures kept by what they depend on, for faces that many components
// share or that change far less often than they are painted: drawn once, then
// copied, only their painted part (a legend covers a fraction of its button).
// Holds at most `capacity` pictures (the least recently copied goes first) and
// drops them all when the theme changes. `Key` must order (operator<) and must
// name everything a picture depends on, including where its drawing falls
// within a pixel: a picture is only ever copied at whole-pixel offsets. At a
// fractional pixel scale the face is drawn live.
template <typename Key>
class PictureShelf
{
public:
    explicit PictureShelf (size_t capacityToUse) : capacity (juce::jmax ((size_t) 1, capacityToUse)) {}

    // Copies the picture kept for `key` into `g` at `area`, first calling
    // draw (Graphics&) for it when none is kept. `draw` works in the same
    // coordinates as `g` and must draw nothing outside `area`.
    template <typename Draw>
    void paint (juce::Graphics& g, const Key& key, juce::Rectangle<int> area, Draw&& draw)
    {
        const auto scale = ShelfPicture::scaleFor (g);
        if (area.isEmpty() || scale == 0)
            return draw (g);
        auto& picture = pictureFor (key);
        if (picture.scale != scale)
        {
            juce::Image whole (juce::Image::ARGB, area.getWidth() * scale, area.getHeight() * scale, true);
            {
                juce::Graphics layer (whole);
                layer.addTransform (juce::AffineTransform::scale ((float) scale));
                layer.setOrigin (-area.getPosition());
                draw (layer);
            }
            picture.keep (whole, scale);
            ++drawn;
        }
        picture.lastUse = ++uses;
        picture.copyTo (g, area.getPosition());
    }

    // Pictures drawn so far (each draw that was not a copy).
    std::uint64_t picturesDrawn() const noexcept { return drawn; }

private:
    ShelfPicture& pictureFor (const Key& key)
    {
        if (Palette::appearanceStamp() != stamp)
        {
            pictures.clear();
            stamp = Palette::appearanceStamp();
        }
        if (const auto found = pictures.find (key); found != pictures.end())
            return found->second;
        if (pictures.size() >= capacity)
        {
            auto oldest = pictures.begin();
            for (auto i = pictures.begin(); i != pictures.end(); ++i)
                if (i->second.lastUse < oldest->second.lastUse)
                    oldest = i;
            pictures.erase (oldest);
        }
        return pictures[key];
    }

    std::map<Key, ShelfPicture> pictures;
    size_t capacity;
    std::uint64_t uses = 0, drawn = 0;
    juce::uint64 stamp = 0;
};

// The faces of buttons and legends, each kept over its component's bounds
// (0, 0, key.w, key.h). Where the clip reaches past those bounds (a bloom or a
// long legend may reach out there) the face is drawn live.
class KeptFaces
{
public:
    template <typename Draw>
    void paint (juce::Graphics& g, const FaceKey& key, Draw&& draw)
    {
        const juce::Rectangle<int> bounds (key.w, key.h);
        if (! bounds.contains (g.getClipBounds()))
            return draw (g);
        shelf.paint (g, key, bounds, std::forward<Draw> (draw));
    }

private:
    PictureShelf<FaceKey> shelf { 256 };
};
