// What the reverb panel's controls do to the sound, rendered offline through
// the spring reverb they drive.

#include "ui/effects/ReverbPanelRig.h"

#include "engine/SpringReverbFixture.h"

namespace
{
constexpr int oneSecond = test::oneSecond;

// Level of the wet tail in the second after an impulse has had `afterSeconds` to decay.
float tailDb (SpringReverb& reverb, double afterSeconds)
{
    const auto start = (int) (afterSeconds * test::defaultRate);
    const auto wet = test::wetOf (reverb, test::impulse (start + oneSecond / 4, 0, 0.5f));
    return test::rmsDb (wet, -1, start, oneSecond / 4);
}
}   // namespace

TEST_F (ReverbPanelTest, FilterKnobAt330HzLowPassTakesTheTrebleOutOfTheWet)
{
    const auto tone = test::sine (4000.0, 0.05f, 2 * oneSecond);
    const auto open = test::toneDb (test::wetOf (*reverb, tone), 4000.0, test::defaultRate, 0, oneSecond, oneSecond);

    auto filtered = test::makeReverb();
    ReverbPanel filteredPanel (*filtered);
    filteredPanel.filterKnob->getSlider().setValue (-0.75, juce::sendNotificationSync);
    ASSERT_EQ (filteredPanel.cutoffLabel.getText(), "330 Hz LP");
    const auto low = test::toneDb (test::wetOf (*filtered, tone), 4000.0, test::defaultRate, 0, oneSecond, oneSecond);

    EXPECT_GT (open, -60.0f);
    EXPECT_LE (low, open - 20.0f);
}

// DECAY and DAMP reach the combs, not just their fields: the tail changes.
TEST_F (ReverbPanelTest, DecayAndDampReachTheTail)
{
    struct Case
    {
        const char* what;
        double decay, damp;
    };
    std::vector<float> tails;
    for (const auto c : { Case { "short", 0.1, 0.3 }, Case { "long", 1.0, 0.3 }, Case { "long and dark", 1.0, 1.0 } })
    {
        SCOPED_TRACE (c.what);
        auto r = test::makeReverb();
        ReverbPanel p (*r);
        p.decayKnob->getSlider().setValue (c.decay, juce::sendNotificationSync);
        p.dampKnob->getSlider().setValue (c.damp, juce::sendNotificationSync);
        tails.push_back (tailDb (*r, 1.5));
    }
    EXPECT_GT (tails[1], tails[0] + 20.0f);
    EXPECT_LT (tails[2], tails[1] - 3.0f);
}
