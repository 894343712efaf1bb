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

# The tests matching `pattern` run one at a time, under `lock`, on the display
# the environment variable `displayVariable` names, when it names one.
function(twh_tests_on_display pattern displayVariable lock)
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
# another process takes the focus, as any window test on the shared display may. The key tests
# that read the server's keymap count the program as in front only while the X
# focus is ours or nobody's, which such a window also takes away. These run on a
# display of their own (started by scripts/services.sh), one at a time.
set(twhFocusTests "^(PopupMenus\\.RealMenuTakesTheIdealItemSizes|MainComponentRadio\\.RadioButtonOpensTheMenuUnderIt|HeaderKeys\\.[A-Za-z]+|SettingsMenus\\.HeaderButtonsOpenTheirMenus|CueDeviceWindows\\.ExtDeviceOpensTheMenuOnlyWithoutARunningCueDevice|PendingResults\\.[A-Za-z]+|SirenSlotMenuFace\\.[A-Za-z]+|PlaylistInput\\.(RightClicksOpenTheAutoOptionsAndTheRowMenu|SpaceReachesThePanelInTheDrawerThroughTheWindow)|LearnMenus\\.MenusShowOnTheDisplay|CrossoverDialogTest\\.SettingsOpensACallOutShowingTheSplitsInEffect|KeyboardStateX\\.[A-Za-z]+)$")

twh_tests_on_display("${twhFocusTests}" TWH_FOCUS_DISPLAY twh-focus-display)

# What a window does under a window manager (a tool window that closes) is
# tried on a display where openbox runs (started by scripts/services.sh), one
# test at a time: the manager's framing, stacking and focus never meet the
# other tests' bare windows, nor each other's. Every suite whose name ends in
# "UnderWindowManager" is in it.
set(twhWindowManagerTests "^[A-Za-z]*UnderWindowManager\\.[A-Za-z]+$")

twh_tests_on_display("${twhWindowManagerTests}" TWH_WM_DISPLAY twh-wm-display)
