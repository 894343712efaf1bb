// The siren panel keeps what does not move between frames as pictures (its
// surface per gate state, the scope's glass, every control's face). A kept
// picture that misses a change shows a stale panel: after each change, a panel
// that painted before must look exactly like its twin that paints only now.

#include "ui/effects/SirenPanelRig.h"

#include "ui/look/KeptPictures.h"
#include "ui/look/Palette.h"
#include "ui/look/WidgetTestSupport.h"

#include <functional>

namespace
{
struct Change
{
    const char* what;
    // True when it changes what both panels read (the voice, the palette).
    bool shared;
    std::function<void (SirenPanel&)> apply;
};

void setExpanded (SirenPanel& panel, bool expanded)
{
    panel.expanded = expanded;
    panel.resized();
}

}   // namespace

TEST_F (SirenPanelTest, KeptPicturesFollowEveryChangeOfWhatTheyShow)
{
    const Change changes[] {
        { "gate opens", true, [this] (SirenPanel&) { engine->siren.setTrigger (true); } },
        { "narrower", false, [] (SirenPanel& p) { p.setSize (700, 240); } },
        { "folds", false, [] (SirenPanel& p) { setExpanded (p, false); } },
        { "cream theme", true, [] (SirenPanel&) { applyTheme (5); } },
        { "amber rings", true, [] (SirenPanel&) { knobRingAmber = true; } },
        { "knob turned", false, [] (SirenPanel& p) { p.toneKnob->getSlider().setValue (0.95, juce::sendNotificationSync); } },
        { "saw chosen", false, [] (SirenPanel& p) { p.controls.selectWave (2, false); } },
        { "echo strip on SYNC", false, [] (SirenPanel& p) { p.echoStrip->controls.setSync (true); } },
        { "HOLD latched", false, [] (SirenPanel& p) { p.holdButton.setToggleState (true, juce::sendNotificationSync); } },
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        Palette::restoreInitialState();
        applyTheme (0);
        engine->siren.setTrigger (false);
        SirenPanel painted (*controls, *echoControls, *engine), fresh (*controls, *echoControls, *engine);
        for (auto* p : { &painted, &fresh })
        {
            p->stopTimer();
            p->setSize (1424, 240);
            setExpanded (*p, true);
        }
        test::paintToImage (painted);   // its pictures now hold the state before

        change.apply (painted);
        if (! change.shared)
            change.apply (fresh);
        EXPECT_EQ (test::differingPixels (test::paintToImage (painted), test::paintToImage (fresh)), 0);
    }
}

// A folded panel draws its open face ahead (hidden, folded back within the
// call): the open then copies those pictures, and they show what a panel that
// opens without them draws.
TEST_F (SirenPanelTest, AnOpenFaceDrawnAheadIsCopiedByTheOpenAndShowsWhatItWouldDraw)
{
    Palette::restoreInitialState();
    applyTheme (0);
    engine->siren.setTrigger (false);
    const juce::Rectangle<int> folded (0, 0, 1424, 40), open (0, 0, 1424, 240);
    SirenPanel ahead (*controls, *echoControls, *engine), fresh (*controls, *echoControls, *engine);
    for (auto* p : { &ahead, &fresh })
    {
        p->stopTimer();
        p->setVisible (true);
        p->setBounds (folded);
        setExpanded (*p, false);
    }
    const auto foldedFace = test::paintToImage (ahead);

    ahead.paintOpenFaceAhead (open);
    EXPECT_EQ (ahead.getBounds(), folded);
    EXPECT_FALSE (ahead.expanded);
    EXPECT_TRUE (ahead.isVisible());
    EXPECT_EQ (test::differingPixels (test::paintToImage (ahead), foldedFace), 0);

    for (auto* p : { &ahead, &fresh })
    {
        p->setBounds (open);
        setExpanded (*p, true);
    }
    const auto drawn = KeptLayer::picturesDrawn();
    const auto shown = test::paintToImage (ahead);
    EXPECT_EQ (KeptLayer::picturesDrawn(), drawn);
    EXPECT_EQ (test::differingPixels (shown, test::paintToImage (fresh)), 0);
}
