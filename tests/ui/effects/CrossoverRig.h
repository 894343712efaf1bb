#pragma once

#include "engine/BandCrossover.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/look/LookProbe.h"

#include <memory>
#include <utility>
#include <vector>
#include <string>

// A crossover panel, 700 x 140, on a crossover of its own, in the dark theme
// with our look-and-feel. Message thread.
class CrossoverPanelTest : public test::LookTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The engine's kill or solo flags of the four bands as "0110" (SUB first).
    std::string engineKills() const;
    std::string engineSolos() const;
    // The same read from the panel's KILL, SOLO and collapsed kill buttons.
    std::string killButtons() const;
    std::string soloButtons() const;
    std::string chipButtons() const;

    std::unique_ptr<BandCrossover> crossover;
    std::unique_ptr<CrossoverControls> controls;
    std::unique_ptr<CrossoverPanel> panel;
    // What the controls told the main echo of the splits: (split, Hz applied).
    std::vector<std::pair<int, float>> splitsFollowed;
};
