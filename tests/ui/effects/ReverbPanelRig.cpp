/*
 * Sets up a reverb, a panel built on it and scripted dialogs for each test, and gives the tests
 * ways to judge the engine behind the panel. A test moves controls or answers dialogs, then
 * compares two snapshots from engineState() or checks ranges and rendered sound with
 * expectEngineSane(). The reverb has to outlive the panel, which sets the order in SetUp() and
 * TearDown(). Preset files are placed in the folder the panel itself uses.
 */
#include "ui/effects/ReverbPanelRig.h"

#include "platform/AppFolders.h"
#include "engine/SpringReverbFixture.h"

#include <cmath>

void ReverbPanelTest::SetUp()
{
    LookTest::SetUp();
    reverb = test::makeReverb();
    panel = std::make_unique<ReverbPanel> (*reverb);
    // The panel takes ownership below; the raw pointer is kept first because `scripted` is null
    // after the move.
    auto scripted = std::make_unique<ScriptedPresetDialogs>();
    dialogs = scripted.get();
    panel->presetDialogs = std::move (scripted);
}

void ReverbPanelTest::TearDown()
{
    // Also destroys the dialogs the panel owns, so `dialogs` must not be used after this.
    panel.reset();
    reverb.reset();
    LookTest::TearDown();
}

bool ReverbPanelTest::EngineState::operator== (const EngineState& o) const
{
    // NaN counts as equal to NaN here, so an unchanged NaN field doesn't read as a change;
    // otherwise the match is exact, with no tolerance.
    const auto same = [] (float a, float b) { return a == b || (std::isnan (a) && std::isnan (b)); };
    return same (room, o.room) && same (damp, o.damp) && same (wet, o.wet) && same (width, o.width)
           && same (dispersion, o.dispersion) && same (cutoff, o.cutoff) && same (resonance, o.resonance)
           && same (storedCutoff, o.storedCutoff) && enabled == o.enabled && send1 == o.send1 && send2 == o.send2
           && bandLow == o.bandLow && bandMid == o.bandMid && bandTop == o.bandTop && freeze == o.freeze
           && filterOn == o.filterOn && filterHighPass == o.filterHighPass;
}

ReverbPanelTest::EngineState ReverbPanelTest::engineState() const
{
    const auto& f = reverb->outputFilter;
    // Filled by position: eight floats, then nine flags, in the order EngineState declares them.
    // Two neighbours of one type swapped would still compile.
    return { reverb->roomSize.load(), reverb->damping.load(), reverb->wetLevel.load(), reverb->width.load(),
             reverb->dispersion.load(), f.targetCutoff.load(), f.targetResonance.load(), f.cutoff,
             reverb->enabled.load(), reverb->send1.load(), reverb->send2.load(), reverb->bandLow.load(),
             reverb->bandMid.load(), reverb->bandTop.load(), reverb->freeze.load(), f.enabled.load(),
             f.highPass.load() };
}

void ReverbPanelTest::expectEngineSane()
{
    const auto inRange = [] (float v, float lo, float hi) { return std::isfinite (v) && v >= lo && v <= hi; };
    EXPECT_TRUE (inRange (reverb->roomSize, 0.0f, 1.0f)) << reverb->roomSize.load();
    EXPECT_TRUE (inRange (reverb->damping, 0.0f, 1.0f)) << reverb->damping.load();
    EXPECT_TRUE (inRange (reverb->wetLevel, 0.0f, 1.0f)) << reverb->wetLevel.load();
    EXPECT_TRUE (inRange (reverb->width, 0.0f, 1.0f)) << reverb->width.load();
    EXPECT_TRUE (inRange (reverb->dispersion, 0.0f, ReverbPanel::maxDispersion)) << reverb->dispersion.load();
    EXPECT_TRUE (inRange (reverb->outputFilter.cutoff, DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz));
    EXPECT_TRUE (inRange (reverb->outputFilter.resonance, DeckFilter::minResonance, DeckFilter::maxResonance));
    for (auto* knob : { panel->decayKnob.get(), panel->dampKnob.get(), panel->wetKnob.get(), panel->widthKnob.get(),
                        panel->chirpKnob.get(), panel->filterKnob.get(), panel->qKnob.get() })
        EXPECT_TRUE (std::isfinite (knob->getSlider().getValue()));
    const auto wet = test::render (*reverb, test::whiteNoise (0.5f, test::oneSecond));
    EXPECT_TRUE (test::allFinite (wet));
}

juce::File ReverbPanelTest::presetFile (const juce::String& name)
{
    // getChildFile() only builds a path, so the folder must exist before a test writes there; the
    // file itself is not created.
    getPresetFolder().createDirectory();
    return getPresetFolder().getChildFile (name + ".twverb");
}

juce::File ReverbPanelTest::writePreset (const juce::String& name, const juce::String& text)
{
    const auto file = presetFile (name);
    file.replaceWithText (text);
    return file;
}
