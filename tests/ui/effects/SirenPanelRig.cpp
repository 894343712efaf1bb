/*
 * Builds a siren panel on an engine that renders offline, plays it, and measures what comes out.
 * Each object is made from the ones before it: engine, controls, SPIN link, panel, then the mapper
 * whose targets act on the same controls. Input goes in through the panel's mouse handlers, a
 * button's click or a mapper target, and sound comes back from the engine as a buffer. Rendering
 * happens on the calling thread, so a test decides exactly how much time passes between two
 * gestures.
 */
#include "ui/effects/SirenPanelRig.h"

#include "midi/SirenEchoTargets.h"
#include "midi/SirenTargets.h"
#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "ui/look/WidgetTestSupport.h"

#include <cmath>

void SirenPanelTest::SetUp()
{
    LookTest::SetUp();
    engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    controls = std::make_unique<SirenControls> (engine->siren, engine->sirenDelaySend, engine->sirenReverbSend,
                                                [] { return juce::Time::getMillisecondCounter(); });
    echoControls = std::make_unique<EchoStripControls> (engine->sirenEcho);
    spinToEcho = std::make_unique<SirenSpinToEcho> (*controls, *echoControls);
    rebuildPanel();
}

// Takes everything down in the reverse order of its making, so nothing outlives what it was built
// from. GoogleTest destroys the fixture's members only after TearDown(), so without these resets
// the panel would still exist when the look is taken down.
void SirenPanelTest::TearDown()
{
    mapper.reset();
    panel.reset();
    spinToEcho.reset();
    echoControls.reset();
    controls.reset();
    engine.reset();
    LookTest::TearDown();
}

void SirenPanelTest::rebuildPanel()
{
    mapper.reset();
    panel.reset();
    // The old panel is already gone at this point. Assigning alone would build the new panel while
    // the old one still existed, and both would be attached to the same controls for a moment.
    panel = std::make_unique<SirenPanel> (*controls, *echoControls, *engine);
    mapper = std::make_unique<MidiMapper> (nullptr);
    registerSirenTargets (*mapper, *controls,
                          { "siren_trigger", "siren_pitch", "siren_rate", "siren_volume", "siren_mod_depth", "siren_tone",
                            "siren_decay", "siren_wobble", "siren_manual", "siren_bend", "siren_spin", "siren_delaysend",
                            "siren_reverbsend", "siren_sub", "siren_hold", "siren_retrig", "siren_glide", "siren_wob_rate",
                            "siren_dly_send", "siren_rvb_send", "siren_mod_pitch", "siren_mod_amp", "siren_wave_sine",
                            "siren_wave_tri", "siren_wave_saw", "siren_wave_pulse", "siren_lfo_sine", "siren_lfo_tri",
                            "siren_lfo_saw", "siren_lfo_pulse" });
    registerSirenEchoTargets (*mapper, *echoControls);
}

void SirenPanelTest::setId (const juce::String& id, float x)
{
    if (const auto* target = mapper->findTarget (id))
        target->setter (x);
}

float SirenPanelTest::idValue (const juce::String& id)
{
    const auto* target = mapper->findTarget (id);
    return target != nullptr ? target->getter() : 0.0f;
}

juce::AudioBuffer<float> SirenPanelTest::render (double seconds)
{
    // Rounds up to whole blocks, so the sound is never shorter than asked for: 0.01 s needs 480
    // samples at 48 kHz and gets the next multiple of the block size.
    const auto blocks = static_cast<int> (std::ceil (seconds * test::defaultRate / test::defaultBlock));
    return test::renderSource (*engine, blocks);
}

// Takes the last 65536 samples (about 1.37 s at 48 kHz), so in a longer sound the attack stays out
// of the measurement. Bins are about 0.73 Hz apart. lowHz must be at least one bin and highHz
// below half the sample rate, because the neighbours of the best bin are read too.
double SirenPanelTest::strongestFrequency (const juce::AudioBuffer<float>& buffer, double lowHz, double highHz)
{
    constexpr int order = 16, size = 1 << order;
    juce::dsp::FFT fft (order);
    // JUCE's frequency-only transform works in place and needs room for twice the FFT size. A
    // sound shorter than the window leaves zeros behind it.
    std::vector<float> data (2 * size, 0.0f);
    const auto n = juce::jmin (size, buffer.getNumSamples());
    for (int i = 0; i < n; ++i)
    {
        const auto hann = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) (n - 1));
        data[(size_t) i] = buffer.getSample (0, buffer.getNumSamples() - n + i) * hann;
    }
    fft.performFrequencyOnlyForwardTransform (data.data());
    const auto binHz = test::defaultRate / size;
    auto best = static_cast<int> (lowHz / binHz);
    for (auto bin = best; bin <= static_cast<int> (highHz / binHz); ++bin)
        if (data[(size_t) bin] > data[(size_t) best])
            best = bin;
    const auto a = data[(size_t) best - 1], b = data[(size_t) best], c = data[(size_t) best + 1];
    // Puts a parabola through the best bin and its neighbours and takes its top. With magnitudes
    // 1, 4, 3 the offset is 0.5 * -2 / -4 = 0.25 bins upwards. Silence gives 0 / 0, which the next
    // line turns into no offset.
    const auto offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return (best + (std::isfinite (offset) ? offset : 0.0)) * binHz;
}

void SirenPanelTest::press (juce::Component& button)
{
    panel->mouseDown (test::mouseAt (button, button.getLocalBounds().getCentre().toFloat()));
}

void SirenPanelTest::release (juce::Component& button)
{
    panel->mouseUp (test::mouseAt (button, button.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys()));
}

void SirenPanelTest::click (juce::Button& button)
{
    // triggerClick() only posts the click, so the messages have to run before the button has
    // acted.
    button.triggerClick();
    settleMessages();
}

void SirenPanelTest::settleMessages()
{
    ASSERT_TRUE (test::runPostedMessages());
}

namespace test
{
bool showInWindow (juce::Component& component, juce::Point<int> position)
{
    // Without a display no window is made at all, and the caller gets its false at once instead of
    // after the wait.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;
    component.setTopLeftPosition (position);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    component.toFront (false);
    return runMessageLoopUntil ([&] { return component.isShowing() && component.getPeer() != nullptr; }, 5000);
}
}   // namespace test
