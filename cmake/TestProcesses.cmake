# Read by CTest after TestTurns.cmake (through the build folder's
# TestTurnsSetup.cmake, which names the test program, its folder, the time limit
# of one test and whether the tree is sanitised).
#
# A whole-suite run (TWH_TEST_PROCESSES=suite in the environment, as test.sh
# sets it) starts one test process per gtest suite instead of one per test:
# each process spends about half a second of processor time loading the
# program's libraries before its first test (several under a sanitiser), which
# over some 1600 tests was half of what the normal suite cost. These entries
# carry the label "suite-process"; run them with `ctest -L suite-process`.
# Without the variable nothing changes: every test is an entry of its own, for
# `ctest -R`.
#
# A test that takes a turn at the JACK server, at the focus display or at the
# window manager's display keeps an entry of its own (labelled too): a JACK
# device closing behind one test must not meet the next test's server in the
# same process, and a turn is taken by one test, not a suite. Each test still
# gets its own home folder and its own watchdog limits, whatever process it
# runs in.
#
# Pictures: a test that only compares what a face paints with its stored
# picture, or only measures the painted picture (the contrast of every text in
# every theme), runs in the normal suite alone. Under a sanitiser the same paint
# code runs in every window test, and the picture itself says nothing more there.
set(twhPictureTests "(\\.[A-Za-z]*(Referenc[a-z]*|Looks?AsStored|ButtonAsStored)[A-Za-z]*|^FaceLegibility\\.[A-Za-z]+)$")

# Order: CTest starts the entries of higher COST first (until a run has measured
# them). The tests that take turns at a server run one after another, so they
# start first, alongside the rest, instead of forming the run's tail; then the
# suites that took longest (seconds under the sanitiser on two cores), then the
# rest by their number of tests, so the run does not end on one long suite alone.
set(twhTurnCost 100000)
set(twhLongSuites AudioEngineRender 155 EveryFactoryRow/SirenPresetRowTest 113 HostileAudioFiles 80
    TrackAnalyser 68 SirenPanelTest 75 AudioEngineSoak 67 TrackAnalyserKey/KeyThroughDetuning 52
    TempoCorpus 60 Drawers 44 DelayPanelTest 40 CompactPlayerControls 38)

if("$ENV{TWH_TEST_PROCESSES}" STREQUAL "suite")
    set(twhSuites)
    foreach(twhTest IN LISTS twh_tests_TESTS)
        if(twhTest MATCHES "DISABLED_" OR NOT twhTest MATCHES "^([^.]+)\\.")
            continue()
        endif()
        set(twhSuite "${CMAKE_MATCH_1}")
        string(MAKE_C_IDENTIFIER "${twhSuite}" twhKey)
        if(twhSanitised AND twhTest MATCHES "${twhPictureTests}")
            list(APPEND twhLeftOut_${twhKey} "${twhTest}")
            continue()
        endif()
        if(twhTest MATCHES "${twhJackSuites}"
           OR (DEFINED ENV{TWH_FOCUS_DISPLAY} AND twhTest MATCHES "${twhFocusTests}")
           OR (DEFINED ENV{TWH_WM_DISPLAY} AND twhTest MATCHES "${twhWindowManagerSuites}"))
            set_tests_properties("${twhTest}" PROPERTIES LABELS suite-process COST ${twhTurnCost})
            list(APPEND twhLeftOut_${twhKey} "${twhTest}")
            continue()
        endif()
        if(NOT DEFINED twhCount_${twhKey})
            list(APPEND twhSuites "${twhSuite}")
            set(twhCount_${twhKey} 0)
        endif()
        math(EXPR twhCount_${twhKey} "${twhCount_${twhKey}} + 1")
    endforeach()

    foreach(twhSuite IN LISTS twhSuites)
        string(MAKE_C_IDENTIFIER "${twhSuite}" twhKey)
        set(twhFilter "${twhSuite}.*")
        if(twhLeftOut_${twhKey})
            list(JOIN twhLeftOut_${twhKey} ":" twhLeftOut)
            string(APPEND twhFilter "-${twhLeftOut}")
        endif()
        add_test("${twhSuite}.*" "${twhTestProgram}" "--gtest_filter=${twhFilter}")
        # The watchdog ends a hung test; this is only the last net, for the whole suite.
        math(EXPR twhTimeout "${twhTestTimeout} * ${twhCount_${twhKey}}")
        set(twhCost ${twhCount_${twhKey}})
        list(FIND twhLongSuites "${twhSuite}" twhLong)
        if(twhLong GREATER_EQUAL 0)
            math(EXPR twhLong "${twhLong} + 1")
            list(GET twhLongSuites ${twhLong} twhSeconds)
            if(twhSeconds GREATER twhCost)
                set(twhCost ${twhSeconds})
            endif()
        endif()
        set_tests_properties("${twhSuite}.*" PROPERTIES LABELS suite-process WORKING_DIRECTORY "${twhTestDirectory}"
                             TIMEOUT ${twhTimeout} COST ${twhCost})
    endforeach()
endif()
