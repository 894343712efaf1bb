/*
 * Draws a black screen with two tile buttons and turns a click on either into one onChoice call.
 * The constructor wires the clicks and adds the tiles as children, resized places them from the
 * bottom edge up, and each tile paints its own frame and name.
 */
#include "app/WelcomeScreen.h"

namespace
{
// groupWidth must equal both tile widths plus the gap (188 + 40 + 112 = 340), or the pair is no
// longer centred.
constexpr int groupWidth = 340, bottomMargin = 118, gap = 40;
constexpr int fullWidth = 188, fullHeight = 158, compactWidth = 112, compactHeight = 94;
const juce::Colour accent (0xffff9800);
} // namespace

// One choice: a framed black tile with its name; the pictures come later.
class WelcomeScreen::ChoiceBtn final : public juce::Button
{
public:
    ChoiceBtn (const juce::String& name, float idleBorderAlpha) : juce::Button (name), idleAlpha (idleBorderAlpha) {}

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto area = getLocalBounds().toFloat();
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (accent.withAlpha (highlighted || down ? 0.7f : idleAlpha));
        // Inset by half a pixel so the one-pixel outline falls wholly inside the tile.
        g.drawRoundedRectangle (area.reduced (0.5f), 5.0f, 1.0f);
        // Pressed is tested before highlighted, so a tile that is both gets the full-strength
        // text.
        g.setColour (accent.withAlpha (down ? 1.0f : highlighted ? 0.95f : 0.82f));
        g.setFont (juce::Font ("Georgia", 14.0f, juce::Font::bold));
        g.drawFittedText (getName(), getLocalBounds().reduced (8).removeFromBottom (32),
                          juce::Justification::centred, 2, 0.85f);
    }

private:
    float idleAlpha;
};

WelcomeScreen::WelcomeScreen()
    : fullControl (std::make_unique<ChoiceBtn> ("FULL CONTROL", 0.32f)),
      compact (std::make_unique<ChoiceBtn> ("COMPACT PLAYER", 0.2f))
{
    setAlpha (0.0f);   // the main window fades it in
    // onChoice is looked up at click time, so it may be set or replaced after construction.
    fullControl->onClick = [this] {
        if (onChoice)
            onChoice (false);
    };
    compact->onClick = [this] {
        if (onChoice)
            onChoice (true);
    };
    addAndMakeVisible (*fullControl);
    addAndMakeVisible (*compact);
}

WelcomeScreen::~WelcomeScreen() = default;

juce::Button& WelcomeScreen::fullControlButton() noexcept { return *fullControl; }
juce::Button& WelcomeScreen::compactButton() noexcept { return *compact; }

void WelcomeScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void WelcomeScreen::resized()
{
    // Both stand on one line, 40 px apart, centred as one 340 px group.
    const auto x0 = (getWidth() - groupWidth) / 2;
    // In an 800 by 600 window x0 is 230 and bottom is 482: the full tile starts at (230, 324), the
    // compact one at (458, 388), ending at x 570.
    const auto bottom = getHeight() - bottomMargin;
    fullControl->setBounds (x0, bottom - fullHeight, fullWidth, fullHeight);
    compact->setBounds (x0 + fullWidth + gap, bottom - compactHeight, compactWidth, compactHeight);
}
