#pragma once

#include "app/PadLoader.h"
#include "engine/SamplePadBank.h"

#include <juce_core/juce_core.h>

// The eight sample pads without a window: triggers, loads and clears from the
// decks, the pad file read at start (in the background: pads fill in as they
// are read) and written after every load or clear. Files are decoded by the
// pad loader; whoever shows the pads' names listens. Failures are silent.
//
// Message thread only. The loader decodes on its own thread; its results come
// back on the message thread and never once the controller is gone.
class PadController
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        // A pad was loaded, failed to load or was emptied: every view shows the
        // bank again. Message thread; from inside the controller's own calls and
        // the loader's results.
        virtual void padsChanged() = 0;
    };

    // Works on `bank`, which outlives it.
    explicit PadController (SamplePadBank& bank);

    // Null: nobody hears (the pads still load, clear and save).
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    // Pad 0..7 restarts when loaded; the bank ignores an empty pad and any other number.
    void trigger (int pad);
    // An existing file decoded into the pad, then every view told and the pad
    // file written. A folder, a path that names nothing or a pad outside 0..7 is
    // ignored; a file that exists but does not decode still tells the views and
    // rewrites the pad file.
    void loadFile (int pad, const juce::File& file);
    // The pad emptied, the views told and the pad file written.
    void clear (int pad);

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
    Listener* listener = nullptr;
    // Start-up pad loads not yet ended, and a save asked for meanwhile.
    int startUpPadLoads = 0;
    bool padSaveWaiting = false;

    JUCE_DECLARE_NON_COPYABLE (PadController)
};
