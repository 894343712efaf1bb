/*
 * Holds two groups of widgets in fixed states, shows each on the real display and compares the
 * capture with a stored picture. The controls gallery is complete once constructed. The waveform
 * group also needs its thumbnail loaded and its colour analysis finished before it is shown. Both
 * end in looksAsStored, which takes the display turn, captures and retries. Positions and sizes
 * are part of the stored pictures, so moving a widget here changes the outcome.
 */
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/DeckThumbnail.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/LookProbe.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/look/VUMeter.h"
#include "ui/look/WaveformDisplay.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The shared painters on one panel: frame with title and stripe, expand sign,
// the lever switch both ways, lamps, a recessed slot and meter bars.
struct PainterPanel final : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        paintPanelFrame (g, *this, { "ECHO", true, false, 0xffe08040, true });
        paintExpandIndicator (g, *this, { "ECHO", true, false, 0xffe08040, true });
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (12, 34);
            paintMsSyncSwitch (g, 110.0f, 40.0f, false);
            // setOrigin adds to the origin already set, so this lever starts at (12 + 120, 34) =
            // (132, 34). The saved state then puts the origin back, and the lamps, slot and bars
            // below use the panel's own coordinates.
            g.setOrigin (120, 0);
            paintMsSyncSwitch (g, 110.0f, 40.0f, true);
        }
        paintSwitchLamp (g, 30.0f, 100.0f, 6.0f, true);
        paintSwitchLamp (g, 60.0f, 100.0f, 6.0f, false);
        paintRecessedSlot (g, { 90.0f, 90.0f, 60.0f, 20.0f }, 2.0f, 1.5f);
        paintMeterBar (g, { 170.0f, 88.0f, 10.0f, 24.0f }, juce::Colour (0xff3cb43cu));
        paintMeterBar (g, { 190.0f, 88.0f, 10.0f, 24.0f }, juce::Colour (0xffdd3030u));
    }
};

// Every control in its fixed state, on the darkest palette colour.
struct ControlsGallery final : juce::Component
{
    std::unique_ptr<KnobComponent> arcKnob = makeKnob ("DRIVE", 0.0, 1.0, 0.7);
    std::unique_ptr<KnobComponent> dotsKnob = makeKnob ("FREQ", 20.0, 20000.0, 2500.0, "Hz");
    VUMeter meter;
    PainterPanel painters;
    GlyphButton glyphs[6];
    VintageSwitch leverOff, leverOn;
    PresetArrow previous { true }, next { false };
    twh::StepArrowButton up { false }, down { true };

    ControlsGallery()
    {
        dotsKnob->setDotsStyle (0);
        for (auto* c : std::initializer_list<juce::Component*> { arcKnob.get(), dotsKnob.get(), &meter, &painters, &leverOff,
                                                                 &leverOn, &previous, &next, &up, &down })
            addAndMakeVisible (*c);
        for (int i = 0; i < 6; ++i)
        {
            glyphs[i].setGlyph (i);
            addAndMakeVisible (glyphs[i]);
        }
        glyphs[5].setGlyphColour (juce::Colour (0xffcf4418u));
        leverOn.setToggleState (true, juce::dontSendNotification);
        meter.setLevels (1.0f, 0.1f);
        // Setting the size calls resized() at once, and that is what places the children, so it
        // comes after they are set up.
        setSize (520, 260);
    }

    void resized() override
    {
        arcKnob->setBounds (10, 10, 60, 100);
        dotsKnob->setBounds (80, 10, 60, 100);
        meter.setBounds (150, 10, 40, 200);
        painters.setBounds (200, 10, 240, 130);
        // Cells are 40 wide at a pitch of 44, leaving gaps of 4: the sixth starts at 10 + 5 * 44 =
        // 230 and ends at 270.
        for (int i = 0; i < 6; ++i)
            glyphs[i].setBounds (10 + i * 44, 220, 40, 30);
        leverOff.setBounds (200, 150, 70, 22);
        leverOn.setBounds (280, 150, 70, 22);
        previous.setBounds (200, 185, 28, 22);
        next.setBounds (232, 185, 28, 22);
        up.setBounds (280, 185, 28, 22);
        down.setBounds (312, 185, 28, 22);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (Palette::getColour (Palette::bg))); }
};

// Other tests show windows on the same display at the same time, so the gallery
// waits for its turn, sits at the right edge, and a shot another window covered
// is taken again.
::testing::AssertionResult looksAsStored (juce::Component& gallery, int y, const juce::String& reference)
{
    // Held until the function returns, so the turn covers all the attempts and the removal of the
    // window after each.
    test::DisplayTurn turn;
    // The right edge stays at 1910 whatever the width: a gallery 520 wide starts at 1390, one 660
    // wide at 1250.
    const auto x = 1910 - gallery.getWidth();
    // Starting as a failure lets the loop run, and this message is what the test reports if no
    // attempt gives a valid image.
    auto result = ::testing::AssertionFailure() << "no screenshot was taken";
    // Stops at the first match. A mismatch is retried like an invalid shot, so a real difference
    // is reported only after the third attempt.
    for (int attempt = 0; attempt < 3 && ! result; ++attempt)
    {
        const auto shot = test::captureFromDisplay (gallery, x, y);
        if (shot.isValid())
            result = test::matchesReference (shot, reference);
        gallery.removeFromDesktop();
    }
    return result;
}

// The widgets as the program shows them: drawn through its look-and-feel.
using WidgetGallery = test::LookTest;
}   // namespace

TEST_F (WidgetGallery, ControlsLookAsStored)
{
    TWH_REQUIRE_DISPLAY();
    ControlsGallery gallery;
    EXPECT_TRUE (looksAsStored (gallery, 10, "ui/look/references/widgets-controls.png"));
}

TEST_F (WidgetGallery, WaveformsLookAsStored)
{
    TWH_REQUIRE_DISPLAY();
    // Bass, then middle, then treble, so all three band colours show.
    auto audio = test::toneFile (80.0, 12.0, 0.7f);
    // The shorter tones must hold at least as many samples as are copied from them: 4.0 is a third
    // of 12.0. The last copy runs to the end of the buffer, so a remainder from the division is
    // overwritten too.
    const auto third = audio.getNumSamples() / 3;
    const auto mid = test::toneFile (1200.0, 4.0, 0.4f);
    const auto high = test::toneFile (9000.0, 4.0, 0.25f);
    for (int ch = 0; ch < 2; ++ch)
    {
        audio.copyFrom (ch, third, mid, ch, 0, third);
        audio.copyFrom (ch, 2 * third, high, ch, 0, audio.getNumSamples() - 2 * third);
    }
    // Declared before the thumbnail and the waveforms, which refer to its player, so it is
    // destroyed after them.
    test::Deck deck;
    ASSERT_TRUE (deck.player.loadFile (test::writeWavFile ("gallery.wav", audio)));
    DeckThumbnail thumbnail (deck.player);
    thumbnail.showPlayerFile();
    // The thumbnail fills in while messages run; capturing earlier could store a partly drawn
    // waveform.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return thumbnail.get().isFullyLoaded(); }, 10000));

    struct Waveforms final : juce::Component
    {
        // The first two share one thumbnail and player, and only the first is given an analysis
        // and a wheel turn below. The other two have no source at all.
        WaveformDisplay analysed, plain, empty, radio;
        Waveforms (juce::AudioThumbnail& t, AudioFilePlayer& p) : analysed (&t, &p), plain (&t, &p), empty (nullptr, nullptr),
                                                                  radio (nullptr, nullptr)
        {
            for (auto* c : { &analysed, &plain, &empty, &radio })
                addAndMakeVisible (*c);
            // Blanks only: the ticker scrolls every frame, blanks look the same at any offset.
            radio.setRadioInfo (true, "Tarn Wick Radio", "", "          ", "Tarn Wick");
            setSize (660, 320);
        }
        void resized() override
        {
            analysed.setBounds (10, 10, 320, 140);
            plain.setBounds (340, 10, 310, 140);
            empty.setBounds (10, 170, 320, 140);
            radio.setBounds (340, 170, 310, 140);
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    } waveforms (thumbnail.get(), deck.player);

    waveforms.analysed.startColourAnalysis (deck.player.getCurrentPath(), deck.player.getFormatManager());
    waveforms.analysed.mouseWheelMove (test::mouseAt (waveforms.analysed, {}), { 0.0f, -1.0f, false, false, false });
    // The analysis is only started above, so the shot has to wait for its result.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return waveforms.analysed.hasAnalysis(); }, 10000));
    EXPECT_TRUE (looksAsStored (waveforms, 300, "ui/look/references/widgets-waveforms.png"));
}
