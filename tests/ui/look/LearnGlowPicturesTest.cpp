#include "ui/look/LookProbe.h"

#include "support/RepaintRecorder.h"
#include "ui/look/LearnGlowPictures.h"
#include "ui/look/LearnHighlight.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
using LearnGlowPictures = test::LookTest;

// A control of the program's look that counts how often it is drawn.
template <typename Control>
struct Counted final : Control
{
    using Control::Control;
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        Control::paint (g);
    }
};

struct Counter final : juce::Component
{
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colour (shade));
    }
    juce::uint32 shade = 0xff202020;
};

// An opaque backdrop, as a panel beneath a control is.
struct Backdrop final : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2a2622)); }
};

// A face holding one control (with a small child of its own) and a
// neighbour that overlaps its corner, shown through a recorder of repaints.
struct Face
{
    Backdrop face;
    std::unique_ptr<juce::Component> control;
    Counter child, neighbour;
    std::function<int()> controlPaints;
    std::unique_ptr<test::RepaintRecorder> window;

    explicit Face (int kind)
    {
        face.setSize (160, 110);
        if (kind == 0)
        {
            auto button = std::make_unique<Counted<juce::TextButton>> ("LOOP");
            controlPaints = [b = button.get()] { return b->paints; };
            control = std::move (button);
        }
        else
        {
            auto slider = std::make_unique<Counted<juce::Slider>>();
            slider->setSliderStyle (kind == 1 ? juce::Slider::RotaryHorizontalVerticalDrag : juce::Slider::LinearVertical);
            slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            controlPaints = [s = slider.get()] { return s->paints; };
            control = std::move (slider);
        }
        control->setBounds (30, 20, kind == 0 ? 70 : 56, kind == 2 ? 80 : 56);
        child.setBounds (2, 2, 6, 6);
        control->addAndMakeVisible (child);
        neighbour.setBounds (20, 12, 14, 14);
        face.addAndMakeVisible (*control);
        face.addAndMakeVisible (neighbour);
        window = std::make_unique<test::RepaintRecorder> (face);
    }

    void glowTick (LearnGlowKeeper* keeper)
    {
        if (keeper != nullptr)
            keeper->repaintGlows (control->getBounds());
        else
            face.repaint (control->getBounds());
    }
};

// Pixels of the two faces' windows that differ by more than the mixing's
// rounding: a glow drawn at the pulse and one mixed from pictures at 0 and 1
// part by a few levels where its two rings overlap.
int visibleDifferences (const Face& kept, const Face& live)
{
    return test::countDifferentPixels (kept.window->picture(), live.window->picture(), 4);
}

// One learn tick on both faces at the pulse of the moment, each painted: the
// kept one through its keeper, the live one drawing everything; returns the
// pixels that part them.
int tickBoth (Face& kept, Face& live, LearnGlowKeeper* keeper)
{
    kept.glowTick (keeper);
    live.glowTick (nullptr);
    kept.window->paintPending();
    live.window->paintPending();
    return visibleDifferences (kept, live);
}
}   // namespace

// Every frame of the pulse looks as the control drawn at that pulse looks,
// though the control is drawn only once at each end of the pulse.
TEST_F (LearnGlowPictures, AFrameOfThePulseLooksAsTheControlDrawnAtItWithoutDrawingIt)
{
    for (const auto kind : { 0, 1, 2 })
        for (const auto midi : { true, false })
        {
            SCOPED_TRACE (testing::Message() << "control " << kind << (midi ? " MIDI learn" : " key assign"));
            midiLearnModeOn = midi;
            keyAssignModeOn = ! midi;
            Face kept (kind), live (kind);
            auto* keeper = LearnGlowKeeper::on (kept.face);
            ASSERT_NE (keeper, nullptr);
            keeper->keep (*kept.control, kept.control->getBounds());
            int drawn = -1;
            juce::Image faintest, brightest;
            for (const auto pulse : { 0.1f, 0.27f, 0.45f, 0.63f, 0.8f, 0.45f })
            {
                SCOPED_TRACE (pulse);
                const ScopedLearnPulse at (pulse);
                EXPECT_EQ (tickBoth (kept, live, keeper), 0);
                if (drawn < 0)
                    drawn = kept.controlPaints();
                if (pulse == 0.1f)
                    faintest = kept.window->picture().createCopy();
                if (pulse == 0.8f)
                    brightest = kept.window->picture().createCopy();
            }
            EXPECT_EQ (kept.controlPaints(), drawn);
            // Sliders glow in MIDI learn only.
            if (kind == 0 || midi)
            {
                EXPECT_GT (test::countDifferentPixels (faintest, brightest, 4), 50);
            }
            midiLearnModeOn = keyAssignModeOn = false;
        }
}

// Whatever changes the control's look draws its pictures again: a repaint of
// the control, of its child, of its parent over it or of a neighbour over it,
// and the learn state or the theme changing under a tick that repaints the
// glows alone.
TEST_F (LearnGlowPictures, WhatChangesTheControlDrawsItsPicturesAgain)
{
    struct Case
    {
        const char* name;
        std::function<void (Face&)> change;   // run on both faces, before the tick
    };
    const Case cases[] = {
        { "the control repaints", [] (Face& f) { f.control->setColour (juce::TextButton::buttonColourId, juce::Colours::red); } },
        { "its child repaints", [] (Face& f) { f.child.shade = 0xff40c040; f.child.repaint(); } },
        { "its parent repaints over it", [] (Face& f) { f.child.shade = 0xffc04040; f.face.repaint (25, 15, 12, 12); } },
        { "a neighbour repaints over it", [] (Face& f) { f.child.shade = 0xff4040c0; f.neighbour.repaint(); } },
        { "key assign takes over", [] (Face&) { midiLearnModeOn = false; keyAssignModeOn = true; } },
        { "another control waits", [] (Face& f) { learnTargetControl = &f.neighbour; } },
        { "the theme changes", [] (Face&) { applyTheme (creamWhiteTheme); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        midiLearnModeOn = true;
        keyAssignModeOn = false;
        learnTargetControl = nullptr;
        applyTheme (0);
        Face kept (0), live (0);
        auto* keeper = LearnGlowKeeper::on (kept.face);
        keeper->keep (*kept.control, kept.control->getBounds());
        const ScopedLearnPulse at (0.6f);
        kept.glowTick (keeper);
        kept.window->paintPending();
        const auto drawn = kept.controlPaints();

        c.change (kept);
        c.change (live);
        EXPECT_EQ (tickBoth (kept, live, keeper), 0);
        EXPECT_GT (kept.controlPaints(), drawn);
        learnTargetControl = nullptr;
    }
}

// Out of learn the keeper comes off the face and its pictures off the
// controls, which paint live again.
TEST_F (LearnGlowPictures, TakenOffTheControlsPaintLive)
{
    midiLearnModeOn = true;
    Face kept (0);
    auto* keeper = LearnGlowKeeper::on (kept.face);
    keeper->keep (*kept.control, kept.control->getBounds());
    kept.glowTick (keeper);
    kept.window->paintPending();
    ASSERT_NE (kept.control->getCachedComponentImage(), nullptr);

    midiLearnModeOn = false;
    LearnGlowKeeper::takeOff (kept.face);
    EXPECT_EQ (kept.face.getCachedComponentImage(), nullptr);
    EXPECT_EQ (kept.control->getCachedComponentImage(), nullptr);
    const auto before = kept.controlPaints();
    kept.face.repaint();
    kept.window->paintPending();
    EXPECT_EQ (kept.controlPaints(), before + 1);
}

// Entering a learn mode repaints every glowing control at once: that first
// paint draws the pictures of a few of them and paints the others live, no
// costlier than a live paint of them all three times over; the following
// ticks draw the rest, every frame looking as the face painted live does,
// until no control is drawn at a tick any more.
TEST_F (LearnGlowPictures, EnteringALearnModeDrawsThePicturesOverSeveralTicks)
{
    struct Buttons
    {
        Backdrop face;
        std::vector<std::unique_ptr<Counted<juce::TextButton>>> buttons;
        std::unique_ptr<test::RepaintRecorder> window;

        Buttons()
        {
            face.setSize (760, 300);
            for (int i = 0; i < 80; ++i)
            {
                auto& b = *buttons.emplace_back (std::make_unique<Counted<juce::TextButton>> ("B" + juce::String (i)));
                b.setBounds (10 + (i % 10) * 74, 10 + (i / 10) * 34, 64, 28);
                face.addAndMakeVisible (b);
            }
            window = std::make_unique<test::RepaintRecorder> (face);
        }
        int paints() const
        {
            int n = 0;
            for (const auto& b : buttons)
                n += b->paints;
            return n;
        }
    };
    midiLearnModeOn = true;
    keyAssignModeOn = false;
    Buttons kept, live;
    auto* keeper = LearnGlowKeeper::on (kept.face);
    const auto tick = [&] (bool entering) {
        for (const auto& b : kept.buttons)
            keeper->keep (*b, b->getBounds());
        if (entering)
            kept.face.repaint();
        else
            for (const auto& b : kept.buttons)
                keeper->repaintGlows (b->getBounds());
        live.face.repaint();
        const auto before = kept.paints();
        kept.window->paintPending();
        live.window->paintPending();
        return kept.paints() - before;
    };
    // Mixed pictures part from a live paint by a few levels where rings overlap.
    const ScopedLearnPulse at (0.3f);
    const auto buttons = (int) kept.buttons.size();
    EXPECT_LE (tick (true), 2 * buttons) << "the first paint drew every picture";
    int ticks = 0;
    while (ticks < 20 && tick (false) > 0)
    {
        ++ticks;
        ASSERT_EQ (test::countDifferentPixels (kept.window->picture(), live.window->picture(), 6), 0) << ticks;
    }
    EXPECT_LT (ticks, 20) << "some controls never stood on their pictures";
    EXPECT_EQ (test::countDifferentPixels (kept.window->picture(), live.window->picture(), 6), 0);
    LearnGlowKeeper::takeOff (kept.face);
    midiLearnModeOn = false;
}

// A label beside the glowing controls, which a tick repaints with them though
// it never glows, is drawn once into a picture, whatever the drawing limit,
// and every tick then shows it as a live paint does; a new text draws it again.
TEST_F (LearnGlowPictures, ALabelBesideTheControlsIsDrawnOnceAndShownAsItLooks)
{
    struct Labels
    {
        Backdrop face;
        Counted<juce::Label> name { {}, "VOL" }, readout { {}, "-3.5 dB" };
        std::unique_ptr<test::RepaintRecorder> window;

        Labels()
        {
            face.setSize (120, 60);
            name.setBounds (10, 8, 60, 18);
            readout.setBounds (10, 30, 90, 20);
            readout.setColour (juce::Label::backgroundColourId, juce::Colour (0x80103040));
            face.addAndMakeVisible (name);
            face.addAndMakeVisible (readout);
            window = std::make_unique<test::RepaintRecorder> (face);
        }
        int paints() const { return name.paints + readout.paints; }
    };
    for (const auto midi : { true, false })
    {
        SCOPED_TRACE (midi ? "MIDI learn" : "key assign");
        midiLearnModeOn = midi;
        keyAssignModeOn = ! midi;
        Labels kept, live;
        auto* keeper = LearnGlowKeeper::on (kept.face);
        const auto tick = [&] (float pulse) {
            const ScopedLearnPulse at (pulse);
            for (auto* label : { &kept.name, &kept.readout })
            {
                keeper->keepStill (*label, label->getBounds());
                keeper->repaintGlows (label->getBounds());
            }
            live.face.repaint();
            kept.window->paintPending();
            live.window->paintPending();
            return test::countDifferentPixels (kept.window->picture(), live.window->picture(), 2);
        };
        const auto before = kept.paints();
        {
            const PulsingPicture::ScopedDrawingLimit none (0);
            EXPECT_EQ (tick (0.3f), 0);
        }
        const auto drawn = kept.paints();
        EXPECT_EQ (drawn, before + 2);
        for (const auto pulse : { 0.1f, 0.45f, 0.8f, 0.6f })
            EXPECT_EQ (tick (pulse), 0) << pulse;
        EXPECT_EQ (kept.paints(), drawn);

        kept.readout.setText ("-4.0 dB", juce::dontSendNotification);
        live.readout.setText ("-4.0 dB", juce::dontSendNotification);
        EXPECT_EQ (tick (0.5f), 0);
        EXPECT_EQ (kept.paints(), drawn + 1);
    }
    midiLearnModeOn = keyAssignModeOn = false;
}
