#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

// The master equaliser sits on the mix: a band set on the engine's equaliser
// is heard on the output at whatever rate the device runs, and switching the
// equaliser off gives the plain mix back.
TEST (AudioEngineEqualiser, MasterBandsShapeTheOutputAtTheDeviceRate)
{
    struct Case
    {
        double rate;
        bool eqOn;
        float expectedDb;
    };
    for (const auto c : { Case { 48000.0, true, 12.0f }, Case { 44100.0, true, 12.0f }, Case { 96000.0, true, 12.0f },
                          Case { 48000.0, false, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, equaliser " << (c.eqOn ? "on" : "off"));
        auto engine = std::make_unique<test::TestEngine>();
        engine->masterEq.setBandFrequency (4, 1000.0f);
        engine->masterEq.setBandGain (4, 12.0f);
        engine->masterEq.enabled = c.eqOn;
        engine->prepareToPlay (test::defaultBlock, c.rate);   // the device start designs for its rate
        engine->deck1 = { 1000.0, 0.125f, 0.125f };

        const auto numBlocks = (int) c.rate / test::defaultBlock;
        const auto out = test::renderSource (*engine, numBlocks);
        const auto settled = out.getNumSamples() / 2;
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (test::toneDb (out, 1000.0, c.rate, ch, settled) - test::gainToDb (0.125f), c.expectedDb, 0.05f);
    }
}

TEST (AudioEngineEqualiser, GraphicAndParametricBandsBothReachTheOutput)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->masterEq.graphicMode = true;
    engine->masterEq.setBandGain (2, -6.0f);      // 120 Hz peak
    engine->masterEq.setGraphicGain (23, 6.0f);   // 4 kHz
    engine->deck1 = { 120.0, 0.1f, 0.1f };
    engine->deck2 = { 4000.0, 0.1f, 0.1f };

    const auto out = test::renderSource (*engine, 94);
    const auto settled = out.getNumSamples() / 2;
    EXPECT_NEAR (test::toneDb (out, 120.0, test::defaultRate, 0, settled) - test::gainToDb (0.1f), -6.0f, 0.1f);
    EXPECT_NEAR (test::toneDb (out, 4000.0, test::defaultRate, 1, settled) - test::gainToDb (0.1f), 6.0f, 0.1f);
}

// The siren joins the mix before the equaliser, so a band on the siren's pitch
// lifts it as it lifts the decks.
TEST (AudioEngineEqualiser, TheSirenIsEqualisedWithTheMix)
{
    float sirenDb[2] = {};
    for (const bool boosted : { false, true })
    {
        auto engine = std::make_unique<test::TestEngine>();
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->sirenEcho.enabled = false;
        engine->siren.mode = 0;   // a steady 400 Hz
        engine->siren.pitch = 400.0f;
        engine->siren.setTrigger (true);
        if (boosted)
        {
            engine->masterEq.setBandFrequency (4, 400.0f);
            engine->masterEq.setBandGain (4, 12.0f);
        }
        const auto out = test::renderSource (*engine, 94);
        sirenDb[boosted ? 1 : 0] = test::toneDb (out, 400.0, test::defaultRate, 0, out.getNumSamples() / 2);
    }
    EXPECT_GT (sirenDb[0], -20.0f);
    EXPECT_NEAR (sirenDb[1] - sirenDb[0], 12.0f, 0.1f);
}
