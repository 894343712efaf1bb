// The first open of each drawer, section, header menu and learn mode on the full-control face
// at 1440 x 800, as the performer's click finds it on a face built a moment ago
// (what the face paints ahead of the opens once it has settled, done): the
// click's own work and each frame it leads to (a drawer's slide ticks, a learn
// mode's first tick), each painted through the component tree as the window
// paints it. Every frame is one turn of the message loop; longestTurnMs: the
// longest of them, in this thread's CPU time, turns: how many. A second open
// of the same thing is given beside each first open, for the part the first
// open adds. Times in microseconds (1000 us = 1 ms), the whole open with its
// frames.
#include <benchmark/benchmark.h>

#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

#include <ctime>
#include <functional>
#include <memory>

namespace
{
double openingThreadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

struct Opening
{
    // The click's work; then the frames `frame` runs while it returns true.
    std::function<void (MainComponent&)> click;
    std::function<bool (MainComponent&)> frame = [] (MainComponent&) { return false; };
    // What closes it again (for a second open); none: the click again.
    std::function<void (MainComponent&)> close = nullptr;
};

bool slideTick (SlideDrawer* drawer)
{
    if (drawer == nullptr || ! drawer->isTimerRunning())
        return false;
    drawer->timerCallback();
    return true;
}

void toggleLearn (juce::Button& button)
{
    button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
    button.onClick();
}

bool noFrame (MainComponent&) { return false; }

const Opening micDrawer { [] (MainComponent& main) { main.showMicSettings(); },
                          [] (MainComponent& main) { return slideTick (main.drawers.inputDrawer.get()); } };
const Opening masterDrawer { [] (MainComponent& main) { main.toggleMasterDrawer(); },
                             [] (MainComponent& main) { return slideTick (main.drawers.masterDrawer.get()); } };
const Opening playlistDrawer { [] (MainComponent& main) { main.togglePlaylistDrawer(); },
                               [] (MainComponent& main) { return slideTick (main.drawers.playlistDrawer.get()); } };
const Opening sirenSection { [] (MainComponent& main) { main.applySectionRule (ColumnSection::siren, true); }, noFrame,
                             [] (MainComponent& main) { main.applySectionRule (ColumnSection::siren, false); } };
const Opening eqSection { [] (MainComponent& main) { main.applySectionRule (ColumnSection::equaliser, true); }, noFrame,
                          [] (MainComponent& main) { main.applySectionRule (ColumnSection::equaliser, false); } };
const Opening delaySection { [] (MainComponent& main) { main.applySectionRule (ColumnSection::delayReverb, true); } };
const Opening crossoverSection { [] (MainComponent& main) { main.applySectionRule (ColumnSection::crossover, true); } };
// A learn mode's first tick of the main timer follows its click: the first
// frame of the glows' pulse.
bool firstLearnTick (MainComponent& main)
{
    main.timerCallback();
    return false;
}
// A header menu: its click puts the menu's window on the desktop, whose peer
// paints it whole in a frame of its own, as it does here into a picture of its
// size. Escape closes it; its window goes once the message loop has run.
bool paintMenuWindows (MainComponent& main)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == main.getTopLevelComponent() || ! window->isShowing() || window->getBounds().isEmpty())
            continue;
        juce::Image picture (juce::Image::ARGB, window->getWidth(), window->getHeight(), true);
        juce::Graphics g (picture);
        window->paintEntireComponent (g, true);
    }
    return false;
}
void closeMenu (MainComponent&)
{
    juce::PopupMenu::dismissAllActiveMenus();
    test::runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}
const Opening settingsMenu { [] (MainComponent& main) { main.header.settingsButton.onClick(); }, paintMenuWindows,
                             closeMenu };
const Opening sessionMenu { [] (MainComponent& main) { main.header.sessionButton.onClick(); }, paintMenuWindows,
                            closeMenu };
const Opening radioMenu { [] (MainComponent& main) { main.header.radioButton.onClick(); }, paintMenuWindows, closeMenu };
const Opening midiLearn { [] (MainComponent& main) { toggleLearn (main.header.midiLearnButton); }, firstLearnTick };
const Opening keyAssign { [] (MainComponent& main) { toggleLearn (main.header.keyAssignButton); }, firstLearnTick };

// [[gnu::noinline]]: what a callgrind run counts (--toggle-collect='*openingTurn*').
[[gnu::noinline]] void openingTurn (const std::function<void (MainComponent&)>& work, MainComponent& main,
                                    test::RepaintRecorder& window)
{
    work (main);
    window.paintPending();
}

// The same, for the turns before the one measured (not counted).
void earlierTurn (const std::function<void (MainComponent&)>& work, MainComponent& main, test::RepaintRecorder& window)
{
    work (main);
    window.paintPending();
}

// A new full-control face at 1440 x 800 in its window, painted once.
struct NewFace
{
    NewFace()
    {
        main->stopTimer();
        main->setSize (1440, 800);
        window = std::make_unique<test::RepaintRecorder> (*main);
        window->paintPending();
    }

    std::unique_ptr<test::MainUnderTest> main = std::make_unique<test::MainUnderTest>();
    std::unique_ptr<test::RepaintRecorder> window;   // goes first
};

// `opening` on a new face, `before` times first (1: a second open, after an open and a close).
void measureOpening (benchmark::State& state, const Opening& opening, int before)
{
    double longest = 0.0, turns = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto face = std::make_unique<NewFace>();
        auto& main = face->main;
        auto& window = face->window;
        // A second after start-up, the folded sections' controls are painted ahead.
        while (main->buildAhead.isRunning())
            main->buildAhead.timerCallback();
        window->paintPending();
        const auto settle = [&] {
            while (opening.frame (*main))
                window->paintPending();
        };
        for (int i = 0; i < before; ++i)
        {
            earlierTurn (opening.click, *main, *window);   // opens
            settle();
            earlierTurn (opening.close != nullptr ? opening.close : opening.click, *main, *window);   // closes
            settle();
        }
        state.ResumeTiming();
        auto frameRuns = true;
        for (int turn = 0; frameRuns && turn < 100; ++turn)
        {
            const auto started = openingThreadCpuMs();
            if (turn == 0)
                openingTurn (opening.click, *main, *window);
            else
                openingTurn ([&frameRuns, &opening] (MainComponent& m) { frameRuns = opening.frame (m); }, *main, *window);
            longest = std::max (longest, openingThreadCpuMs() - started);
            turns += 1.0;
        }
        state.PauseTiming();
        if (opening.close != nullptr)
            opening.close (*main);
        face.reset();
        state.ResumeTiming();
    }
    state.counters["longestTurnMs"] = longest;
    state.counters["turns"] = benchmark::Counter (turns, benchmark::Counter::kAvgIterations);
}

// The painting ahead of the folded sections that precedes every first open
// above, on a new face: each step with the paint of what it left pending, as
// the window's next frame paints it. longestTurnMs: the costliest step,
// turns: how many it took.
[[gnu::noinline]] void buildAheadTurn (MainComponent& main, test::RepaintRecorder& window)
{
    main.buildAhead.timerCallback();
    window.paintPending();
}

void BM_BuildAheadSteps (benchmark::State& state)
{
    double longest = 0.0, turns = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto face = std::make_unique<NewFace>();
        auto& main = face->main;
        auto& window = face->window;
        state.ResumeTiming();
        for (int turn = 0; main->buildAhead.isRunning() && turn < 1000; ++turn)
        {
            const auto started = openingThreadCpuMs();
            buildAheadTurn (*main, *window);
            longest = std::max (longest, openingThreadCpuMs() - started);
            turns += 1.0;
        }
        state.PauseTiming();
        face.reset();
        state.ResumeTiming();
    }
    state.counters["longestTurnMs"] = longest;
    state.counters["turns"] = benchmark::Counter (turns, benchmark::Counter::kAvgIterations);
}

void BM_FirstOpenMicDrawer (benchmark::State& state) { measureOpening (state, micDrawer, 0); }
void BM_SecondOpenMicDrawer (benchmark::State& state) { measureOpening (state, micDrawer, 1); }
void BM_FirstOpenMasterDrawer (benchmark::State& state) { measureOpening (state, masterDrawer, 0); }
void BM_SecondOpenMasterDrawer (benchmark::State& state) { measureOpening (state, masterDrawer, 1); }
void BM_FirstOpenSirenSection (benchmark::State& state) { measureOpening (state, sirenSection, 0); }
void BM_FirstOpenPlaylistDrawer (benchmark::State& state) { measureOpening (state, playlistDrawer, 0); }
void BM_SecondOpenSirenSection (benchmark::State& state) { measureOpening (state, sirenSection, 1); }
void BM_FirstOpenEqSection (benchmark::State& state) { measureOpening (state, eqSection, 0); }
void BM_SecondOpenEqSection (benchmark::State& state) { measureOpening (state, eqSection, 1); }
void BM_FirstOpenDelaySection (benchmark::State& state) { measureOpening (state, delaySection, 0); }
void BM_FirstOpenCrossoverSection (benchmark::State& state) { measureOpening (state, crossoverSection, 0); }
void BM_FirstOpenSettingsMenu (benchmark::State& state) { measureOpening (state, settingsMenu, 0); }
void BM_SecondOpenSettingsMenu (benchmark::State& state) { measureOpening (state, settingsMenu, 1); }
void BM_FirstOpenSessionMenu (benchmark::State& state) { measureOpening (state, sessionMenu, 0); }
void BM_SecondOpenSessionMenu (benchmark::State& state) { measureOpening (state, sessionMenu, 1); }
void BM_FirstOpenRadioMenu (benchmark::State& state) { measureOpening (state, radioMenu, 0); }
void BM_SecondOpenRadioMenu (benchmark::State& state) { measureOpening (state, radioMenu, 1); }
void BM_FirstOpenMidiLearn (benchmark::State& state) { measureOpening (state, midiLearn, 0); }
void BM_SecondOpenMidiLearn (benchmark::State& state) { measureOpening (state, midiLearn, 1); }
void BM_FirstOpenKeyAssign (benchmark::State& state) { measureOpening (state, keyAssign, 0); }
BENCHMARK (BM_BuildAheadSteps)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenMicDrawer)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenMicDrawer)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenMasterDrawer)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenMasterDrawer)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenSirenSection)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenSirenSection)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenPlaylistDrawer)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenEqSection)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenEqSection)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenDelaySection)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenCrossoverSection)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenSettingsMenu)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenSettingsMenu)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenSessionMenu)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenSessionMenu)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenRadioMenu)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenRadioMenu)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenMidiLearn)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_SecondOpenMidiLearn)->Unit (benchmark::kMicrosecond)->Iterations (3);
BENCHMARK (BM_FirstOpenKeyAssign)->Unit (benchmark::kMicrosecond)->Iterations (3);
}   // namespace
