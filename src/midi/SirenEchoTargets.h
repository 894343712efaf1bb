#pragma once

class EchoStripControls;
class MidiMapper;

// The siren echo's targets: "siren_echo_time", "siren_echo_fb",
// "siren_echo_inf" and "siren_echo_sync", in that order. Each calls the siren
// echo's controls (`controls`, which outlive the mapper's use of them), which
// write the echo and tell every view; they reach no component, so they work
// with or without the siren panel.
// Message thread; the targets' setters and getters too.
void registerSirenEchoTargets (MidiMapper& mapper, EchoStripControls& controls);
