#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The questions and file choosers of the mapping editor behind one small
// interface: the program shows real windows, tests answer them from
// a script. Every answer arrives later, on the message thread; callers guard
// their callbacks, since the editor may be gone by then.
// Message thread only.
class MappingDialogs
{
public:
    virtual ~MappingDialogs() = default;

    // "Save MIDI Preset": a name field holding "My Mapping", Save and Cancel.
    // onResult gets whether Save was pressed and the field's text.
    virtual void askPresetName (std::function<void (bool save, const juce::String& name)> onResult) = 0;

    // "Clear all MIDI mappings?", OK and Cancel; onResult gets true for OK.
    virtual void askClearAll (std::function<void (bool ok)> onResult) = 0;

    // "Replace existing file?" for `file`, Replace and Cancel; true for Replace.
    virtual void askReplace (const juce::File& file, std::function<void (bool replace)> onResult) = 0;

    // "Export MIDI Mapping" starting at `suggested`, warning before it overwrites
    // the file it shows; onChosen gets an empty File when cancelled.
    virtual void chooseExportFile (const juce::File& suggested, std::function<void (const juce::File&)> onChosen) = 0;

    // "Import MIDI Mapping" starting in `folder`; an empty File when cancelled.
    virtual void chooseImportFile (const juce::File& folder, std::function<void (const juce::File&)> onChosen) = 0;

    // Shows the file or folder in the system's file browser.
    virtual void reveal (const juce::File& file) = 0;

    // Real windows: the framework's boxes and the program's file dialog
    // (FileDialog), placed over `owner`, which owns this object.
    static std::unique_ptr<MappingDialogs> makeWindowed (juce::Component& owner);
};
