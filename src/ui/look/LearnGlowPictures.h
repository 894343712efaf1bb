#pragma once

#include "ui/look/OpaqueCopy.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// A control's picture while a learn mode waits, for a glow that pulses on a
// control that stands still. Every learn glow's opacity is the shared pulse
// times a constant, and a pixel's colour follows opacity smoothly (linearly
// under one ring, nearly so where rings overlap), so the control is drawn at
// the faintest, the middle and the brightest pulse; a frame of the pulse is
// then the two nearest pictures mixed at the pulse of the moment, only where
// they differ, and copied, without drawing the control again. What the control
// shows apart from its glow is kept until forget(), until the learn state or
// the theme changes, or until its size or the pixel scale does. A control
// that changes again before its pictures have served twice (one that moves
// every frame) is painted live instead, until it holds still for one paint.
// Message thread only.
class PulsingPicture
{
public:
    // Paints `owner` with its children into `g` (in the owner's coordinates)
    // at the pulse learnPulse() gives now.
    void paint (juce::Graphics& g, juce::Component& owner);
    // What the control shows has changed: the next paint draws it again.
    void forget() noexcept;
    void release();
    // For a component that never glows (a label beside the controls): one
    // picture, drawn outside any ScopedDrawingLimit, as it costs what a live
    // paint costs.
    void standStill() noexcept { still = true; }

    // While one lives, paints draw the pictures of at most `count` controls
    // and paint the others live, which costs a third: entering a learn mode
    // repaints every glowing control at once, and their pictures are then
    // drawn over the next ticks instead of all in that one turn.
    struct ScopedDrawingLimit
    {
        explicit ScopedDrawingLimit (int count) noexcept : left (drawsLeft, count) {}
        juce::ScopedValueSetter<int> left;
    };

private:
    // What the two pictures depend on beyond the control itself.
    struct Look
    {
        bool midiLearn = false, keyAssign = false, glows = false, glowsAsSlider = false;
        const juce::Component* waiting = nullptr;
        juce::uint64 appearance = 0;
        float scale = 0.0f;

        bool operator== (const Look& o) const
        {
            return midiLearn == o.midiLearn && keyAssign == o.keyAssign && glows == o.glows
                   && glowsAsSlider == o.glowsAsSlider && waiting == o.waiting && appearance == o.appearance
                   && scale == o.scale;
        }
        bool operator!= (const Look& o) const { return ! (*this == o); }
    };
    static Look lookOf (juce::Component& owner, float scale, bool still);
    void draw (juce::Component& owner, juce::Rectangle<int> pixels, float scale);
    void findSpans (const juce::Image::BitmapData& faint, const juce::Image::BitmapData& middle,
                    const juce::Image::BitmapData& bright);
    void mixAt (float pulse);

    // The pulses the pictures are drawn at: learnPulse()'s range and its middle.
    static constexpr float drawnPulses[] = { 0.1f, 0.45f, 0.8f };
    static constexpr int pictures = 3;
    // A pixel the glow touches: where, and its premultiplied value at each drawn pulse.
    struct Touched
    {
        std::uint16_t x, y;
        std::uint32_t at[pictures];
    };
    std::vector<Touched> touched;
    // Where the pictures are not transparent, row by row: a tick copies the
    // opaque stretches, blends the others and skips the rest.
    std::vector<opaqueCopy::Span> spans;
    juce::Image mixed;
    Look drawnLook;
    bool drawn = false, still = false;
    int mixedAt = -1;                                              // which pictures the mixed one is between, and how far, in 256ths
    juce::uint64 changes = 0, paintedLiveAt = ~(juce::uint64) 0;   // forget() calls; the count at the last live paint
    int shown = 0, shownBeforeChange = 2;                          // paints of the pictures now, and of the last ones
    static inline int drawsLeft = -1;                              // under a ScopedDrawingLimit; -1 without
};

// Keeps pulsing pictures of the glowing controls of one face while a learn
// mode waits, so that a learn tick copies them instead of drawing them. It is
// the face's cached image: the face owns it and paints through it as it would
// without it, and every repaint asked for within the face passes it. A
// control that anything repaints over (itself, a child, a parent, a
// neighbour) is drawn again at its next paint; what the tick repaints for the
// glows alone, and what a panel repaints beside its controls, leave the
// pictures as they are. Message thread only.
class LearnGlowKeeper final : public juce::CachedComponentImage
{
public:
    explicit LearnGlowKeeper (juce::Component& face);
    ~LearnGlowKeeper() override;

    // The keeper of `face`, put on it when it has none; null when the face
    // keeps a picture of another kind.
    static LearnGlowKeeper* on (juce::Component& face);
    // Takes the keeper and every picture it put on a control off `face`: they
    // paint live again. Does nothing when `face` has no keeper.
    static void takeOff (juce::Component& face);

    // Keeps a picture of `control`, shown at `area` of the face, from its
    // next paint. A control that keeps a picture of another kind is left as
    // it is. The pictures hold the control alone, not what lies beneath it:
    // the playing decks' waveforms and meters repaint beneath and beside the
    // glows every frame.
    void keep (juce::Component& control, juce::Rectangle<int> area);
    // Keeps a picture of `label`, shown at `area` of the face beside the
    // glowing controls, where a tick repaints it though it stands still.
    void keepStill (juce::Component& label, juce::Rectangle<int> area);
    // Repaints `area` of the face for the glows there: the pictures stay.
    void repaintGlows (juce::Rectangle<int> area);

    // While one lives, the repaints asked for within a face show what a panel
    // draws beneath or beside its controls (a clock's text, a meter under a
    // transparent button, a lamp's halo), never a control's own look, which
    // asks for its own repaint: the kept pictures stay.
    struct ScopedRepaintBesideControls
    {
        ScopedRepaintBesideControls() noexcept { ++depth; }
        ~ScopedRepaintBesideControls() { --depth; }
        JUCE_DECLARE_NON_COPYABLE (ScopedRepaintBesideControls)
    };

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

private:
    struct Kept
    {
        juce::Component::SafePointer<juce::Component> control;
        juce::Rectangle<int> area;
    };
    void keepPicture (juce::Component& control, juce::Rectangle<int> area, bool still);
    void forgetWhere (const juce::Rectangle<int>* area);
    void takePicturesOff();

    juce::Component& face;
    std::unordered_map<juce::Component*, Kept> kept;
    bool glowsOnly = false;
    static inline int depth = 0;   // of ScopedRepaintBesideControls

    JUCE_DECLARE_NON_COPYABLE (LearnGlowKeeper)
};
