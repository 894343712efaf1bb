#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <utility>
#include <vector>

// The editor of the Custom colour theme: the thirteen palette colours as
// labelled swatches in four groups, six buttons that start the custom colours
// from a fixed theme, RESET and DONE. Every change switches the running program
// to the Custom theme at once; nothing is written here (the owner's onDone
// stores the result).
// Message thread only. A swatch click opens the framework's colour selector in
// a call-out box owned by the desktop; the panel listens to it while it is
// open, and when the panel goes first it stops listening and dismisses it, so
// a change message still queued never reaches a deleted panel.
class DrawStylePanel final : public juce::Component, public juce::ChangeListener
{
public:
    static constexpr int panelWidth = 520, panelHeight = 620;

    // One palette colour: the colour with its hex value, the caption under it.
    struct Swatch final : juce::Component
    {
        Swatch (const juce::String& caption, int index);
        ~Swatch() override = default;
        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        juce::String label;
        int paletteIndex = 0;
        std::function<void (int)> onClick;
    };

    DrawStylePanel (std::function<void()> coloursChanged, std::function<void()> done);
    ~DrawStylePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Change messages of the open colour selector; other broadcasters are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Opens the colour selector for palette colour `index` by its swatch
    // (closing one still open first).
    void showColourSelector (int index);
    // The custom colours become theme `theme`'s, and Custom is current.
    void startFromTheme (int theme);
    // The selector in the call-out still open, or nullptr.
    juce::ColourSelector* openSelector() const noexcept { return selector.getComponent(); }
    juce::CallOutBox* openCallOut() const noexcept { return callOut.getComponent(); }

    // After every colour change, start-from button and RESET.
    std::function<void()> onColoursChanged;
    // DONE.
    std::function<void()> onDone;
    juce::OwnedArray<Swatch> swatches;
    juce::OwnedArray<juce::TextButton> startButtons;
    // Each group's name and the index of its first swatch, in display order.
    std::vector<std::pair<juce::String, int>> groups;
    // Where paint() draws the group headings; rebuilt by every layout.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> groupHeadings;
    juce::TextButton resetButton { "RESET" }, doneButton { "DONE" };

private:
    void closeColourSelector();
    void coloursChanged();
    int layOutGroup (size_t group, int y, int width, int rowHeight);

    juce::Component::SafePointer<juce::CallOutBox> callOut;
    juce::Component::SafePointer<juce::ColourSelector> selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawStylePanel)
};

// The colour of the hex text over a swatch of `argb`: black over a colour whose
// perceived brightness is above one half, white otherwise.
juce::Colour swatchTextColour (juce::uint32 argb);
