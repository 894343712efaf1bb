#include "ui/main/MainComponent.h"

#include "ui/effects/ReverbPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/SirenPanel.h"

namespace
{
// A panel folded or opened by the rule lays itself out again even when its
// bounds stay as they were (a window too small for either height).
template <typename Panel>
void showExpanded (Panel* panel, bool expanded)
{
    if (panel == nullptr || panel->expanded == expanded)
        return;
    panel->expanded = expanded;
    panel->resized();
    panel->repaint();
}
} // namespace

FaceParts MainComponent::faceParts()
{
    return { core,
             { deck1Panel, deck2Panel, eqPanel, reverbPanel, delayPanel, samplePadPanel, crossoverPanel, sirenPanel, playlistPanel },
             *this,
             [this] (ColumnSection section, bool expanded) { applySectionRule (section, expanded); } };
}

PlaylistViewParts MainComponent::playlistViewParts()
{
    return { [this] (bool single) {
                 singleDeckView = single;
                 (single ? header.oneDeckButton : header.twoDecksButton).setToggleState (true, juce::dontSendNotification);
                 applyDeckView();
             },
             [this] { return singleDeckView; },
             [this] { return drawers.playlistDrawerOpen(); },
             [this] { togglePlaylistDrawer(); },
             header.playlistButton };
}

void MainComponent::applySectionRule (ColumnSection section, bool expanded)
{
    column.sections = sectionsAfterToggle (column.sections, section, expanded, getHeight());
    const auto& after = column.sections;

    // A pair opens and folds together: the siren with the sample pads, the delay
    // with the reverb. Their panels follow their flags here.
    showExpanded (eqPanel.get(), after.equaliser);
    showExpanded (reverbPanel.get(), after.delayReverb);
    showExpanded (delayPanel.get(), after.delayReverb);
    showExpanded (sirenPanel.get(), after.siren);
    showExpanded (samplePadPanel.get(), after.siren);
    showExpanded (crossoverPanel.get(), after.crossover);

    // Only what moves repaints: each panel, the playlist and the deck box ask
    // for their old and new places as they move, a panel that only folds asked
    // above. Repainting the whole window here would paint both decks again on
    // an open that leaves them where they are.
    resized();
}

std::vector<BuildAhead::Place> MainComponent::placesWhenOpen()
{
    // The siren costs the most to open by far: a dozen knobs and as many
    // glyph and toggle buttons, none of which the folded face shows.
    if (sirenPanel == nullptr || column.sections.siren || compact.on)
        return {};
    auto opened = column;
    opened.sections = sectionsAfterToggle (column.sections, ColumnSection::siren, true, getHeight());
    const auto open = MainLayout::compute (layoutInput (opened)).siren;
    return sirenPanel->placesWhenOpen (open.getWidth(), open.getHeight());
}
