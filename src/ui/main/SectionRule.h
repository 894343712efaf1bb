#pragma once

// Which of the main column's four collapsible sections are open, and the rule
// that keeps the column fitting: opening a section that does not fit beside the
// open ones leaves it as the only open section. Closing one never closes another.
// Pure functions; any thread.
enum class ColumnSection
{
    siren,   // the siren panel with the sample pads
    equaliser,
    delayReverb,   // the delay and reverb panels side by side
    crossover,
};

struct ColumnSections
{
    bool siren = false, equaliser = false, delayReverb = false, crossover = false;

    bool& operator[] (ColumnSection section) noexcept;
    bool operator[] (ColumnSection section) const noexcept;
    bool operator== (const ColumnSections& other) const noexcept;

private:
    template <typename Sections>
    static auto& pick (Sections& sections, ColumnSection section) noexcept;
};

// The pixels the fit test counts for the sections as they are (siren 240 / 40,
// equaliser 220 / 32, delay and reverb 200 / 32, crossover 152 / 52, open /
// collapsed): fixed figures, not the heights the layout gives them.
int sectionHeightsForFit (const ColumnSections& sections) noexcept;

// The sections after `section` became `expanded`, in a main component
// `mainHeight` pixels high, of which all but 432 are left for the sections.
ColumnSections sectionsAfterToggle (ColumnSections sections, ColumnSection section, bool expanded, int mainHeight) noexcept;
