// The mapping editor as the display shows it, in the dark and the cream theme:
// empty, and with a knob row, a button row in Trigger, an unknown target, a key
// row, a current preset and a row waiting in LEARN.

#include "ui/midi/MappingEditorRig.h"
#include "ui/look/LookProbe.h"

#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
class MidiMappingEditorLook : public test::LookTest
{
};

void fill (test::MappingEditorRig& rig)
{
    rig.f.map (7, 0, "d1_vol");
    rig.f.map (64 + 128, 9, "pad", MidiMapping::trigger).setValue = 0.75f;
    rig.f.map (20, -1, "retired_knob");
    rig.f.map (21, 1, "d1_play");
    rig.f.mapper->keyMappings['q'] = "pad";
}

TEST_F (MidiMappingEditorLook, MatchesTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
        for (const auto filled : { false, true })
        {
            SCOPED_TRACE (juce::String (theme) + (filled ? " filled" : " empty"));
            applyTheme (theme);
            const test::DisplayTurn turn;
            test::MappingEditorRig rig;
            if (filled)
                fill (rig);
            rig.open();
            if (filled)
            {
                rig.editor->savePreset ("Club Set");
                test::press (rig.row (0).learnButton);   // the toggle row waits
                rig.editor->stopTimer();
            }
            const auto name = juce::String (filled ? "mapping-editor" : "mapping-editor-empty") + "-theme"
                              + juce::String (theme) + ".png";
            EXPECT_TRUE (test::showsAsReference (*rig.editor, "ui/midi/references/" + name));
        }
}
}   // namespace
