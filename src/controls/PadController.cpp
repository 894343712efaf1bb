/*
 * Passes pad actions to the bank and the loader, tells the listeners, and saves the pad file after
 * loads and clears. A load ends later, so its telling and saving sit in the loader's callback.
 * While start-up loads are outstanding, a counter holds saves back, and the last load to end
 * writes the one that was asked for.
 */
#include "controls/PadController.h"

#include "controls/SamplePadsFile.h"

#include <cmath>
#include <utility>

PadController::PadController (SamplePadBank& padBank) : loader (padBank), bank (padBank) {}

void PadController::trigger (int pad) { bank.trigger (pad); }

void PadController::loadFile (int pad, const juce::File& file)
{
    if (! isPadIndex (pad) || file == juce::File() || ! file.existsAsFile())
        return;
    // The loader calls back only while it, and so this controller, is alive.
    loader.load (pad, file, [this] (PadLoader::Outcome outcome) {
        // A newer request has taken the pad and this one installed nothing, so there is nothing to
        // show or save.
        if (outcome == PadLoader::Outcome::superseded)
            return;
        changed();
        save();
    });
}

void PadController::clear (int pad)
{
    bank.clearPad (pad);
    changed();
    save();
}

void PadController::clearAll()
{
    // Clears through the bank rather than clear(), which would tell the views and write the file
    // once per pad.
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
        bank.clearPad (pad);
    changed();
    save();
}

void PadController::setVolume (int pad, float volume)
{
    if (! isPadIndex (pad) || ! std::isfinite (volume))
        return;
    bank.setPadVolume (pad, volume);
    changed();
}

bool PadController::loaded (int pad) const noexcept { return isPadIndex (pad) && bank.pads[(size_t) pad].loaded.load(); }

juce::String PadController::name (int pad) const
{
    return loaded (pad) ? bank.pads[(size_t) pad].name : juce::String ("---");
}

juce::String PadController::path (int pad) const { return loaded (pad) ? bank.pads[(size_t) pad].path : juce::String(); }

float PadController::volume (int pad) const noexcept
{
    return isPadIndex (pad) ? bank.pads[(size_t) pad].volume.load() : SamplePadBank::defaultVolume;
}

bool PadController::playing (int pad) const noexcept { return isPadIndex (pad) && bank.pads[(size_t) pad].playing.load(); }

void PadController::loadAtStart()
{
    const auto files = findSamplePadFiles (getSamplePadsFile());
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        if (files[(size_t) pad] == juce::File())
            continue;
        // Counted before the call, because the loader may call back before load() returns when it
        // cannot queue the job.
        ++startUpPadLoads;
        loader.load (pad, files[(size_t) pad], [this] (PadLoader::Outcome) {
            changed();
            // Every outcome counts down, failed and superseded too, or waiting saves would never
            // be written. With three loads the count goes 2, 1, 0, and only at 0 is the flag taken
            // and cleared.
            if (--startUpPadLoads == 0 && std::exchange (padSaveWaiting, false))
                save();
        });
    }
}

void PadController::save()
{
    if (startUpPadLoads > 0)
    {
        padSaveWaiting = true;
        return;
    }
    writeSamplePadsFile (bank);
}

void PadController::changed()
{
    listeners.tell ([] (Listener& l) { l.padsChanged(); });
}
