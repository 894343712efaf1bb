/*
 * Builds one panel of button, toggle, slider, combo box and label variants and checks it against a
 * stored picture in themes 0 and 5. The constructor lays everything out at fixed coordinates; the
 * helpers create a control, hand it to an owning array and show it on the panel. Component IDs,
 * texts and states set the variants apart. Some sliders are adjusted afterwards by index, so the
 * order in which they are added matters.
 */
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/LookProbe.h"

namespace
{
using Gallery = test::LookTest;

// One of every face the look-and-feel draws, toggled and not, laid out in a grid.
class LookGallery final : public juce::Component
{
public:
    LookGallery()
    {
        struct ButtonSpec
        {
            const char* text;
            const char* id;
            bool toggled;
        };
        const ButtonSpec specs[] = {
            { "LOOP", "", false },
            { "LOOP", "", true },
            { "KILL", "", true },
            { "SOLO", "", false },
            { "PLAY", "", true },
            { "STOP", "", false },
            { "NEXT", "", false },
            { "RESTART", "", true },
            { "REC", "header", true },
            { "RADIO ON", "header", false },
            { "PLAY", "plainDialog", false },
            { "OK", "plainDialog", true },
            { "A", "samplePad", false },
            { "G", "", false },
            { "SIREN", "", false },
            { "REWIND", "", false },
            { "REWIND", "", true },
            { "DUB IT", "", false },
            { "DUB IT", "", true },
            { "1", "xover_kill_1", true },
            { "TRIG", "siren_trigger", false },
            { "HOLD", "siren_hold", true },
            { "S1", "siren_slot1", false },
            { "SET S2", "siren_slot2", true },
            { "B", "preset_screen", true },
            { "DELAY", "", false },
            { "TRIGGER", "", false },
            { "unknown", "", false },
        };
        int i = 0;
        for (const auto& s : specs)
        {
            auto* b = buttons.add (new juce::TextButton (s.text));
            b->setComponentID (s.id);
            b->setClickingTogglesState (true);
            b->setToggleState (s.toggled, juce::dontSendNotification);
            // Seven to a row: entry 8 lands in column 1 of row 1, at (100, 50). The 28 entries
            // fill four rows ending at y 160; a fifth row would start at 170 and overlap the
            // toggles at 175.
            b->setBounds (10 + (i % 7) * 90, 10 + (i / 7) * 40, 80, 30);
            addAndMakeVisible (b);
            ++i;
        }
        addToggle ("MONO", false, { 10, 175, 100, 20 });
        addToggle ("STEREO", true, { 110, 175, 100, 20 });

        addSlider ("", juce::Slider::LinearVertical, 0.7, { 650, 10, 30, 180 });
        addSlider ("padVolSliderPlaying", juce::Slider::LinearVertical, 0.5, { 690, 10, 30, 180 }).setRange (0, 1);
        // Widening the range keeps the value at 0.2 but moves the thumb from 20% to 60% of its
        // travel.
        addSlider ("", juce::Slider::LinearVertical, 0.2, { 730, 10, 30, 180 }).setRange (-1, 1);
        addSlider ("", juce::Slider::LinearHorizontal, 0.6, { 10, 205, 300, 30 });
        addSlider ("xoverFader", juce::Slider::LinearHorizontal, 0.3, { 320, 205, 300, 30 });
        const char* knobIds[] = { "", "dots", "filtLP", "filtHP", "noring", "xover_trim_2" };
        int k = 0;
        for (auto* id : knobIds)
            addSlider (id, juce::Slider::RotaryHorizontalVerticalDrag, 0.35, { 10 + 70 * k++, 245, 64, 64 });
        // The five faders hold indices 0 to 4 and the knobs 5 to 10 in the order of knobIds: the
        // last is xover_trim_2, 6 is dots and 5 the one with no ID. Adding a slider earlier shifts
        // these.
        sliders.getLast()->setEnabled (false);
        // The range has to widen first: within 0 to 1, -0.4 would be clamped to 0.
        sliders[6]->setRange (-1, 1);
        sliders[6]->setValue (-0.4);
        sliders[5]->setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000u));

        addCombo ("", { 440, 250, 120, 24 });
        addCombo ("preset_screen", { 570, 250, 120, 24 });
        addCombo ("line_screen", { 440, 285, 120, 24 });
        label.setText ("LABEL", juce::dontSendNotification);
        label.setBounds (570, 285, 120, 24);
        addAndMakeVisible (label);
        setSize (780, 320);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (Palette::getColour (Palette::bg))); }

private:
    void addToggle (const char* text, bool on, juce::Rectangle<int> bounds)
    {
        auto* t = toggles.add (new juce::ToggleButton (text));
        t->setToggleState (on, juce::dontSendNotification);
        t->setBounds (bounds);
        addAndMakeVisible (t);
    }

    juce::Slider& addSlider (const char* id, juce::Slider::SliderStyle style, double value, juce::Rectangle<int> bounds)
    {
        auto* s = sliders.add (new juce::Slider (style, juce::Slider::NoTextBox));
        s->setComponentID (id);
        // Set before the value, which is clamped to the range in force.
        s->setRange (0, 1);
        s->setValue (value, juce::dontSendNotification);
        s->setBounds (bounds);
        addAndMakeVisible (s);
        return *s;
    }

    void addCombo (const char* id, juce::Rectangle<int> bounds)
    {
        auto* c = combos.add (new juce::ComboBox());
        c->setComponentID (id);
        // Item IDs start at 1 because a ComboBox uses 0 for no selection.
        c->addItem ("PRESET 1", 1);
        c->setSelectedId (1, juce::dontSendNotification);
        c->setBounds (bounds);
        addAndMakeVisible (c);
    }

    // Components do not own their children, so these arrays do; a child removes itself from the
    // panel when it is deleted.
    juce::OwnedArray<juce::TextButton> buttons;
    juce::OwnedArray<juce::ToggleButton> toggles;
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::ComboBox> combos;
    juce::Label label;
};
}   // namespace

TEST_F (Gallery, MatchesTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // Comes before the gallery is built, so both construction and painting see this theme's
        // colours.
        applyTheme (theme);
        const test::DisplayTurn turn;
        LookGallery gallery;
        const auto reference = "ui/look/references/gallery-theme" + juce::String (theme) + ".png";
        EXPECT_TRUE (test::showsAsReference (gallery, reference));
    }
}
