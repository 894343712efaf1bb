// The main component's layout and painting: the background under the header.
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/SharedPainters.h"
#include "ui/main/MainComponent.h"

namespace
{
constexpr juce::uint32 backgroundTop = 0xff0f0d0b, backgroundBottom = 0xff020604;
}   // namespace

void MainComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w == 0 || h == 0)
        return;
    const auto headerHeight = juce::jmin (h, MainLayout::maxHeaderHeight);
    // The deck box hides the background behind it.
    const juce::Graphics::ScopedSaveState saved (g);
    if (deckContainer != nullptr)
        for (const auto& r : deckContainer->groundCover())
            g.excludeClipRegion (r + deckContainer->getPosition());
    // The header's strip covers the background's top rows.
    fillVerticalGradient (g, getLocalBounds().withTrimmedTop (headerHeight), juce::Colour (backgroundTop).interpolatedWith (juce::Colour (backgroundBottom), (float) headerHeight / (float) h), juce::Colour (backgroundBottom));
}

// The compact player covers the full-control face: nothing of it shows through.
bool MainComponent::dotsShown() const { return ! compact.coversFace(); }

void MainComponent::resized()
{
    learnOverlay.setBounds (getLocalBounds());
    // The badges follow their controls to their new places at once.
    const juce::ScopeGuard badgesFollow { [this] { learnOverlay.refreshBadges(); } };
    // The compact player takes everything but the notices' band under it; the
    // full-control face keeps its last layout underneath.
    if (compact.on && compact.player != nullptr)
    {
        const auto [player, notices] = compact.layOut (getLocalBounds());
        compact.player->setBounds (player);
        noticeStrip.setBounds (notices);
        return;
    }

    const auto layout = MainLayout::compute (layoutInput (column));

    header.setBounds (HeaderBar::boundsFor (getWidth(), juce::jmin (getHeight(), MainLayout::maxHeaderHeight)));
    header.layOut (layout.header);
    deckContainer->setBounds (layout.deckContainer);
    // Each panel takes its rectangle of `layout` here: the docked playlist (shown
    // or hidden as the layout says), the delay and reverb; the sample-pad panel
    // gets none.
    layOutDockedPlaylist (layout);
    if (eqPanel != nullptr)
        eqPanel->setBounds (layout.equaliser);
    if (reverbPanel != nullptr)
        reverbPanel->setBounds (layout.reverb);
    if (delayPanel != nullptr)
        delayPanel->setBounds (layout.delay);
    if (sirenPanel != nullptr)
        sirenPanel->setBounds (layout.siren);
    if (crossoverPanel != nullptr)
        crossoverPanel->setBounds (layout.crossover);
    noticeStrip.setBounds (layout.notices);
    popOutButton.setBounds (layout.popOutButton);
    popOutButton.setButtonText (layout.popOutText);
    // Its legend is written on the playlist's panel, or beside it on the window's
    // dark background, whose lightest end its ink must read on.
    const auto onPlaylist = layout.playlistVisible && layout.playlist.contains (layout.popOutButton.getCentre());
    if (onPlaylist != ! popOutButton.getProperties().contains ("legendGround"))
    {
        if (onPlaylist)
            popOutButton.getProperties().remove ("legendGround");
        else
            popOutButton.getProperties().set ("legendGround", (juce::int64) juce::Colour (backgroundTop).getARGB());
        popOutButton.repaint();   // its ink changes where it stands
    }
    popOutButton.toFront (false);
}

MainLayout::Input MainComponent::layoutInput (const ColumnState& state) const
{
    MainLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    in.column = state;
    header.describe (in, MainLayout::headerRowHeight (getHeight()));
    in.noticeHeight = noticeStrip.heightFor (MainLayout::columnWidth (getWidth()));
    return in;
}

void MainComponent::noticesChanged()
{
    if (compact.on)
        compact.fitWindow();
    resized();
}

// Docked, the playlist takes the column's room under the decks, and hides when
// less than 60 pixels are left. In its drawer or the compact player their own
// layout places it.
void MainComponent::layOutDockedPlaylist (const MainLayout::Result& layout)
{
    if (playlistPanel == nullptr || ! layout.playlistPlaced || column.playlistInCompactPlayer)
        return;
    playlistPanel->setBounds (layout.playlist);
    playlistPanel->setVisible (layout.playlistVisible);
}
