# Warnings for our own sources only; JUCE's headers come in as SYSTEM, and the
# JUCE module sources compiled into twh_core get none of these flags.
set(TWH_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(TWH_WERROR)
    list(APPEND TWH_WARNING_FLAGS -Werror)
endif()

# For targets whose every source is ours (the program, tests, benchmarks).
function(twh_own_warnings target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TWH_WARNING_FLAGS}>)
endfunction()

# For twh_core, which also compiles the JUCE modules: flag our files one by one.
function(twh_own_source_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${TWH_WARNING_FLAGS}")
endfunction()
