# Warnings for our own sources only; JUCE's headers come in as SYSTEM, and the
# JUCE module sources (twh_juce) get none of these flags.
set(TWH_WARNING_FLAGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(TWH_WERROR)
    list(APPEND TWH_WARNING_FLAGS -Werror)
endif()

# For targets whose every source is ours (all but twh_juce).
function(twh_own_warnings target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TWH_WARNING_FLAGS}>)
endfunction()
