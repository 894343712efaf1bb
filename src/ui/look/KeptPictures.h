#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>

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

// Small pictures kept by what they depend on, for faces that many components
// share or that change far less often than they are painted. Holds at most
// `capacity` pictures (the least recently copied goes first) and drops them all
// when the theme or the pixel scale changes. `Key` must order (operator<) and
// must name everything a picture depends on, including where its drawing falls
// within a pixel: a picture is only ever copied at whole-pixel offsets.
template <typename Key>
class PictureShelf
{
public:
    explicit PictureShelf (size_t capacityToUse) : capacity (juce::jmax ((size_t) 1, capacityToUse)) {}

    // Copies the picture kept for `key` into `g` at `area`, first calling
    // draw (Graphics&) for it when none is kept. `draw` works in the same
    // coordinates as `g` and sees only `area`. Where `g` draws at another pixel
    // scale than the kept pictures, it draws straight into `g` instead.
    template <typename Draw>
    void paint (juce::Graphics& g, const Key& key, juce::Rectangle<int> area, Draw&& draw)
    {
        if (area.isEmpty())
            return;
        if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
            return draw (g);
        if (Palette::appearanceStamp() != stamp)
        {
            pictures.clear();
            stamp = Palette::appearanceStamp();
        }
        auto found = pictures.find (key);
        if (found == pictures.end() || found->second.picture.getBounds() != area.withZeroOrigin())
        {
            makeRoom();
            Kept kept { juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true), 0 };
            {
                juce::Graphics layer (kept.picture);
                layer.setOrigin (-area.getPosition());
                draw (layer);
            }
            found = pictures.insert_or_assign (key, std::move (kept)).first;
        }
        found->second.lastUse = ++uses;
        g.drawImageAt (found->second.picture, area.getX(), area.getY());
    }

    size_t size() const { return pictures.size(); }

private:
    struct Kept
    {
        juce::Image picture;
        std::uint64_t lastUse = 0;
    };

    void makeRoom()
    {
        if (pictures.size() < capacity)
            return;
        auto oldest = pictures.begin();
        for (auto i = pictures.begin(); i != pictures.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse)
                oldest = i;
        pictures.erase (oldest);
    }

    std::map<Key, Kept> pictures;
    size_t capacity;
    std::uint64_t uses = 0;
    juce::uint64 stamp = 0;
};
