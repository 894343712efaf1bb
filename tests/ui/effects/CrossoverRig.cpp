/*
 * Builds the engine, controls and panel that the crossover tests share, takes them down in
 * reverse, and turns engine flags and button states into strings of '0' and '1' through one
 * helper, so that the two sides compare directly.
 */
#include "ui/effects/CrossoverRig.h"

namespace
{
template <typename Read>
std::string flags (Read&& read)
{
    std::string text;
    for (int band = 0; band < CrossoverPanel::numBands; ++band)
        text += read ((size_t) band) ? '1' : '0';
    return text;
}
}   // namespace

// The order matters: the controls are built on the crossover and the panel on the controls.
// splitsFollowed is not cleared here, so a test that calls this again keeps earlier entries.
void CrossoverPanelTest::SetUp()
{
    LookTest::SetUp();
    crossover = std::make_unique<BandCrossover>();
    controls = std::make_unique<CrossoverControls> (*crossover, [this] (int split, float hz) { splitsFollowed.emplace_back (split, hz); });
    panel = std::make_unique<CrossoverPanel> (*controls);
    panel->setSize (700, 140);
}

// Users go before what they use. Resetting an empty pointer does nothing, so a test may already
// have destroyed the panel.
void CrossoverPanelTest::TearDown()
{
    panel.reset();
    controls.reset();
    crossover.reset();
    LookTest::TearDown();
}

std::string CrossoverPanelTest::engineKills() const
{
    return flags ([this] (size_t b) { return crossover->bandKill[b].load(); });
}
std::string CrossoverPanelTest::engineSolos() const
{
    return flags ([this] (size_t b) { return crossover->bandSolo[b].load(); });
}

std::string CrossoverPanelTest::killButtons() const
{
    return flags ([this] (size_t b) { return panel->bands[b].killButton.getToggleState(); });
}

std::string CrossoverPanelTest::soloButtons() const
{
    return flags ([this] (size_t b) { return panel->bands[b].soloButton.getToggleState(); });
}

std::string CrossoverPanelTest::chipButtons() const
{
    return flags ([this] (size_t b) { return panel->collapsedKillButtons[b].getToggleState(); });
}
