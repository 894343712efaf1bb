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
}   // namespace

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

namespace
{
// A panel of the column opens by its flag and a layout of its own.
template <typename Panel>
std::vector<BuildAhead::Place> placesOfPanel (Panel* panel, juce::Rectangle<int> open)
{
    if (panel == nullptr)
        return {};
    return BuildAhead::placesByLayingOut (*panel, open, [panel] (bool opened) { panel->expanded = opened; });
}
}   // namespace

std::vector<BuildAhead::Place> MainComponent::placesWhenOpen (ColumnSection section)
{
    if (column.sections[section] || compact.on)
        return {};
    auto opened = column;
    opened.sections = sectionsAfterToggle (column.sections, section, true, getHeight());
    const auto open = MainLayout::compute (layoutInput (opened));
    switch (section)
    {
        case ColumnSection::siren:
            // Its layout is a function of its size: no need to lay it out for
            // the places. Its own face is drawn ahead here too, in this step.
            if (sirenPanel == nullptr)
                return {};
            sirenPanel->paintOpenFaceAhead (open.siren);
            return sirenPanel->placesWhenOpen (open.siren.getWidth(), open.siren.getHeight());
        case ColumnSection::equaliser:
            return placesOfPanel (eqPanel.get(), open.equaliser);
        case ColumnSection::delayReverb:
        {
            auto places = placesOfPanel (delayPanel.get(), open.delay);
            for (auto& place : placesOfPanel (reverbPanel.get(), open.reverb))
                places.push_back (place);
            return places;
        }
        case ColumnSection::crossover:
            return placesOfPanel (crossoverPanel.get(), open.crossover);
    }
    return {};
}

std::vector<juce::PopupMenu> MainComponent::headerMenusNow() const
{
    return { menus.setup.buildSettingsMenu(), SessionMenu::buildSessionMenu ({}, true), menus.pickers.buildRadioMenu() };
}
