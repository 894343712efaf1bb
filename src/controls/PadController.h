#pragma once

#include "controls/ControlListeners.h"
#include "controls/PadLoader.h"
#include "engine/SamplePadBank.h"

#include <juce_core/juce_core.h>

// The eight sample pads without a window: triggers, loads, clears and each
// pad's level from every source (the decks' pad buttons, the pad panel, the
// compact player's pads and menu, a mapped control, a key), the pad file read
// at start (in the background: pads fill in as they are read) and written
// after every load or clear. Files are decoded by the pad loader; every view
// of the pads' names and levels listens (whether a pad plays is the bank's,
// which views read on the frame clock). Failures are silent.
//
// Message thread only. The loader decodes on its own thread; its results come
// back on the message thread and never once the controller is gone.
class PadController
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        // A pad was loaded, failed to load, was emptied or took a new level:
        // every view shows the bank again. Message thread; from inside the
        // controller's own calls and the loader's results.
        virtual void padsChanged() = 0;
    };

    // Works on `bank`, which outlives it.
    explicit PadController (SamplePadBank& bank);

    // With nobody listening the pads still load, clear and save.
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // Pad 0..7 restarts when loaded; the bank ignores an empty pad and any other number.
    void trigger (int pad);
    // An existing file decoded into the pad, then every view told and the pad
    // file written. A folder, a path that names nothing or a pad outside 0..7 is
    // ignored; a file that exists but does not decode still tells the views and
    // rewrites the pad file.
    void loadFile (int pad, const juce::File& file);
    // The pad emptied, the views told and the pad file written.
    void clear (int pad);
    // CLEAR ALL: every pad emptied, the views told and the pad file written once.
    void clearAll();
    // Pad 0..7's own level (0..1; a value that is not a number changes
    // nothing), the views told.
    void setVolume (int pad, float volume);
    // Every pad emptied behind these controls (the reset): the views told.
    void engineChanged() { changed(); }

    // What the pads hold, as their views show it; an empty pad (or another
    // number) reads not loaded, "---", no path, the default level.
    bool loaded (int pad) const noexcept;
    juce::String name (int pad) const;
    juce::String path (int pad) const;
    float volume (int pad) const noexcept;
    // The pad sounds now (the bank's, read on the frame clock); any pad does.
    bool playing (int pad) const noexcept;
    bool anyPlaying() const noexcept { return bank.isAnyPadPlaying(); }

    // Every pad the pad file names starts loading; each tells the views as it
    // comes in. A save asked for meanwhile waits for the last of them, so a pad
    // not yet read cannot drop out of the pad file.
    void loadAtStart();
    // Writes the pad file now, or once the start-up loads have ended.
    void save();

    static bool isPadIndex (int pad) noexcept { return pad >= 0 && pad < SamplePadBank::numPads; }

    // Decodes pad files in the background for the decks, the pad panel and the
    // pad file; the pad panel borrows it.
    PadLoader loader;

private:
    void changed();

    SamplePadBank& bank;
    ControlListeners<Listener> listeners;
    // Start-up pad loads not yet ended, and a save asked for meanwhile.
    int startUpPadLoads = 0;
    bool padSaveWaiting = false;

    JUCE_DECLARE_NON_COPYABLE (PadController)
};
