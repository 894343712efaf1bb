#pragma once

#include <juce_core/juce_core.h>

class AudioEngine;
class InputCaptureManager;

// Which capture devices the inputs are offered, and what a device offers
// before it is opened. With the main output on a JACK server the capture
// devices are that server's clients, and its own capture ports (the client
// "system") are taken unless another of its clients was chosen, so MIC and
// LINE capture from them without a choice.
// Message thread only: both may scan devices and, on JACK, ask the server.
namespace inputDeviceOffer
{
// The capture devices to offer: the capture manager's list, of the main
// device's type when that type has any (the manager keeps its own while it
// captures). On JACK, an engine whose device is not one of the server's gets
// the server's default capture device.
juce::StringArray offer (AudioEngine& engine);

// Has the capture devices listed from the main device's type from now on, as
// offer() does, when that type has any: the names a scan of that type found
// (InputDeviceScan) are then the capture manager's to open.
void followMainType (AudioEngine& engine);

// How many input channels `name` offers without capturing from it: the
// running device's count when it is that one; on JACK the client's capture
// ports (a client is made for the question and closed again); -1 for any other
// device, which tells only once opened (opening a sound card to ask could take
// it from whoever holds it).
int countInputChannels (InputCaptureManager& capture, const juce::String& name);
}   // namespace inputDeviceOffer
