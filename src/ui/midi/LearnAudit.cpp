/*
 * Checks which on-screen controls lead to a registered MIDI target and writes the mismatches as a
 * text report. collect walks a component tree, asks resolve for the id of each slider and button,
 * and files the control under resolved ids or unmapped controls. makeReport then compares those
 * results with the list of registered targets, so collect has to run first. Results add up across
 * calls: collecting the same tree twice doubles its counts and lists its unmapped controls twice.
 */
#include "ui/midi/LearnAudit.h"

#include "platform/FileReplace.h"

#include <algorithm>

namespace
{
// These ids only keep a control out of the unmapped list; one that resolves to a target is still
// counted.
const char* const skippedIds[] = { "dots", "noring", "valueLabel", "preset_screen", "line_screen", "dubSiren" };

void addSection (juce::StringArray& lines, const char* title, const juce::StringArray& entries)
{
    lines.add ({});
    lines.add (title);
    if (entries.isEmpty())
        lines.add ("   (none)");
    else
        lines.addArray (entries);
}
}   // namespace

LearnAudit::LearnAudit (Resolve resolveToUse, std::vector<const juce::Component*> neverListedToUse)
    : resolve (std::move (resolveToUse)), neverListed (std::move (neverListedToUse))
{
}

void LearnAudit::collect (const juce::Component& parent)
{
    // The parent itself is not examined, only what lies below it.
    for (auto* child : parent.getChildren())
    {
        if (isInteractive (*child) && std::find (neverListed.begin(), neverListed.end(), child) == neverListed.end())
            addControl (*child, resolve (child));
        // Runs for every child, including those that are not controls or are never listed, so
        // controls nested inside them are still found.
        collect (*child);
    }
}

bool LearnAudit::isInteractive (const juce::Component& component)
{
    // The casts also accept classes derived from Slider and Button.
    return dynamic_cast<const juce::Slider*> (&component) != nullptr
           || dynamic_cast<const juce::Button*> (&component) != nullptr;
}

bool LearnAudit::isSkippedId (const juce::String& componentId)
{
    for (const auto* skipped : skippedIds)
        if (componentId == skipped)
            return true;
    return false;
}

juce::String LearnAudit::describe (const juce::Component& control)
{
    juce::String text;
    if (const auto* button = dynamic_cast<const juce::Button*> (&control))
        text << "Button \"" << button->getButtonText() << "\"";
    else
        text << "Slider";
    if (control.getComponentID().isNotEmpty())
        text << "  id=" << control.getComponentID();
    // The bounds are relative to the control's parent, so a full line may read: Button "REV"
    // id=rev  @ 10 20 60 24.
    return text + "  @ " + control.getBounds().toString();
}

void LearnAudit::addControl (const juce::Component& control, const juce::String& id)
{
    if (id.isNotEmpty())
    {
        // The list holds each id once while the count rises with every control, which is how the
        // report can tell shared ids apart.
        resolvedIds.addIfNotAlreadyThere (id);
        ++controlCounts[id];
    }
    else if (! isSkippedId (control.getComponentID()))
        unmappedControls.add (describe (control));
}

LearnAudit::Report LearnAudit::makeReport (const std::vector<std::pair<juce::String, juce::String>>& targets,
                                           juce::Time now) const
{
    juce::StringArray registered, menuOnly, dead;
    std::map<juce::String, juce::String> names;
    for (const auto& [id, name] : targets)
    {
        registered.addIfNotAlreadyThere (id);
        // If an id is registered twice it is listed once, under the last name given.
        names[id] = name;
    }
    // Sorting ignores case, but the contains checks do not: "Loop" and "loop" count as two
    // different ids.
    registered.sort (true);
    for (const auto& id : registered)
        if (! resolvedIds.contains (id))
            menuOnly.add ("   " + id + "   (" + names[id] + ")");
    // Sorted as a copy, because this method is const and leaves the collected results as they
    // were.
    auto resolved = resolvedIds;
    resolved.sort (true);
    for (const auto& id : resolved)
        if (! registered.contains (id))
            dead.add ("   " + id);
    auto unmapped = unmappedControls;
    unmapped.sort (true);
    for (auto& line : unmapped)
        line = "   " + line;
    juce::StringArray shared;
    // One control per id is the normal case, so an id appears here from its second control on, for
    // example as "x2".
    for (const auto& [id, count] : controlCounts)
        if (count > 1)
            shared.add ("   " + id + "  x" + juce::String (count));

    juce::StringArray lines { "TARN WICK - MIDI Learn Audit", now.toString (true, true, true, false),
                              "Registered params: " + juce::String (registered.size())
                                  + "    Controls resolving to a param: " + juce::String (resolvedIds.size()) };
    addSection (lines, "== A. REGISTERED but NO on-screen control resolves to it (menu-only / orphaned) ==", menuOnly);
    addSection (lines, "== B. CONTROL resolves to an UNREGISTERED id (dead click - assigns nothing) ==", dead);
    addSection (lines, "== C. INTERACTIVE controls with NO param id (missing registration or stamp) ==", unmapped);
    addSection (lines, "== D. ids resolved from MORE THAN ONE control (informational) ==", shared);
    // The counts cover sections A to C; shared ids are informational and have no count in the
    // result.
    return { lines.joinIntoString ("\n"), menuOnly.size(), dead.size(), unmappedControls.size() };
}

juce::File learnAuditReportFile()
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("TWH_MIDI_Audit.txt");
}

// Returns false when the folder cannot be made, otherwise whatever the file replacement reports.
bool writeLearnAuditReport (const juce::File& file, const juce::String& text)
{
    // A home without a desktop folder (a plain window manager makes none) gets
    // one, so the report is where the menu and the alert say it is. Pairs
    // already CR LF stay as they are.
    if (file.getParentDirectory().createDirectory().failed())
        return false;
    // The pairs are reduced to a bare line feed first, because expanding directly would turn an
    // existing CR LF into CR CR LF.
    return replaceFileWithText (file, text.replace ("\r\n", "\n").replace ("\n", "\r\n"));
}
