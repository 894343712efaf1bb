/*
 * Answers a mapping editor's dialogs from code instead of windows. A request is recorded and, if
 * it expects a reply, its callback waits in a slot until typeName(), answer() or choose() takes it
 * out and calls it. The editor is handed a Forwarder, which passes its requests on to the script
 * by reference, so the script has to outlive it.
 */
#pragma once

#include "ui/midi/MappingDialogs.h"

#include <memory>
#include <utility>
#include <vector>

// The mapping editor's questions and choosers answered by the test, one of
// each kind at a time, as a performer would.
class ScriptedMappingDialogs final : public MappingDialogs
{
public:
    int nameAsks = 0, clearAsks = 0;
    std::vector<juce::File> replaceAsks, exportSuggestions, importFolders, revealed;

    void askPresetName (std::function<void (bool, const juce::String&)> onResult) override
    {
        ++nameAsks;
        // A second request replaces a callback that is still waiting, without calling it.
        pendingName = std::move (onResult);
    }
    void askClearAll (std::function<void (bool)> onResult) override
    {
        ++clearAsks;
        pendingQuestion = std::move (onResult);
    }
    void askReplace (const juce::File& file, std::function<void (bool)> onResult) override
    {
        replaceAsks.push_back (file);
        // Shares its slot with askClearAll(), so answer() replies to whichever was asked last;
        // clearAsks and replaceAsks show which kind was asked.
        pendingQuestion = std::move (onResult);
    }
    void chooseExportFile (const juce::File& suggested, std::function<void (const juce::File&)> onChosen) override
    {
        exportSuggestions.push_back (suggested);
        pendingChooser = std::move (onChosen);
    }
    void chooseImportFile (const juce::File& folder, std::function<void (const juce::File&)> onChosen) override
    {
        importFolders.push_back (folder);
        // Export and import share one slot in the same way.
        pendingChooser = std::move (onChosen);
    }
    void reveal (const juce::File& file) override { revealed.push_back (file); }

    bool nameOpen() const { return pendingName != nullptr; }
    bool questionOpen() const { return pendingQuestion != nullptr; }
    bool chooserOpen() const { return pendingChooser != nullptr; }

    // The slot is emptied before the callback runs, so the callback may ask again without the new
    // request being wiped afterwards. Something must be waiting: calling an empty std::function
    // throws.
    void typeName (const juce::String& name, bool save = true) { std::exchange (pendingName, nullptr) (save, name); }
    void answer (bool yes) { std::exchange (pendingQuestion, nullptr) (yes); }
    // An empty File cancels.
    void choose (const juce::File& file) { std::exchange (pendingChooser, nullptr) (file); }

    // What an editor owns: it passes every call to a script the test keeps, so
    // the test can still answer after the editor is gone.
    struct Forwarder final : MappingDialogs
    {
        explicit Forwarder (ScriptedMappingDialogs& s) : script (s) {}
        void askPresetName (std::function<void (bool, const juce::String&)> f) override { script.askPresetName (std::move (f)); }
        void askClearAll (std::function<void (bool)> f) override { script.askClearAll (std::move (f)); }
        void askReplace (const juce::File& file, std::function<void (bool)> f) override { script.askReplace (file, std::move (f)); }
        void chooseExportFile (const juce::File& file, std::function<void (const juce::File&)> f) override
        {
            script.chooseExportFile (file, std::move (f));
        }
        void chooseImportFile (const juce::File& file, std::function<void (const juce::File&)> f) override
        {
            script.chooseImportFile (file, std::move (f));
        }
        void reveal (const juce::File& file) override { script.reveal (file); }
        ScriptedMappingDialogs& script;
    };
    // Each call makes a new object owned by the caller, and all of them feed this one script's
    // slots and counters.
    std::unique_ptr<MappingDialogs> forwarder() { return std::make_unique<Forwarder> (*this); }

private:
    std::function<void (bool, const juce::String&)> pendingName;
    std::function<void (bool)> pendingQuestion;
    std::function<void (const juce::File&)> pendingChooser;
};
