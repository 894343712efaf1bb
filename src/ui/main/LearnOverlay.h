#pragma once

#include "app/LearnController.h"
#include "midi/MidiMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

// What the performer sees of a learn, drawn over every other child of the
// full-control face: badges on the controls already mapped while a learn
// click is armed, a green flash on the control just learnt and a toast naming
// the target and its controller or key. It also keeps the controls a click
// may learn (the owner fills the map) and hears every mouse-down of the
// process while a learn click is armed. A press on one of its owner's controls
// that stands for a target is then the learn's alone: the overlay takes it, so
// the control neither acts nor changes the sound. It covers its owner at the
// owner's top-left corner, so its coordinates are the owner's; every other
// press goes through it. Works on `mapper`, shows
// `learn`'s armed click and times the flash and the toast on `clockMs` (the
// program's clock, in milliseconds), all of which outlive it.
// Message thread only.
class LearnOverlay final : public juce::Component
{
public:
    LearnOverlay (MidiMapper& mapper, const LearnController& learn, const std::function<double()>& clockMs);
    ~LearnOverlay() override;

    // What the owner draws over its children beneath the learn's marks, then the flash, the toast and the badges.
    void paint (juce::Graphics& g) override;
    // Drawn first by paint (the owner's marks that lie beneath a learn's).
    std::function<void (juce::Graphics&)> paintBeneath;

    // A completed learn: `learnt` (null after a learn from a menu) flashes and
    // the toast shows `text`; the listener stops.
    void showCompletion (const juce::String& text, juce::Component* learnt);
    // The timer's step: the flash and the toast, each repainted alone while they
    // animate; once their time is over they end here, and where they showed is
    // repainted once more, so that their last frame is cleared.
    void repaintAnimated();
    // Where the toast goes for its current text.
    juce::Rectangle<int> toastArea() const;
    // The words a badge shows for target `id`: its controller in MIDI learn,
    // its first key (in key-code order) in key assign; empty when unmapped.
    juce::String learnBadgeText (const juce::String& id) const;
    // Works out the badges again (which controls, where, what they say) and
    // repaints those that appeared, moved, changed or went. Painting only draws
    // the badges found here: every frame of a playing deck paints the overlay
    // over the waveform, and finding the badges walks every learnable control.
    // The owner calls it on each timer tick, after rebuilding the control map
    // and after a new layout.
    void refreshBadges();
    // How many times the badges have been worked out: at ticks, layouts and map
    // rebuilds, never by a paint.
    int badgeSearches() const noexcept { return badgeSearchCount; }

    // Every mouse-down of the process reaches onControlClicked while listening.
    void listenToClicks();
    void stopListeningToClicks();
    std::function<void (juce::Component* clicked)> onControlClicked;
    // Whether a control stands for a target a learn click may pick (the owner's
    // resolution); a press on one is taken while a click is armed.
    std::function<bool (juce::Component* control)> standsForTarget;
    // Over such a control while a click is armed; nowhere otherwise.
    bool hitTest (int x, int y) override;
    // The press taken: the control beneath goes to onControlClicked.
    void mouseDown (const juce::MouseEvent& event) override;
    // The owner's control under `point` (the owner's coordinates), as a press
    // there would reach it with this overlay gone; null outside every child.
    juce::Component* controlUnder (juce::Point<int> point) const;

    // A control click would pick a MIDI learn or key-assign target.
    bool clickArmed() const noexcept { return learn.clickArmed(); }
    // The control just learnt, flashed green until learnFlashUntil; null once it is deleted.
    juce::Component::SafePointer<juce::Component> learnFlashControl;
    // The learn clock's time until which the learn flash / the learn toast
    // shows; the owner's timer repaints until then.
    juce::uint32 learnFlashUntil = 0;
    // The confirmation toast's words; empty means no toast.
    juce::String toastText;
    juce::uint32 toastUntil = 0;
    // Now on the program's clock, in millisecond-counter units (which wrap).
    juce::uint32 learnClock() const;

    // On-screen controls and the target id each stands for, rebuilt at every
    // mode switch and learn click. Each entry holds its control weakly: a panel
    // may delete and rebuild a control, and a dead entry is skipped, never read.
    struct LearnEntry
    {
        juce::Component::SafePointer<juce::Component> control;
        juce::String id;
    };
    std::map<juce::Component*, LearnEntry> learnControlMap;

private:
    struct Badge
    {
        juce::Rectangle<float> control;   // the mapped control's area
        juce::String text;
        juce::Rectangle<int> area;   // what painting the badge touches

        bool operator== (const Badge& other) const { return control == other.control && text == other.text; }
    };
    std::vector<Badge> findBadges();
    bool shownOnOwner (const juce::Component& control) const;
    std::vector<Badge> badges;
    bool badgesFound = false;
    int badgeSearchCount = 0;
    bool badgesMidi = false;   // the mode the badges were found in

    // Where the flash and the toast were last repainted for (empty: nowhere).
    juce::Rectangle<int> flashShown, toastShown;

    void paintFlashAndToast (juce::Graphics& g, juce::uint32 now);
    void paintLearnFlash (juce::Graphics& g, juce::uint32 now);
    void paintLearnBadges (juce::Graphics& g);
    void drawLearnBadge (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool midi);
    void drawToast (juce::Graphics& g, juce::uint32 now);

    MidiMapper& midiMapper;
    const LearnController& learn;
    const std::function<double()>& clockMs;

    // Sees every mouse-down of the process without taking it from the control.
    struct ClickListener final : juce::MouseListener
    {
        explicit ClickListener (LearnOverlay& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent& event) override;
        LearnOverlay& owner;
    };
    std::unique_ptr<ClickListener> clickListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnOverlay)
};
