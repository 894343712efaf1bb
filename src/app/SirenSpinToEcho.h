#pragma once

#include "controls/EchoStripControls.h"
#include "controls/SirenControls.h"

// SPIN from a controller throws the siren's echo: listens to the siren's
// controls for as long as it lives and hands SPIN to the echo's controls
// (both outlive it). Message thread only.
class SirenSpinToEcho final : private SirenControls::Listener
{
public:
    SirenSpinToEcho (SirenControls& sirenControls, EchoStripControls& echoControls) : siren (sirenControls), echo (echoControls)
    {
        siren.addListener (this);
    }
    ~SirenSpinToEcho() override { siren.removeListener (this); }

private:
    void sirenChanged (const SirenControls&) override {}
    void sirenSpin (bool on) override { echo.setSpin (on); }

    SirenControls& siren;
    EchoStripControls& echo;

    JUCE_DECLARE_NON_COPYABLE (SirenSpinToEcho)
};
