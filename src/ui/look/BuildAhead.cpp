/*
 * Works through three queues on a timer: places to paint, sections that supply more places, then
 * chores. Each tick takes the first piece of work it finds and returns, so a section's places are
 * used up before the next section is asked. Painting goes through paintAtWindowScale(), whose
 * picture is thrown away; what stays is whatever the drawing code keeps for itself.
 * placesByLayingOut() can supply a section's places and menuItems() builds a chore, and both leave
 * their work to later ticks.
 */
#include "ui/look/BuildAhead.h"

#include <memory>

BuildAhead::BuildAhead (std::vector<PlacesWhenOpen> sectionsToBuild, std::vector<Chore> choresToDo, FrameClock& clock)
    : FrameTimer (clock), sections (std::move (sectionsToBuild)), chores (std::move (choresToDo))
{
    startTimer (firstStepMs);
}

void BuildAhead::timerCallback()
{
    // Nothing has been taken from a queue yet, so the same step is tried again on the next tick.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    // The first tick not held up by a mouse button swaps the long settling delay for the short
    // step; the flag keeps later ticks from restarting the timer.
    if (! stepping)
    {
        stepping = true;
        startTimer (stepMs);
    }
    // Controls that found room meanwhile (their section opened) were drawn by
    // the open itself: the step goes on to the next one still folded.
    while (next < places.size())
    {
        // The index moves on before the attempt, so a deleted, hidden or already open control is
        // passed over for good, and within the same step.
        const auto& place = places[next++];
        if (place.control != nullptr && paintAtOpenPlace (*place.control, place.open))
        {
            ++painted;
            return;
        }
    }
    if (nextSection < sections.size())
    {
        places = sections[nextSection] != nullptr ? sections[nextSection]() : std::vector<Place>();
        // Emptied after its one use, which frees whatever the function captured.
        sections[nextSection++] = nullptr;
        next = 0;
        return;
    }
    if (nextChore < chores.size())
    {
        // A chore keeps its turn while it returns true: one answering true, true, false takes
        // three steps. An empty one is skipped at the cost of a step.
        if (chores[nextChore] == nullptr || ! chores[nextChore]())
            chores[nextChore++] = nullptr;
        return;
    }
    stopTimer();
    places = {};
    sections = {};
    chores = {};
}

BuildAhead::Chore BuildAhead::menuItems (std::function<std::vector<juce::PopupMenu>()> menus, juce::Component& look)
{
    struct Item
    {
        juce::String text;
        bool header, enabled, ticked, hasSubMenu;
    };
    struct State
    {
        std::function<std::vector<juce::PopupMenu>()> menus;
        juce::Component::SafePointer<juce::Component> look;
        std::vector<Item> items;
        size_t next = 0;
    };
    // Shared, so copies of the returned chore carry on from the same item instead of each starting
    // over.
    auto state = std::make_shared<State>();
    state->menus = std::move (menus);
    state->look = &look;
    return [state] {
        if (state->look == nullptr)
            return false;
        if (state->menus != nullptr)
        {
            // The menus live only as long as this loop, so the text and flags are copied into
            // items that outlast them.
            for (const auto& menu : state->menus())
                for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
                {
                    const auto& item = items.getItem();
                    if (! item.isSeparator && item.text.isNotEmpty())
                        state->items.push_back ({ item.text, item.isSectionHeader, item.isEnabled, item.isTicked,
                                                  item.subMenu != nullptr });
                }
            // An empty function marks the gathering as done. That call draws nothing: ten items
            // take one call to gather and three to draw 4, 4 and 2.
            state->menus = nullptr;
            return state->next < state->items.size();
        }
        // A few items a step: the first letters of a font cost the most.
        constexpr size_t itemsAStep = 4;
        auto& lf = state->look->getLookAndFeel();
        const auto end = std::min (state->items.size(), state->next + itemsAStep);
        for (; state->next < end; ++state->next)
        {
            const auto& item = state->items[state->next];
            int width = 0, height = 0;
            lf.getIdealPopupMenuItemSize (item.text, false, -1, width, height);
            // The clamp keeps the scratch picture at least 1 x 1, whatever size the look reports.
            const juce::Rectangle<int> area (juce::jlimit (1, 2000, width), juce::jlimit (1, 200, height));
            paintAtWindowScale (*state->look, area.getWidth(), area.getHeight(), [&] (juce::Graphics& g) {
                if (item.header)
                    lf.drawPopupMenuSectionHeader (g, area, item.text);
                else
                    lf.drawPopupMenuItem (g, area, false, item.enabled, false, item.ticked, item.hasSubMenu, item.text,
                                          {}, nullptr, nullptr);
            });
        }
        return state->next < state->items.size();
    };
}

bool BuildAhead::paintAtOpenPlace (juce::Component& control, juce::Rectangle<int> open)
{
    const auto folded = control.getBounds();
    if (! folded.isEmpty() || open.isEmpty() || ! control.isVisible())
        return false;
    // The bounds are changed and restored within one call on the message thread, so no window
    // repaint comes between.
    control.setBounds (open);
    // A control that keeps its picture is painted through it, as the window
    // paints it: the picture is then made here, not by the open.
    paintAtWindowScale (control, open.getWidth(), open.getHeight(), [&control] (juce::Graphics& g) {
        if (auto* kept = control.getCachedComponentImage())
            kept->paint (g);
        else
            control.paintEntireComponent (g, true);
    });
    control.setBounds (folded);
    return true;
}

void BuildAhead::paintAtWindowScale (const juce::Component& component, int width, int height,
                                     const std::function<void (juce::Graphics&)>& paint)
{
    // Never below 1. At 1.5, a 100 x 40 control gets a 150 x 60 pixel picture, while `paint` still
    // draws in 100 x 40 coordinates.
    const auto scale = juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (&component));
    juce::Image scratch (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                         juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (scratch);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
}

bool BuildAhead::whileLaidOutOpen (juce::Component& panel, juce::Rectangle<int> open,
                                   const std::function<void (bool open)>& setOpen, const std::function<void()>& whileOpen)
{
    // Both checks include the panel's children: hiding the panel would take the focus from a child
    // being typed in.
    if (open.isEmpty() || ! panel.isVisible() || panel.hasKeyboardFocus (true) || panel.isMouseOverOrDragging (true))
        return false;
    const auto folded = panel.getBounds();
    panel.setVisible (false);
    setOpen (true);
    panel.setBounds (open);
    // setBounds() calls resized() only when the size changes, so the explicit call makes the
    // layout follow setOpen() in either case.
    panel.resized();
    whileOpen();
    setOpen (false);
    panel.setBounds (folded);
    panel.resized();
    panel.setVisible (true);
    return true;
}

std::vector<BuildAhead::Place> BuildAhead::placesByLayingOut (juce::Component& panel, juce::Rectangle<int> open,
                                                              const std::function<void (bool open)>& setOpen)
{
    std::vector<Place> found;
    whileLaidOutOpen (panel, open, setOpen, [&panel, &found] {
        // Direct children only, hidden ones too; paintAtOpenPlace() turns those away later. If the
        // panel could not be laid out, the list stays empty.
        for (auto* child : panel.getChildren())
            found.push_back ({ child, child->getBounds() });
    });
    return found;
}
