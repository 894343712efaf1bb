#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <tuple>

// Pictures kept between paints, for faces that cost far more to draw than to
// copy and change far less often than they are shown.
// Message thread only.

// Keeps `component`'s whole picture (with its children) between paints, as
// the framework's buffering does, but also draws it again when the theme's
// colours change, and draws it live while a learn mode waits (its glow pulses).
// Replaces any picture-keeping the component had.
void keepPictureOf (juce::Component& component);

// One layer of a component's own paint kept as a picture of `area`: drawn
// again when the caller says what it shows has changed, or when the area or
// the pixel scale differs from last time; otherwise copied. Transparent where
// nothing was drawn.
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
        copyTo (g);
    }

    void forget() { picture = {}; }

private:
    bool needsDrawing (juce::Rectangle<int> area, float scale) const;
    void startDrawing (juce::Rectangle<int> area, float scale);
    void copyTo (juce::Graphics& g) const;

    juce::Image picture;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 1.0f;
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

    bool operator< (const FaceKey& other) const
    {
        return std::tie (w, h, colour, size, flags, text)
               < std::tie (other.w, other.h, other.colour, other.size, other.flags, other.text);
    }
};

// Faces many components share (a button's body in one state, a legend in one
// colour), each kept as a picture under a key that says all it shows: drawn
// once, then copied. Only the painted part of a face is kept and copied (a
// legend covers a fraction of its button). The face is drawn live where a copy
// would differ: at a fractional pixel scale, where it would blur an edge, and
// where the clip reaches past the component's bounds (a bloom or a long legend
// may reach out there). Holds at most `capacity` pictures, forgetting them all
// when full or when the theme's colours change.
class KeptFaces
{
public:
    // Copies the face kept under `key` into `g` over (0, 0, key.w, key.h),
    // first drawing it with draw (Graphics&) when it is not kept yet.
    template <typename Draw>
    void paint (juce::Graphics& g, const FaceKey& key, Draw&& draw)
    {
        if (! copiesExactly (g, key))
            return draw (g);
        const auto scale = (int) g.getInternalContext().getPhysicalPixelScaleFactor();
        auto& face = faceFor (key);
        if (face.scale != scale)
        {
            juce::Image whole (juce::Image::ARGB, key.w * scale, key.h * scale, true);
            {
                juce::Graphics layer (whole);
                layer.addTransform (juce::AffineTransform::scale ((float) scale));
                draw (layer);
            }
            keep (face, whole, scale);
        }
        copy (g, face);
    }

private:
    // The painted part of a face's picture, and where it lies in that picture.
    struct Face
    {
        juce::Image painted;
        juce::Point<int> origin;
        int scale = 0;   // 0: not drawn yet
    };

    static constexpr size_t capacity = 256;

    static bool copiesExactly (juce::Graphics& g, const FaceKey& key);
    static void keep (Face& face, const juce::Image& whole, int scale);
    static void copy (juce::Graphics& g, const Face& face);
    Face& faceFor (const FaceKey& key);

    std::map<FaceKey, Face> faces;
    juce::uint64 facesStamp = 0;
};
