#include "ui/playlist/CompactBackground.h"

#include "app/SettingsFile.h"

#include <array>

namespace
{
constexpr int customColourItem = 7;
// Selector moves come in dozens a second: the file is written once they rest.
constexpr double colourSaveRestMs = 500.0;

struct NamedBackground
{
    const char* name;
    juce::uint32 argb;
};
constexpr std::array<NamedBackground, 6> namedBackgrounds { { { "Dark Gray", CompactBackground::defaultColour },
                                                              { "Studio Blue", 0xff0a0f1a },
                                                              { "Carbon", 0xff0c0d0f },
                                                              { "Sunset Dub", 0xff120a14 },
                                                              { "Walnut Gold", 0xff0f0d0b },
                                                              { "Cream White", 0xfff4ecda } } };

// The custom colour selector, owned by its call-out. When the call-out
// closes, the colour it shows is the player's and a write still waiting for
// the moves to rest happens now.
class ColourSelectorBox final : public juce::ColourSelector
{
public:
    explicit ColourSelectorBox (CompactBackground& b)
        : juce::ColourSelector (showColourAtTop | showSliders | showColourspace), background (&b)
    {
    }

    ~ColourSelectorBox() override
    {
        if (auto* b = background.get())
        {
            removeChangeListener (b);
            b->selectorClosed (getCurrentColour().withAlpha (1.0f).getARGB());
        }
    }

private:
    juce::WeakReference<CompactBackground> background;
};
}   // namespace

CompactBackground::CompactBackground (juce::uint32& c, juce::Component& p, std::function<double()> clock)
    : colour (c), player (p), clockMs (std::move (clock))
{
    load();
}

CompactBackground::~CompactBackground()
{
    if (colourSelector != nullptr)
        colourSelector->removeChangeListener (this);
    // A colour still waiting for its quiet moment is stored now.
    if (saveDueMs > 0.0)
        save();
}

juce::PopupMenu CompactBackground::buildMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("PLAYER BACKGROUND");
    for (size_t i = 0; i < namedBackgrounds.size(); ++i)
        menu.addItem ((int) i + 1, namedBackgrounds[i].name, true, colour == namedBackgrounds[i].argb);
    menu.addSeparator();
    menu.addItem (customColourItem, "Custom...");
    return menu;
}

void CompactBackground::handleMenuResult (int result)
{
    if (result >= 1 && result <= (int) namedBackgrounds.size())
    {
        colour = namedBackgrounds[(size_t) result - 1].argb;
        save();
        player.repaint();
    }
    else if (result == customColourItem)
    {
        showCustomColourChooser();
    }
}

void CompactBackground::showMenu()
{
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                               [safe = juce::WeakReference<CompactBackground> (this)] (int result) {
                                   if (auto* b = safe.get())
                                       b->handleMenuResult (result);
                               });
}

void CompactBackground::showCustomColourChooser()
{
    auto selector = std::make_unique<ColourSelectorBox> (*this);
    selector->setCurrentColour (juce::Colour (colour), juce::dontSendNotification);
    selector->setSize (256, 300);
    selector->addChangeListener (this);
    colourSelector = selector.get();
    juce::CallOutBox::launchAsynchronously (std::move (selector), player.getScreenBounds(), nullptr);
}

// Each move shows at once; the file waits until the moves rest (the timer
// writes it then), or until the selector closes or the player goes.
void CompactBackground::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*> (source);
    if (selector == nullptr)
        return;
    colour = selector->getCurrentColour().withAlpha (1.0f).getARGB();
    saveDueMs = clockMs() + colourSaveRestMs;
    player.repaint();
}

void CompactBackground::selectorClosed (juce::uint32 shown)
{
    if (shown == colour && saveDueMs <= 0.0)
        return;
    colour = shown;
    save();
    player.repaint();
}

void CompactBackground::saveIfDue (double nowMs)
{
    if (saveDueMs > 0.0 && nowMs >= saveDueMs)
        save();
}

void CompactBackground::load()
{
    // A missing, refused or foreign file leaves the colour as it is.
    if (const auto settings = SettingsFile::read())
        colour = static_cast<juce::uint32> (
            SettingsFile::readInt (settings.get(), "compactBg", static_cast<int> (CompactBackground::defaultColour)));
}

void CompactBackground::save()
{
    saveDueMs = 0.0;
    const auto argb = colour;
    SettingsFile::writeKeepingOthers ([argb] (juce::XmlElement& root) {
        root.setAttribute ("compactBg", static_cast<int> (argb));   // signed decimal ARGB
    });
}
