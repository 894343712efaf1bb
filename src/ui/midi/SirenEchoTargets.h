#pragma once

class MidiMapper;
class SirenPanel;

// The siren echo strip's targets: "siren_echo_time", "siren_echo_fb",
// "siren_echo_inf" and "siren_echo_sync", in that order. They move the strip
// in the siren panel (built before the targets and outliving the mapper),
// whose own handlers write the siren's echo; while the strip is absent they do
// nothing and read 0.
// Message thread; the targets' setters and getters too.
void registerSirenEchoTargets (MidiMapper& mapper, SirenPanel& panel);
