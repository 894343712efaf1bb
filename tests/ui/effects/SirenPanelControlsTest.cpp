// The siren panel's knobs and buttons against the generator they write, and
// what the panel shows when it is built.

#include "ui/effects/SirenPanelRig.h"

#include "ui/look/WidgetTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
juce::String textOf (KnobComponent& knob) { return knob.valueLabel.getText(); }

// Sets a knob with a synchronous notification, from a different value first so
// that the handler always runs.
void turnFromAway (KnobComponent& knob, double value)
{
    // Picks the end of the range farther from the value. On a knob from 0 to 1, the value 0.75
    // starts from 0 and the value 0 starts from 1; in a tie the maximum is taken.
    auto& slider = knob.getSlider();
    const auto away = std::abs (value - slider.getMinimum()) > std::abs (value - slider.getMaximum()) ? slider.getMinimum()
                                                                                                      : slider.getMaximum();
    // A JUCE slider tells nobody when it is set to the value it already has, hence the silent move
    // first. The second call notifies synchronously, so the handler has run by the time this
    // returns and the caller can read the engine at once.
    slider.setValue (away, juce::dontSendNotification);
    slider.setValue (value, juce::sendNotificationSync);
}

// The result keeps the order of the buttons, so a single true stands at the number of the lit one:
// wave 2 gives false, false, true, false.
std::vector<bool> lit (const std::array<std::unique_ptr<SirenWaveButton>, 4>& buttons)
{
    std::vector<bool> result;
    for (const auto& b : buttons)
        result.push_back (b->selected);
    return result;
}
}   // namespace

TEST_F (SirenPanelTest, KnobsWriteTheVoiceAndShowTheirValues)
{
    auto& s = engine->siren;
    struct Case
    {
        KnobComponent* knob;
        double value;
        std::atomic<float>* field;
        // What the voice must hold afterwards. It differs from the knob's value where the knob
        // counts steps, where the value is rounded and where it is limited.
        float played;
        const char* text;
    };
    // The pitch and rate knobs count steps: pitch 6 plays 220 Hz and rate 5 plays 2 Hz. Depth is
    // rounded to whole semitones, so 12.4 becomes 12. Output is a gain shown in decibels: 20 *
    // log10 (0.75) is about -2.5. Some knobs show a word near an end of their range, such as DARK
    // or HOLD.
    const Case cases[] {
        { panel->pitchKnob.get(), 0, &s.pitch, 82.41f, "E2" },
        { panel->pitchKnob.get(), 6, &s.pitch, 220.0f, "A3" },
        { panel->pitchKnob.get(), 11, &s.pitch, 523.25f, "C5" },
        { panel->pitchKnob.get(), 40, &s.pitch, 523.25f, "C5" },   // set from code beyond the range: the top step
        { panel->modRateKnob.get(), 5, &s.modRate, 2.0f, "2.00 Hz" },
        { panel->modRateKnob.get(), 0, &s.modRate, 0.33f, "0.33 Hz" },
        { panel->modDepthKnob.get(), 0, &s.modDepth, 0.0f, "OFF" },
        { panel->modDepthKnob.get(), 36, &s.modDepth, 24.0f, "24 st" },   // capped at 24 though the voice takes 48
        { panel->modDepthKnob.get(), 12.4, &s.modDepth, 12.0f, "12 st" },
        { panel->toneKnob.get(), 0.05, &s.tone, 0.05f, "DARK" },
        { panel->toneKnob.get(), 0.5, &s.tone, 0.5f, "50%" },
        { panel->toneKnob.get(), 0.95, &s.tone, 0.95f, "BRIGHT" },
        { panel->glideKnob.get(), 0.004, &s.porta, 0.004f, "OFF" },
        { panel->glideKnob.get(), 0.25, &s.porta, 0.25f, "250 ms" },
        { panel->decayKnob.get(), 5, &s.decay, 5.0f, "HOLD" },
        { panel->decayKnob.get(), 0.01, &s.decay, 0.01f, "SHORT" },
        { panel->decayKnob.get(), 0.3, &s.decay, 0.3f, "300 ms" },
        { panel->wobRateKnob.get(), 12, &s.lfo2Rate, 12.0f, "12 Hz" },
        { panel->wobbleKnob.get(), 3, &s.lfo2Depth, 3.0f, "3.00 st" },
        { panel->outputKnob.get(), 0, &s.volume, 0.0f, "-inf" },
        { panel->outputKnob.get(), 0.75, &s.volume, 0.75f, "-2.5 dB" },
        { panel->outputKnob.get(), 1, &s.volume, 1.0f, "0.0 dB" },
        { panel->outputKnob.get(), -3, &s.volume, 0.0f, "-inf" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob->getComponentID() + " at " + juce::String (c.value));
        // Moving away first matters for neighbouring rows: pitch 11 and pitch 40 both end on the
        // top step, so the second would otherwise change nothing and its handler would not run.
        turnFromAway (*c.knob, c.value);
        EXPECT_FLOAT_EQ (c.field->load(), c.played);
        EXPECT_EQ (textOf (*c.knob), c.text);
    }
}

// Each step starts from a level no knob can send, so what the engine holds
// afterwards tells whether the step sent anything.
TEST_F (SirenPanelTest, SendKnobsReportEachChangeOnce)
{
    struct Case
    {
        KnobComponent* knob;
        std::atomic<float>* engineSend;
    };
    // Both sends go through the same steps, each paired with the engine field it writes.
    for (const auto& c : { Case { panel->delaySendKnob.get(), &engine->sirenDelaySend },
                           Case { panel->reverbSendKnob.get(), &engine->sirenReverbSend } })
    {
        SCOPED_TRACE (c.knob->getComponentID());
        std::vector<float> reported;
        auto& slider = c.knob->getSlider();
        // The second 0.3 is no change and must send nothing; 2.0 lies beyond the range and must
        // arrive as 1.0. Four steps therefore leave three reports.
        for (const auto v : { 0.3, 0.3, 0.6, 2.0 })
        {
            c.engineSend->store (-1.0f);
            slider.setValue (v, juce::sendNotificationSync);
            // A level still at -1 means nothing was sent. The engine then gets back the level the
            // knob stands at, so the marker does not remain as a real send.
            if (c.engineSend->load() >= 0.0f)
                reported.push_back (c.engineSend->load());
            else
                c.engineSend->store ((float) juce::jlimit (0.0, 1.0, v));
        }
        EXPECT_EQ (reported, (std::vector<float> { 0.3f, 0.6f, 1.0f }));
        EXPECT_FLOAT_EQ (c.engineSend->load(), 1.0f);
        EXPECT_EQ (textOf (*c.knob), "100%");
    }
}

TEST_F (SirenPanelTest, ControlsShowWhatPlaysOnceBuilt)
{
    // The start sound: 150 Hz, 0.35 Hz, 24 st, tone 0.35, output 0.75, sweep mode;
    // the sends are the engine's own (0.5 and 0).
    auto& s = engine->siren;
    // The voice keeps its exact 150 Hz although the knob can stand only on a step near it. Had
    // building the panel written the knob's value back, this would read about 139 Hz.
    EXPECT_FLOAT_EQ (s.pitch.load(), 150.0f);
    EXPECT_EQ (s.mode.load(), 2);
    EXPECT_EQ (s.lfoWave.load(), 0);
    EXPECT_TRUE (engine->sirenEcho.enabled.load());
    // The rate knob shows a step as well: the voice's 0.35 Hz appears as 0.33 Hz.
    const std::pair<KnobComponent*, const char*> shown[] {
        { panel->pitchKnob.get(), "C#3" },   // nearest step to 150 Hz (139 Hz)
        { panel->modRateKnob.get(), "0.33 Hz" },
        { panel->modDepthKnob.get(), "24 st" },
        { panel->toneKnob.get(), "35%" },
        { panel->outputKnob.get(), "-2.5 dB" },
        { panel->delaySendKnob.get(), "50%" },
        { panel->reverbSendKnob.get(), "0%" },
    };
    for (const auto& [knob, text] : shown)
        EXPECT_EQ (textOf (*knob), text) << knob->getComponentID();
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.5f) << "showing is not reporting";
    EXPECT_EQ (engine->sirenReverbSend.load(), 0.0f);
    // The lit position is the number of the wave, here the fourth button for wave 3.
    EXPECT_EQ (lit (panel->shapes.waveButtons), (std::vector<bool> { false, false, false, true }));
    EXPECT_EQ (lit (panel->shapes.lfoShapeButtons), (std::vector<bool> { true, false, false, false }));
    EXPECT_TRUE (panel->shapes.modPitchButton.getToggleState());
    EXPECT_FALSE (panel->shapes.modAmpButton.getToggleState());
    EXPECT_TRUE (panel->shapes.retriggerButton.getToggleState());
    EXPECT_TRUE (panel->presets.quickPresetButtons[0].getToggleState());
    EXPECT_EQ (panel->controls.currentFactoryPreset, 0);
    // The levels kept for the send toggles are separate from the sends themselves, which stand at
    // 0.5 and 0 here.
    EXPECT_EQ (panel->controls.savedDelaySend, 1.0);
    EXPECT_EQ (panel->controls.savedReverbSend, 0.75);
}

TEST_F (SirenPanelTest, KnobTextsStaySaneWhenTheVoiceHoldsNonsense)
{
    // Three different ways to be wrong: NaN fails every ordered comparison and so slips through a
    // plain clamp, 1e30 is finite but far out of range, and minus infinity lies below any minimum.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        auto& s = engine->siren;
        for (auto* field : { &s.porta, &s.decay, &s.lfo2Rate, &s.lfo2Depth, &s.volume })
            field->store (bad);
        engine->sirenDelaySend = bad;
        engine->sirenReverbSend = bad;
        // Comes after the stores, because the knobs take their positions from the engine while the
        // panel is being built.
        rebuildPanel();
        // The output knob is not in this list: at zero its proper text is "-inf", which the text
        // check below would reject.
        for (auto* knob : { panel->glideKnob.get(), panel->decayKnob.get(), panel->wobRateKnob.get(), panel->wobbleKnob.get(),
                            panel->delaySendKnob.get(), panel->reverbSendKnob.get() })
        {
            const auto v = knob->getSlider().getValue();
            EXPECT_TRUE (std::isfinite (v) && v >= knob->getSlider().getMinimum() && v <= knob->getSlider().getMaximum())
                << knob->getComponentID() << " " << v;
            EXPECT_FALSE (textOf (*knob).containsIgnoreCase ("nan") || textOf (*knob).containsIgnoreCase ("inf"))
                << knob->getComponentID() << " " << textOf (*knob);
        }
    }
}

TEST_F (SirenPanelTest, GlyphButtonsPickTheWaveAndTheSubOctave)
{
    auto& s = engine->siren;
    // SUB is wave 0 plus the sub-octave flag. The flag decides what is lit, so the button for wave
    // 0 stays dark although that wave is selected.
    panel->shapes.subButton->onClick();
    EXPECT_EQ (s.waveform.load(), 0);
    EXPECT_TRUE (s.subOn.load());
    EXPECT_TRUE (panel->shapes.subButton->selected);
    EXPECT_EQ (lit (panel->shapes.waveButtons), (std::vector<bool> { false, false, false, false })) << "SUB alone is lit";

    // Choosing a shape has to clear the flag as well as set the wave; otherwise SUB would stay lit
    // beside it.
    panel->shapes.waveButtons[2]->onClick();
    EXPECT_EQ (s.waveform.load(), 2);
    EXPECT_FALSE (s.subOn.load()) << "a shape button ends the sub-octave";
    EXPECT_FALSE (panel->shapes.subButton->selected);
    EXPECT_EQ (lit (panel->shapes.waveButtons), (std::vector<bool> { false, false, true, false }));

    panel->shapes.lfoShapeButtons[3]->onClick();
    EXPECT_EQ (s.lfoWave.load(), 3);
    EXPECT_EQ (lit (panel->shapes.lfoShapeButtons), (std::vector<bool> { false, false, false, true }));
}

// The target buttons share a radio group: clicking the unlit one leaves manual
// mode and wakes a sweep too slow or too shallow to hear; clicking the lit one
// changes nothing but the targets.
TEST_F (SirenPanelTest, TargetButtonsSetTheTargetsAndWakeTheSweep)
{
    struct Case
    {
        const char* name;
        bool ampLitBefore;
        bool clickAmp;
        // The target as the voice stores it: 1 for pitch, 4 for amplitude.
        int flags;
        bool leavesManual;
    };
    const Case cases[] {
        { "AMP while PITCH lit", false, true, 4, true },
        { "PITCH while AMP lit", true, false, 1, true },
        { "lit AMP", true, true, 4, false },
        { "lit PITCH", false, false, 1, true },
    };
    auto& s = engine->siren;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The two calls put the buttons in place; mode, rate and depth are then written straight
        // to the voice, so the row starts from exact values whatever the calls left there. Mode 1
        // is manual.
        panel->controls.setModTarget (c.ampLitBefore, true);
        panel->controls.setManual (true);
        s.mode = 1;
        s.modRate = 0.02f;
        s.modDepth = 0.5f;
        click (c.clickAmp ? panel->shapes.modAmpButton : panel->shapes.modPitchButton);

        EXPECT_EQ (s.modDestFlags.load(), c.flags);
        EXPECT_EQ (panel->shapes.modAmpButton.getToggleState(), c.clickAmp);
        EXPECT_EQ (panel->shapes.modPitchButton.getToggleState(), ! c.clickAmp);
        EXPECT_EQ (s.mode.load(), c.leavesManual ? 2 : 1);
        EXPECT_EQ (panel->shapes.manualButton.getToggleState(), ! c.leavesManual);
        // Waking raises the rate from 0.02 to 0.5 Hz and the depth from 0.5 to 12 semitones.
        EXPECT_FLOAT_EQ (s.modRate.load(), c.leavesManual ? 0.5f : 0.02f);
        EXPECT_FLOAT_EQ (s.modDepth.load(), c.leavesManual ? 12.0f : 0.5f);
        if (c.leavesManual)
        {
            // The knobs must follow the raised values, or they would show a sweep other than the
            // one playing.
            EXPECT_EQ (textOf (*panel->modRateKnob), "0.50 Hz");
            EXPECT_EQ (textOf (*panel->modDepthKnob), "12 st");
        }
    }
}

TEST_F (SirenPanelTest, ManualModeReturnsToTheSweepItLeft)
{
    auto& s = engine->siren;
    // Any mode other than 1 and 2 serves here: coming back to 5 proves that the mode was
    // remembered and not replaced by the plain sweep, which is 2.
    s.mode = 5;
    click (panel->shapes.manualButton);
    EXPECT_EQ (s.mode.load(), 1);
    EXPECT_EQ (panel->controls.modeBeforeManual, 5);
    click (panel->shapes.manualButton);
    EXPECT_EQ (s.mode.load(), 5);

    // Manual mode that came from elsewhere (a preset, a session) leaves to the plain sweep.
    panel->controls.modeBeforeManual = -1;
    s.mode = 1;
    // The button is lit silently to match mode 1. Without this the click would switch manual mode
    // on instead of leaving it.
    panel->shapes.manualButton.setToggleState (true, juce::dontSendNotification);
    click (panel->shapes.manualButton);
    EXPECT_EQ (s.mode.load(), 2);
    EXPECT_FALSE (panel->shapes.manualButton.getToggleState());
}

TEST_F (SirenPanelTest, HoldLatchesTheGateAndRetriggerFollowsItsButton)
{
    auto& s = engine->siren;
    // The latch and the voice's gate have to change together: the first click sets both, the
    // second clears both.
    click (panel->holdButton);
    EXPECT_TRUE (panel->controls.holdLatched);
    EXPECT_TRUE (s.trigger.load());
    click (panel->holdButton);
    EXPECT_FALSE (panel->controls.holdLatched);
    EXPECT_FALSE (s.trigger.load());

    // Retrigger is on in a newly built panel, so the first click turns it off.
    click (panel->shapes.retriggerButton);
    EXPECT_FALSE (s.lfoRetrig.load());
    click (panel->shapes.retriggerButton);
    EXPECT_TRUE (s.lfoRetrig.load());
}

// A send toggle switched off sends nothing and remembers its level; switched on
// it restores that level, even after the knob was turned down by hand.
TEST_F (SirenPanelTest, SendTogglesMuteAndRestoreTheLevelTheyKept)
{
    struct Case
    {
        juce::TextButton* toggle;
        KnobComponent* knob;
        std::atomic<float>* engineSend;
    };
    for (const auto& c : { Case { &panel->delaySendButton, panel->delaySendKnob.get(), &engine->sirenDelaySend },
                           Case { &panel->reverbSendButton, panel->reverbSendKnob.get(), &engine->sirenReverbSend } })
    {
        SCOPED_TRACE (c.toggle->getButtonText());
        // Sent while the toggle is about to be switched off, so 0.6 is the level it has to
        // remember.
        c.knob->getSlider().setValue (0.6, juce::sendNotificationSync);
        click (*c.toggle);
        EXPECT_FALSE (c.toggle->getToggleState());
        EXPECT_EQ (c.engineSend->load(), 0.0f);

        // Already there: nothing new is sent (the engine keeps a level no knob sends).
        c.engineSend->store (-1.0f);
        c.knob->getSlider().setValue (0.0, juce::sendNotificationSync);
        EXPECT_EQ (c.engineSend->load(), -1.0f);
        // The knob and its slider stand at 0 by now and the engine holds the marker, so 0.6 can
        // come only from the level the toggle kept.
        click (*c.toggle);
        EXPECT_FLOAT_EQ (c.engineSend->load(), 0.6f);
        EXPECT_EQ (textOf (*c.knob), "60%");
    }
}

TEST_F (SirenPanelTest, SetButtonsConfirmTheirSlot)
{
    std::vector<int> stored;
    panel->onSlotStored = [&] (int slot) { stored.push_back (slot); };
    juce::uint32 now = 1000;
    // The clock is read through a reference and stands still unless the test moves it, which makes
    // the end of the flash exact: 1000 + 1500 = 2500.
    panel->controls.millisecondClock = [&now] { return now; };
    click (panel->setSlotButtons[2]);
    EXPECT_EQ (stored, (std::vector<int> { 2 }));
    EXPECT_EQ (panel->controls.flashingSlot(), 2);
    EXPECT_EQ (panel->controls.flashUntil, 2500u);
    // The numbers just outside the slots 0 to 3. They must neither reach the callback nor disturb
    // the flash already running for slot 2.
    for (const auto outside : { -1, 4 })
        panel->controls.storeSlot (outside);
    EXPECT_EQ (stored, (std::vector<int> { 2 }));
    EXPECT_EQ (panel->controls.flashingSlot(), 2);
}
