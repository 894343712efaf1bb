#pragma once

#include "ui/effects/PresetDialogs.h"

#include <utility>
#include <vector>

// A preset block's menu, chooser and question answered by the test, one at a
// time, as a performer would: each stays open until the test answers it.
class ScriptedPresetDialogs final : public PresetDialogs
{
public:
    std::vector<juce::PopupMenu> menus;   // every menu shown, oldest first
    std::vector<Chooser> choosers;        // every chooser opened
    std::vector<Question> questions;      // every question asked

    void showMenu (juce::PopupMenu menu, juce::Component&, std::function<void (int)> onResult) override
    {
        menus.push_back (std::move (menu));
        pendingMenu = std::move (onResult);
    }

    void chooseFile (const Chooser& chooser, std::function<void (const juce::File&)> onChosen) override
    {
        choosers.push_back (chooser);
        pendingChooser = std::move (onChosen);
    }

    void ask (const Question& question, std::function<void (bool)> onAnswer) override
    {
        questions.push_back (question);
        pendingQuestion = std::move (onAnswer);
    }

    bool menuOpen() const { return pendingMenu != nullptr; }
    bool chooserOpen() const { return pendingChooser != nullptr; }
    bool questionOpen() const { return pendingQuestion != nullptr; }

    // Picks the item with this id in the open menu (0 dismisses it).
    void pick (int id) { std::exchange (pendingMenu, nullptr) (id); }
    // Picks a file in the open chooser; an empty File cancels it.
    void choose (const juce::File& file) { std::exchange (pendingChooser, nullptr) (file); }
    // Presses the confirm (true) or cancel (false) button of the open question.
    void answer (bool confirmed) { std::exchange (pendingQuestion, nullptr) (confirmed); }

private:
    std::function<void (int)> pendingMenu;
    std::function<void (const juce::File&)> pendingChooser;
    std::function<void (bool)> pendingQuestion;
};
