#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What an empty playlist shows: a dashed box with an arrow into a tray and
// "Drag & drop audio files here"; only the words when it is low, nothing when
// it is tiny. Clicks pass through it to the table and the panel.
// Message thread only.
class PlaylistDropZone final : public juce::Component
{
public:
    PlaylistDropZone();
    void paint (juce::Graphics& g) override;

private:
    juce::Font font;
};
