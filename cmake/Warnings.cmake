# Warnings for our own sources only; JUCE's headers come in as SYSTEM, and the
# JUCE module sources (twh_juce_base, twh_juce_gui) get none of these flags.
set(TWH_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(TWH_WERROR)
    list(APPEND TWH_WARNING_FLAGS -Werror)
endif()

# For targets whose every source is ours (all but the twh_juce_* libraries).
function(twh_own_warnings target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TWH_WARNING_FLAGS}>)
endfunction()

# For a target that also compiles the framework's module sources (the fuzz
# targets' core library): flag our files one by one.
function(twh_own_source_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${TWH_WARNING_FLAGS}")
endfunction()
