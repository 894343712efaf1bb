# Read by CTest (TEST_INCLUDE_FILES) once the discovered tests are defined.
#
# Tests that open clients on the suite's one JACK server take turns through a
# resource lock; the rest of the suite still runs in parallel. Clients of one
# server coming and going in many processes at once is exactly what deadlocks
# libjack: closing a client cancels its notification thread at any instruction,
# and if that thread was handling another client's arrival or departure it dies
# holding a library lock the close then waits for. A shared server also makes
# pace measurements depend on whoever else is using it.
#
# Every suite whose name ends in "Jack" is in it. A test in this list sees
# TWH_JACK_TURN=1; a test that asks for the JACK server (TWH_REQUIRE_JACK)
# without it fails with a message that points here.
set(twhJackSuites "^([A-Za-z]*Jack|JackProbe|JackThreads|AudioStartup|Shutdown|Program|TestServices|AudioEngineLifecycle)\\.")

foreach(twhTest IN LISTS twh_tests_TESTS)
    if(twhTest MATCHES "${twhJackSuites}")
        set_tests_properties("${twhTest}" PROPERTIES RESOURCE_LOCK twh-jack-server ENVIRONMENT "TWH_JACK_TURN=1")
    endif()
endforeach()

# Runs the tests matching `pattern` on the display named by the environment
# variable `displayVariable` (when the services started it), one at a time.
function(twh_tests_on_own_display pattern displayVariable lock)
    if(DEFINED ENV{${displayVariable}})
        foreach(twhTest IN LISTS twh_tests_TESTS)
            if(twhTest MATCHES "${pattern}")
                set_tests_properties("${twhTest}" PROPERTIES RESOURCE_LOCK ${lock}
                                     ENVIRONMENT "DISPLAY=$ENV{${displayVariable}}")
            endif()
        endforeach()
    endif()
endfunction()

# A test that shows a real popup menu or call-out box needs its process to hold
# the keyboard focus: the framework closes either at once when a window of
# another process takes the focus, as any window test on the shared display may;
# it shows a tooltip only while the process is in front. The key tests
# that read the server's keymap count the program as in front only while the X
# focus is ours or nobody's, which such a window also takes away. These run on a
# display of their own (started by scripts/services.sh), one at a time.
set(twhFocusTests "^(PopupMenus\\.RealMenuTakesTheIdealItemSizes|MainComponentRadio\\.RadioButtonOpensTheMenuUnderIt|HeaderKeys\\.[A-Za-z]+|SettingsMenus\\.HeaderButtonsOpenTheirMenus|CueDeviceWindows\\.ExtDeviceOpensTheMenuOnlyWithoutARunningCueDevice|PendingResults\\.[A-Za-z]+|SirenSlotMenuFace\\.[A-Za-z]+|PlaylistInput\\.(RightClicksOpenTheAutoOptionsAndTheRowMenu|SpaceReachesThePanelInTheDrawerThroughTheWindow)|LearnMenus\\.MenusShowOnTheDisplay|CrossoverDialogTest\\.SettingsOpensACallOutShowingTheSplitsInEffect|KeyboardStateX\\.[A-Za-z]+|TooltipsOnMovement\\.[A-Za-z]+|FileDialogKeys\\.[A-Za-z]+|MappedKeys\\.[A-Za-z]+)$")

twh_tests_on_own_display("${twhFocusTests}" TWH_FOCUS_DISPLAY twh-focus-display)

# A test of what a window manager does to our windows (the frame it puts
# around them, where it places a window made anew, the title it shows) runs on
# the display that openbox manages (started by scripts/services.sh), one at a
# time: a manager stacks, focuses and places every window on its display, so
# two such tests at once would move each other's windows. Every suite whose
# name ends in "UnderWindowManager" is one.
set(twhWindowManagerSuites "^[A-Za-z]*UnderWindowManager\\.")

twh_tests_on_own_display("${twhWindowManagerSuites}" TWH_WM_DISPLAY twh-wm-display)
