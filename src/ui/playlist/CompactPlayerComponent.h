#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The compact player: deck 1 in a 470-pixel window, with an optional crossover
// kill and sample-pad section and an optional playlist. So far it holds the
// pieces the main window sizes itself by and its background colour.
// Message thread only.
class CompactPlayerComponent final : public juce::Component
{
public:
    static constexpr int width = 470;
    static constexpr int baseHeight = 278, padsSectionHeight = 117, playlistHeight = 240;
    static constexpr juce::uint32 defaultBackground = 0xff161616;

    // The background every compact player paints; read from the settings file by
    // the constructor, written there whenever the user chooses another.
    static inline juce::uint32 compactBg = defaultBackground;

    CompactPlayerComponent();

    bool crossoverPadsShown = true;
    bool playlistShown = true;

    // A notice (the radio's station switch) shown while the high-resolution
    // millisecond counter is below noticeUntil; written by the main component.
    juce::String noticeText;
    double noticeUntil = 0.0;

    // Told the new height after every change of the shown sections.
    std::function<void (int height)> onHeightChanged;

    // 278 plus the sections shown: 635 with everything.
    int getCompactHeight() const noexcept;
    void setSectionsShown (bool crossoverPads, bool playlist);

    // Stores the colour for every compact player and in the settings file.
    void setBackgroundColour (juce::uint32 argb);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactPlayerComponent)
};
