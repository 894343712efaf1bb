// A control that keeps its picture (keepPictureOf) inside a section that folds
// (the control put at no size) and opens again (put back at its own size): the
// picture made before the fold, or painted ahead at the open place while
// folded, is what the open shows, unless something asked for a repaint
// meanwhile; a control with children draws again, since a child's repaint does
// not reach a parent without size.
#include "ui/look/BuildAhead.h"
#include "ui/look/KeptPictures.h"

#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Fills itself with the colour it holds and counts its paints.
struct KeptSwatch final : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (colour);
    }

    void show (juce::Colour c)
    {
        colour = c;
        repaint();
    }

    juce::Colour colour { 0xff2040a0 };
    int paints = 0;
};

const juce::Rectangle<int> swatchOpenPlace { 10, 10, 40, 30 };

struct FoldingSection
{
    FoldingSection()
    {
        section.setSize (60, 50);
        section.addAndMakeVisible (swatch);
        swatch.setBounds (swatchOpenPlace);
        keepPictureOf (swatch);
    }

    // What the window shows of the section, the swatch through its kept picture.
    juce::Image shown()
    {
        juce::Image picture (juce::Image::ARGB, section.getWidth(), section.getHeight(), true);
        juce::Graphics g (picture);
        section.paintEntireComponent (g, true);
        return picture;
    }

    juce::Component section;
    KeptSwatch swatch;
};

struct PictureFoldCase
{
    const char* what;
    bool withChild;
    bool paintedAhead;   // painted at its open place while folded
    std::function<void (KeptSwatch&)> whileFolded;
    bool drawsAgainOnOpen;
};
}   // namespace

TEST (KeptPictureFold, AnOpenShowsThePictureKeptUnlessSomethingChangedMeanwhile)
{
    const auto nothing = [] (KeptSwatch&) {};
    const auto recolour = [] (KeptSwatch& swatch) { swatch.show (juce::Colour (0xffc08020)); };
    const std::vector<PictureFoldCase> cases {
        { "folded and opened", false, false, nothing, false },
        { "painted ahead while folded, then opened", false, true, nothing, false },
        { "recoloured while folded", false, false, recolour, true },
        { "recoloured while folded, painted ahead, then opened", false, true, recolour, false },
        { "a control with a child", true, false, nothing, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FoldingSection s;
        juce::Component child;
        if (c.withChild)
            s.swatch.addAndMakeVisible (child);
        s.shown();

        s.swatch.setBounds ({});
        c.whileFolded (s.swatch);
        if (c.paintedAhead)
        {
            ASSERT_TRUE (BuildAhead::paintAtOpenPlace (s.swatch, swatchOpenPlace));
        }
        EXPECT_TRUE (s.swatch.getBounds().isEmpty());
        const auto paintsBeforeOpen = s.swatch.paints;
        s.swatch.setBounds (swatchOpenPlace);
        const auto shown = s.shown();
        EXPECT_EQ (s.swatch.paints - paintsBeforeOpen, c.drawsAgainOnOpen ? 1 : 0);

        // What the window shows is what the swatch holds now.
        const auto centre = swatchOpenPlace.getCentre();
        EXPECT_EQ (shown.getPixelAt (centre.x, centre.y).getARGB(), s.swatch.colour.getARGB());
    }
}

// A repaint at an unchanged size still draws the picture again, and a paint
// ahead at the open place draws a picture the open then only copies.
TEST (KeptPictureFold, ARepaintAtTheSameSizeDrawsAgain)
{
    FoldingSection s;
    s.shown();
    const auto paints = s.swatch.paints;
    s.swatch.show (juce::Colours::green);
    const auto shown = s.shown();
    EXPECT_EQ (s.swatch.paints, paints + 1);
    EXPECT_EQ (shown.getPixelAt (swatchOpenPlace.getCentreX(), swatchOpenPlace.getCentreY()).getARGB(), juce::Colours::green.getARGB());
    s.shown();
    EXPECT_EQ (s.swatch.paints, paints + 1);
}
