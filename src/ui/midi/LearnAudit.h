#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// One run of the learn audit, which checks learn by click against the target
// registry: registered ids no on-screen control resolves to, controls that
// resolve to ids nobody registered (a click on them assigns nothing),
// interactive controls that resolve to nothing, and ids several controls share.
// It walks a component tree, resolving every slider and button through the
// main component's learn resolution, then lays out the plain-text report.
// Message thread only; one object per run.
class LearnAudit
{
public:
    struct Report
    {
        juce::String text;   // lines joined with "\n"
        int menuOnly = 0;    // registered ids no control resolves to
        int deadIds = 0;     // resolved ids nobody registered
        int unmapped = 0;    // interactive controls without an id
    };

    // The id a control stands for (empty when none); the main component's
    // learn resolution.
    using Resolve = std::function<juce::String (juce::Component*)>;

    // `neverListed`: controls the audit passes over (the learn-mode buttons).
    LearnAudit (Resolve resolve, std::vector<const juce::Component*> neverListed);

    // Every descendant of `parent`, visible or not, in child order: each
    // slider and button is counted under the id it resolves to.
    void collect (const juce::Component& parent);

    // Sliders and buttons, of the framework's classes or derived from them.
    static bool isInteractive (const juce::Component& component);
    // Decorative or display parts whose missing id is no fault.
    static bool isSkippedId (const juce::String& componentId);
    // "Button \"KILL\"  id=xover_kill_0  @ 10 4 40 18"; "Slider" for a slider.
    static juce::String describe (const juce::Component& control);

    // One interactive control and the id it resolves to (empty when none).
    void addControl (const juce::Component& control, const juce::String& id);

    // The report for the registry's (id, display name) pairs, dated `now`.
    Report makeReport (const std::vector<std::pair<juce::String, juce::String>>& targets, juce::Time now) const;

private:
    Resolve resolve;
    std::vector<const juce::Component*> neverListed;
    juce::StringArray resolvedIds;               // without repeats, in the order met
    std::map<juce::String, int> controlCounts;   // controls per resolved id
    juce::StringArray unmappedControls;
};

// "TWH_MIDI_Audit.txt" in the user's desktop folder.
juce::File learnAuditReportFile();

// The report with CR LF line ends, written beside `file` and moved over it;
// a missing folder is made first. False when it could not be (a folder that
// cannot be made, a read-only folder, a folder in the file's place), in which
// case whatever was there stays.
bool writeLearnAuditReport (const juce::File& file, const juce::String& text);
