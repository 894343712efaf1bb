# Compile time. Almost all of a source file's compile goes into reading the
# framework's headers, so every target of our own sources reads them once from a
# precompiled header and compiles its sources in batches (a unity build): one
# batch per folder, or a few for a large one, each including its files in turn.
# A first build then takes a fraction of the time a file-by-file one does.
#
#   twh_compile_fast(<target> [WITHOUT_GUI] [HEADERS <header>...] [PCH_FROM <target>])
#
# WITHOUT_GUI precompiles only the modules without a GUI (twh_juce_base's), for
# the engine and what lies beneath it;
# HEADERS are precompiled beside the framework's (a test framework, say);
# PCH_FROM reuses another target's precompiled header instead of making one, for
# a target whose compile options and definitions match that target's.
#
# Files compiled in one batch share one translation unit: names at file scope
# (also in an anonymous namespace) must differ between the files of a folder. A
# file that sets a framework switch before its first include (#define JUCE_...)
# is compiled alone and without the precompiled header; one that includes the
# Xlib headers, whose macros (None, Status, Bool) would reach the files after
# it, alone. Any other file that cannot share a batch is compiled alone with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DTWH_UNITY=OFF compiles file by file (a rebuild after touching one file then
# compiles that file only); TWH_UNITY_BATCH sets the most files in one batch.

option(TWH_UNITY "Compile each target's sources in batches of one folder" ON)
# Every batch first loads the precompiled header, which costs about as much as
# compiling a dozen of our files: two batches of 16 files merged into one take a
# quarter less processor time.
set(TWH_UNITY_BATCH 32 CACHE STRING "Most source files compiled in one batch")

# The framework's module headers our sources include; the standard library comes with them.
set(TWH_PRECOMPILED_BASE_HEADERS
    <juce_core/juce_core.h>
    <juce_events/juce_events.h>
    <juce_data_structures/juce_data_structures.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_devices/juce_audio_devices.h>
    <juce_audio_formats/juce_audio_formats.h>
    <juce_dsp/juce_dsp.h>)
set(TWH_PRECOMPILED_HEADERS
    ${TWH_PRECOMPILED_BASE_HEADERS}
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_gui_extra/juce_gui_extra.h>
    <juce_audio_utils/juce_audio_utils.h>)

function(twh_compile_fast target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WITHOUT_GUI" "PCH_FROM" "HEADERS")
    if(arg_PCH_FROM)
        target_precompile_headers(${target} REUSE_FROM ${arg_PCH_FROM})
    elseif(arg_WITHOUT_GUI)
        target_precompile_headers(${target} PRIVATE ${TWH_PRECOMPILED_BASE_HEADERS} ${arg_HEADERS})
    else()
        target_precompile_headers(${target} PRIVATE ${TWH_PRECOMPILED_HEADERS} ${arg_HEADERS})
    endif()
    # Names the precompiled header in preprocessed output, where ccache reads it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)

    # Batches follow the folders: a file added or changed recompiles its own
    # folder's batch only, and files that belong together share one.
    get_target_property(sources ${target} SOURCES)
    set(folders)
    foreach(source IN LISTS sources)
        get_source_file_property(generated ${source} GENERATED)
        if(NOT source MATCHES "\\.cpp$" OR generated)
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(STRINGS ${path} switches REGEX "^#define JUCE_")
        file(STRINGS ${path} xlib REGEX "^#include <X11/")
        if(switches)
            set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
        elseif(xlib)
            set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        else()
            get_filename_component(folder ${path} DIRECTORY)
            file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
            string(MAKE_C_IDENTIFIER "${folder}" key)
            list(APPEND folders ${key})
            list(APPEND files_${key} ${source})
        endif()
    endforeach()
    if(NOT TWH_UNITY)
        return()
    endif()
    list(REMOVE_DUPLICATES folders)
    foreach(key IN LISTS folders)
        # As few batches as the size allows, as even as they can be.
        list(LENGTH files_${key} count)
        math(EXPR batches "(${count} + ${TWH_UNITY_BATCH} - 1) / ${TWH_UNITY_BATCH}")
        set(index 0)
        foreach(source IN LISTS files_${key})
            math(EXPR batch "${index} * ${batches} / ${count}")
            set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${key}_${batch})
            math(EXPR index "${index} + 1")
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A class deriving from a file's own (anonymous namespace) fixture is defined
    # in that one batch only; GCC cannot tell, since the file is now an include.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
